/*
 * Lays out the import progress dialog from a control table and keeps it current. SetMaximum starts
 * a phase and restarts its timing. SetValue moves the bar when more than 30 ticks have passed
 * since its last update, and renews the end estimate from elapsed ticks, value and maximum. Cancel
 * holds a wait message on the estimate line until the next SetMaximum. The window deletes itself
 * when closed.
 */
#include "ImportProgressWindow.h"

#include "import/ProgressEstimate.h"
#include "widgets/LaidOutBuilder.h"
#include "widgets/LaidOutFont.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace {

// The design size; resizeEvent stretches the controls by how far the width differs from this.
constexpr int WindowWidth = 448;
constexpr int WindowHeight = 184;

using namespace LaidOut;
using Ui = ImportProgressWindow::Controls;

const QList<Control>& controlTable()
{
    // Each row gives kind, object name, geometry, text, flags and, for controls the code reaches,
    // the Controls member bound to it.
    static const QList<Control> controls {
        { Kind::Label, "MessageText", { 20, 14, 413, 20 },
            QStringLiteral("Importing source into local address book..."), 0, &Ui::MessageText },
        { Kind::ProgressBar, "MainProgressBar", { 33, 46, 390, 22 }, {}, 0, &Ui::MainProgressBar },
        // The window's cancel button: Escape presses it.
        { Kind::PushButton, "PushButton1", { 359, 144, 69, 20 }, QStringLiteral("Cancel"), CancelButton,
            &Ui::PushButton1 },
        { Kind::Label, "StaticText2", { 20, 80, 92, 20 }, QStringLiteral("Processed"), RightAligned },
        { Kind::Label, "SuccessCountField", { 124, 80, 126, 20 }, QStringLiteral("0"), 0,
            &Ui::SuccessCountField },
        { Kind::Label, "StaticText1", { 20, 112, 92, 20 }, QStringLiteral("Duplicates"), RightAligned },
        { Kind::Label, "DuplicateCountField", { 124, 112, 89, 20 }, QStringLiteral("-"), 0,
            &Ui::DuplicateCountField },
        { Kind::Label, "EstEndInfo", { 20, 144, 327, 20 }, QStringLiteral(" "), Italic, &Ui::EstEndInfo },
    };
    return controls;
}

} // namespace

ImportProgressWindow::ImportProgressWindow(QWidget* parent, TickClock::Source ticks)
    : QWidget(parent, Qt::Dialog)
{
    myClock.setSource(std::move(ticks));
    setObjectName(QStringLiteral("ImportProgressWindow"));
    // Deleted when closed, which turns any QPointer that holds it null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(WindowWidth, WindowHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    LaidOutFont::apply(this);

    LaidOut::build(controlTable(), this, myUi);
    connect(myUi.PushButton1, &QPushButton::clicked, this, &ImportProgressWindow::PushButton1_Action);

    // Timing starts at construction, so values that arrive before any SetMaximum still get an
    // estimate.
    myLastTicks = myClock.now();
    myStartTicks = myClock.now();
}

void ImportProgressWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar and the estimate keep their distance from the right edge and stretch; the
    // button keeps its distance from the right edge.
    const int grow = width() - WindowWidth;
    // Example: a width of 548 gives grow 100, a bar 490 wide and the button at x 459; a window
    // narrower than 448 shrinks the controls, but never to a negative width.
    myUi.MainProgressBar->setGeometry(33, 46, qMax(0, 390 + grow), 22);
    myUi.PushButton1->move(359 + grow, 144);
    myUi.EstEndInfo->setGeometry(20, 144, qMax(0, 327 + grow), 20);
}

void ImportProgressWindow::SetMaximum(qint64 maximum)
{
    myMaximum = maximum;
    // QProgressBar resets a value that falls outside its new range; the bar keeps its value
    // (as far as it fits) until the next update.
    myUi.MainProgressBar->setMaximum(int(std::clamp<qint64>(maximum, 0, INT_MAX)));
    myUi.MainProgressBar->setValue(int(std::clamp<qint64>(myValue, 0, myUi.MainProgressBar->maximum())));
    myLastTicks = myClock.now();
    myStartTicks = myClock.now();
    // A new phase (the save, the group) has a time of its own, also after a Cancel.
    myEstimateHeld = false;
}

void ImportProgressWindow::SetValue(qint64 value)
{
    const qint64 now = myClock.now();
    // An update within 30 ticks of the last accepted one is dropped entirely, a final one
    // included; myValue keeps the older value.
    if (now - myLastTicks <= 30)
        return;
    myLastTicks = now;
    myValue = value;
    myUi.MainProgressBar->setValue(int(std::clamp<qint64>(value, 0, myUi.MainProgressBar->maximum())));
    if (myEstimateHeld)
        return;
    // Elapsed time runs from the phase start that SetMaximum set; an empty estimate leaves the
    // previous text in place.
    const QString estimate = ProgressEstimate::text(myLastTicks - myStartTicks, value, myMaximum);
    if (!estimate.isEmpty())
        myUi.EstEndInfo->setText(estimate);
}

void ImportProgressWindow::SetSucessCount(int count)
{
    myUi.SuccessCountField->setText(QString::number(count));
}

void ImportProgressWindow::SetDuplicateCount(int count)
{
    // The field starts at "-" and keeps it until the first duplicate.
    if (count != 0)
        myUi.DuplicateCountField->setText(QString::number(count));
}

void ImportProgressWindow::SetText(const QString& text)
{
    myUi.MessageText->setText(text);
}

void ImportProgressWindow::PushButton1_Action()
{
    myIsCanceled = true;
    // Held so that SetValue doesn't overwrite the wait message before the next phase.
    myEstimateHeld = true;
    myUi.EstEndInfo->setText(QStringLiteral("Job canceled. Please wait..."));
    emit canceled();
}
