#include "TestFileProgressWindow.h"

#include "app/LaidOutFont.h"
#include "import/PlainLabel.h"
#include "import/ProgressEstimate.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

// QProgressBar counts in int; file sizes need not fit, so the bar shows parts per ten
// thousand while the counter shows the true figures.
constexpr int barScale = 10000;

} // namespace

TestFileProgressWindow::TestFileProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TestFileProgressWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(434, 143);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    LaidOutFont::apply(this);

    StaticText1 = PlainLabel::create(this, "StaticText1", QStringLiteral("Testing data source format...."),
        QRect(17, 14, 186, 20), Qt::AlignLeft);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 46, 397, 26);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, barScale);
    ProgressBar1->setValue(0);
    EstEndInfo = PlainLabel::create(
        this, "EstEndInfo", QStringLiteral("Estimating...."), QRect(17, 100, 320, 20), Qt::AlignLeft);
    QFont italic = EstEndInfo->font();
    italic.setItalic(true);
    EstEndInfo->setFont(italic);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setGeometry(17, 84, 400, 4);
    AmountText = PlainLabel::create(
        this, "AmountText", QStringLiteral(" "), QRect(243, 14, 174, 20), Qt::AlignRight);
}

void TestFileProgressWindow::SetMaximum(qint64 maximum)
{
    m_maximum = maximum;
    myLastTicks = m_clock.now();
    myStartTicks = m_clock.now();
    showBarValue(m_value);
    showAmount();
}

void TestFileProgressWindow::SetValue(qint64 value)
{
    const qint64 now = m_clock.now();
    if (now - myLastTicks > 60) {
        myLastTicks = now;
        m_value = value;
        showBarValue(value);
        const QString estimate = ProgressEstimate::text(myLastTicks - myStartTicks, value, m_maximum);
        if (!estimate.isEmpty())
            EstEndInfo->setText(estimate);
    }
    showAmount();
}

void TestFileProgressWindow::showAmount()
{
    AmountText->setText(QStringLiteral("%1 of %2").arg(m_value).arg(m_maximum));
}

void TestFileProgressWindow::showBarValue(qint64 value)
{
    const qint64 clamped = std::clamp<qint64>(value, 0, qMax<qint64>(0, m_maximum));
    ProgressBar1->setValue(m_maximum > 0 ? int(clamped * barScale / m_maximum) : 0);
}
