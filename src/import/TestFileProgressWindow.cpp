/*
 * Builds the test progress window from a layout table and updates it from SetMaximum() and
 * SetValue(). SetMaximum() restarts the estimate clock; SetValue() moves the bar and the time
 * estimate at most once per 60 ticks, and the counter shows the value of the last such update.
 */
#include "TestFileProgressWindow.h"

#include "import/ProgressEstimate.h"
#include "widgets/LaidOutBuilder.h"
#include "widgets/LaidOutFont.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

// QProgressBar counts in int; file sizes need not fit, so the bar shows parts per ten
// thousand while the counter shows the true figures.
constexpr int BarScale = 10000;

using namespace LaidOut;
using Ui = TestFileProgressWindow::Controls;

// Rows give kind, object name, geometry, text, style and, where code needs it, the Controls field
// that build() binds.
const QList<Control>& controlTable()
{
    static const QList<Control> controls {
        { Kind::Label, "StaticText1", { 17, 14, 186, 20 }, QStringLiteral("Testing data source format....") },
        { Kind::ProgressBar, "ProgressBar1", { 20, 46, 397, 26 }, {}, 0, &Ui::ProgressBar1 },
        { Kind::Label, "EstEndInfo", { 17, 100, 320, 20 }, QStringLiteral("Estimating...."), Italic,
            &Ui::EstEndInfo },
        { Kind::Separator, "Separator1", { 17, 84, 400, 4 }, {}, PlainLine },
        { Kind::Label, "AmountText", { 243, 14, 174, 20 }, QStringLiteral(" "), RightAligned,
            &Ui::AmountText },
    };
    return controls;
}

} // namespace

TestFileProgressWindow::TestFileProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TestFileProgressWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(434, 143);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    LaidOutFont::apply(this);

    LaidOut::build(controlTable(), this, myUi);
    // The bar always runs 0..BarScale; real positions are scaled into it by showBarValue().
    myUi.ProgressBar1->setRange(0, BarScale);
}

void TestFileProgressWindow::SetMaximum(qint64 maximum)
{
    myMaximum = maximum;
    // Both marks restart here, so an estimate measures only the time since the total became known.
    myLastTicks = myClock.now();
    myStartTicks = myClock.now();
    showBarValue(myValue);
    showAmount();
}

void TestFileProgressWindow::SetValue(qint64 value)
{
    const qint64 now = myClock.now();
    // Updates that come too soon are dropped, and not held back; the counter below still repaints
    // with the old value.
    if (now - myLastTicks > 60) {
        myLastTicks = now;
        myValue = value;
        showBarValue(value);
        const QString estimate = ProgressEstimate::text(myLastTicks - myStartTicks, value, myMaximum);
        // An empty estimate (value 0 or below) leaves the "Estimating...." text in place.
        if (!estimate.isEmpty())
            myUi.EstEndInfo->setText(estimate);
    }
    showAmount();
}

void TestFileProgressWindow::showAmount()
{
    myUi.AmountText->setText(QStringLiteral("%1 of %2").arg(myValue).arg(myMaximum));
}

void TestFileProgressWindow::showBarValue(qint64 value)
{
    // The value is clamped to 0..maximum, then scaled: value 500,000 of 2,000,000 gives 500,000 ×
    // 10,000 / 2,000,000 = 2,500, a quarter bar. A maximum of 0 or below leaves the bar empty.
    const qint64 clamped = std::clamp<qint64>(value, 0, qMax<qint64>(0, myMaximum));
    myUi.ProgressBar1->setValue(myMaximum > 0 ? int(clamped * BarScale / myMaximum) : 0);
}
