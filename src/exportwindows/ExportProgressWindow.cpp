#include "ExportProgressWindow.h"

#include "widgets/LaidOutBuilder.h"
#include "widgets/LaidOutFont.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr QSize WindowSize { 451, 118 };
constexpr QRect ButtonRect { 356, 79, 69, 20 };

using namespace LaidOut;
using Ui = ExportProgressWindow::Controls;

const QList<Control>& controlTable()
{
    static const QList<Control> controls {
        { Kind::Label, "MessageText", { 20, 14, 223, 20 }, QStringLiteral("Exporting Data..."), 0,
            &Ui::MessageText },
        { Kind::ProgressBar, "MainProgressBar", { 33, 46, 392, 22 }, {}, 0, &Ui::MainProgressBar },
        // The window's cancel button: Escape presses it.
        { Kind::PushButton, "PushButton1", ButtonRect, QStringLiteral("Cancel"), CancelButton,
            &Ui::PushButton1 },
        { Kind::Label, "SuccessCountField", { 300, 14, 125, 20 }, QStringLiteral("0"), RightAligned | Hidden,
            &Ui::SuccessCountField },
    };
    return controls;
}

} // namespace

ExportProgressWindow::ExportProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("ExportProgressWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(WindowSize);
    LaidOutFont::apply(this);

    LaidOut::build(controlTable(), this, myUi);
    connect(myUi.PushButton1, &QPushButton::clicked, this, &ExportProgressWindow::PushButton1_Action);
}

void ExportProgressWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button keeps its distance to the right and bottom edges.
    myUi.PushButton1->move(
        ButtonRect.x() + width() - WindowSize.width(), ButtonRect.y() + height() - WindowSize.height());
}

void ExportProgressWindow::SetMaximum(int maximum)
{
    // A maximum of 0 would make the bar busy-indicate; an empty export shows an empty bar.
    myUi.MainProgressBar->setMaximum(qMax(1, maximum));
}

void ExportProgressWindow::SetValue(int value)
{
    myUi.MainProgressBar->setValue(qBound(0, value, myUi.MainProgressBar->maximum()));
}

void ExportProgressWindow::SetSucessCount(int count)
{
    myUi.SuccessCountField->setText(QString::number(count));
}

void ExportProgressWindow::SetText(const QString& text)
{
    myUi.MessageText->setText(text);
}

void ExportProgressWindow::closeAtEnd()
{
    myClosingAtEnd = true;
    close();
}

void ExportProgressWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window while the export runs stops the export, as Cancel does: an export
    // that went on unseen could not be stopped any more.
    if (!myClosingAtEnd)
        PushButton1_Action();
    QWidget::closeEvent(event);
}

void ExportProgressWindow::PushButton1_Action()
{
    myIsCanceled = true;
    emit canceled();
}
