#include "ImportProgressWindow.h"

#include "app/LaidOutFont.h"
#include "import/PlainLabel.h"
#include "import/ProgressEstimate.h"

#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <climits>

namespace {

constexpr int windowWidth = 448;
constexpr int windowHeight = 184;

} // namespace

ImportProgressWindow::ImportProgressWindow(QWidget* parent, TickClock::Source ticks)
    : QWidget(parent, Qt::Window)
{
    m_clock.setSource(std::move(ticks));
    setObjectName(QStringLiteral("ImportProgressWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(windowWidth, windowHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    LaidOutFont::apply(this);

    MessageText = PlainLabel::create(this, "MessageText",
        QStringLiteral("Importing source into local address book..."), QRect(20, 14, 413, 20), Qt::AlignLeft);
    MainProgressBar = new QProgressBar(this);
    MainProgressBar->setObjectName(QStringLiteral("MainProgressBar"));
    MainProgressBar->setGeometry(33, 46, 390, 22);
    MainProgressBar->setTextVisible(false);
    MainProgressBar->setRange(0, 100);
    MainProgressBar->setValue(0);
    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(359, 144, 69, 20);
    PushButton1->setAutoDefault(false);
    PushButton1->setDefault(false);
    PlainLabel::create(
        this, "StaticText2", QStringLiteral("Processed"), QRect(20, 80, 92, 20), Qt::AlignRight);
    SuccessCountField = PlainLabel::create(
        this, "SuccessCountField", QStringLiteral("0"), QRect(124, 80, 126, 20), Qt::AlignLeft);
    PlainLabel::create(
        this, "StaticText1", QStringLiteral("Duplicates"), QRect(20, 112, 92, 20), Qt::AlignRight);
    DuplicateCountField = PlainLabel::create(
        this, "DuplicateCountField", QStringLiteral("-"), QRect(124, 112, 89, 20), Qt::AlignLeft);
    EstEndInfo
        = PlainLabel::create(this, "EstEndInfo", QStringLiteral(" "), QRect(20, 144, 327, 20), Qt::AlignLeft);
    QFont italic = EstEndInfo->font();
    italic.setItalic(true);
    EstEndInfo->setFont(italic);

    connect(PushButton1, &QPushButton::clicked, this, &ImportProgressWindow::PushButton1_Action);
    // The window's cancel button: Escape presses it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, PushButton1, &QPushButton::click);

    myLastTicks = m_clock.now();
    myStartTicks = m_clock.now();
}

void ImportProgressWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar and the estimate keep their distance from the right edge and stretch; the
    // button keeps its distance from the right edge.
    const int grow = width() - windowWidth;
    MainProgressBar->setGeometry(33, 46, qMax(0, 390 + grow), 22);
    PushButton1->move(359 + grow, 144);
    EstEndInfo->setGeometry(20, 144, qMax(0, 327 + grow), 20);
}

void ImportProgressWindow::SetMaximum(qint64 maximum)
{
    m_maximum = maximum;
    // QProgressBar resets a value that falls outside its new range; the bar keeps its value
    // (as far as it fits) until the next update.
    MainProgressBar->setMaximum(int(std::clamp<qint64>(maximum, 0, INT_MAX)));
    MainProgressBar->setValue(int(std::clamp<qint64>(m_value, 0, MainProgressBar->maximum())));
    myLastTicks = m_clock.now();
    myStartTicks = m_clock.now();
    // A new phase (the save, the group) has a time of its own, also after a Cancel.
    myEstimateHeld = false;
}

void ImportProgressWindow::SetValue(qint64 value)
{
    const qint64 now = m_clock.now();
    if (now - myLastTicks <= 30)
        return;
    myLastTicks = now;
    m_value = value;
    MainProgressBar->setValue(int(std::clamp<qint64>(value, 0, MainProgressBar->maximum())));
    if (myEstimateHeld)
        return;
    const QString estimate = ProgressEstimate::text(myLastTicks - myStartTicks, value, m_maximum);
    if (!estimate.isEmpty())
        EstEndInfo->setText(estimate);
}

void ImportProgressWindow::SetSucessCount(int count)
{
    SuccessCountField->setText(QString::number(count));
}

void ImportProgressWindow::SetDuplicateCount(int count)
{
    if (count != 0)
        DuplicateCountField->setText(QString::number(count));
}

void ImportProgressWindow::SetText(const QString& text)
{
    MessageText->setText(text);
}

void ImportProgressWindow::PushButton1_Action()
{
    myIsCanceled = true;
    myEstimateHeld = true;
    EstEndInfo->setText(QStringLiteral("Job canceled. Please wait..."));
    emit canceled();
}
