#include "ExportProgressWindow.h"

#include "app/LaidOutFont.h"
#include "import/PlainLabel.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

namespace {

constexpr QSize windowSize { 451, 118 };
constexpr QRect buttonRect { 356, 79, 69, 20 };

} // namespace

ExportProgressWindow::ExportProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ExportProgressWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(windowSize);
    LaidOutFont::apply(this);

    MessageText = PlainLabel::create(
        this, "MessageText", QStringLiteral("Exporting Data..."), QRect(20, 14, 223, 20), Qt::AlignLeft);
    MainProgressBar = new QProgressBar(this);
    MainProgressBar->setObjectName(QStringLiteral("MainProgressBar"));
    MainProgressBar->setGeometry(33, 46, 392, 22);
    MainProgressBar->setTextVisible(false);
    MainProgressBar->setRange(0, 100);
    MainProgressBar->setValue(0);
    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(buttonRect);
    PushButton1->setAutoDefault(false);
    PushButton1->setDefault(false);
    SuccessCountField = PlainLabel::create(
        this, "SuccessCountField", QStringLiteral("0"), QRect(300, 14, 125, 20), Qt::AlignRight);
    SuccessCountField->hide();

    connect(PushButton1, &QPushButton::clicked, this, &ExportProgressWindow::PushButton1_Action);
    // The window's cancel button: Escape presses it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, PushButton1, &QPushButton::click);
}

void ExportProgressWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button keeps its distance to the right and bottom edges.
    PushButton1->move(
        buttonRect.x() + width() - windowSize.width(), buttonRect.y() + height() - windowSize.height());
}

void ExportProgressWindow::SetMaximum(int maximum)
{
    // A maximum of 0 would make the bar busy-indicate; an empty export shows an empty bar.
    MainProgressBar->setMaximum(qMax(1, maximum));
}

void ExportProgressWindow::SetValue(int value)
{
    MainProgressBar->setValue(qBound(0, value, MainProgressBar->maximum()));
}

void ExportProgressWindow::SetSucessCount(int count)
{
    SuccessCountField->setText(QString::number(count));
}

void ExportProgressWindow::SetText(const QString& text)
{
    MessageText->setText(text);
}

void ExportProgressWindow::closeAtEnd()
{
    m_closingAtEnd = true;
    close();
}

void ExportProgressWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window while the export runs stops the export, as Cancel does: an export
    // that went on unseen could not be stopped any more.
    if (!m_closingAtEnd)
        PushButton1_Action();
    QWidget::closeEvent(event);
}

void ExportProgressWindow::PushButton1_Action()
{
    myIsCanceled = true;
    emit canceled();
}
