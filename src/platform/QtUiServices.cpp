/*
 * Wraps Qt dialogs for the program: message boxes, a message with copyable text, QFileDialog's
 * choosers, opening URLs and the beep. Each dialog method shows its box modally with exec and
 * returns once it is closed. Both message methods use PlacedBox, which lets the box place itself
 * first and then recentres it on the screen when the parent's window is hidden.
 */
#include "QtUiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>

namespace {

// NoIcon and Warning both fall to the warning pixmap.
QStyle::StandardPixmap boxIcon(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::Information:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxWarning;
    }
}

/// A box or dialog that shows centred on the screen when its parent window is hidden: a window
/// closed while its job ended still owns the message about that end, but its place is gone from
/// view, and may well be the screen's corner.
template <class Box> class PlacedBox : public Box
{
public:
    using Box::Box;

protected:
    void showEvent(QShowEvent* event) override
    {
        Box::showEvent(event); // sizes the box and centres it over the parent
        const QWidget* parent = this->parentWidget();
        // Only a show the program asks for, under a parent whose window is hidden, moves the box;
        // a spontaneous show from the window system keeps its place.
        if (event->spontaneous() || !parent || parent->window()->isVisible())
            return;
        // Falls back to the primary screen when the window has none; with no screen at all the box
        // stays where Box put it.
        const QScreen* screen = parent->window()->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // The frame geometry is centred, so the title bar counts in the centring.
        QRect placed(QPoint(), this->frameGeometry().size());
        placed.moveCenter(screen->availableGeometry().center());
        this->move(placed.topLeft());
    }
};

} // namespace

QMessageBox::StandardButton QtUiServices::message(QWidget* parent, QMessageBox::Icon icon,
    const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    PlacedBox<QMessageBox> box(icon, title, text, buttons, parent);
    // Texts may quote file contents or paths; never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // exec returns the clicked standard button as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtUiServices::messageWithCopyableText(QWidget* parent, QMessageBox::Icon icon, const QString& title,
    const QString& text, const QString& copyable)
{
    PlacedBox<QDialog> box(parent);
    box.setWindowTitle(title);
    // The layout and every widget below have the box as parent, so they go with it when the
    // function returns.
    auto* layout = new QGridLayout(&box);

    auto* picture = new QLabel(&box);
    QStyle* style = box.style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    picture->setPixmap(style->standardIcon(boxIcon(icon), nullptr, &box).pixmap(size, size));
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    auto* message = new QLabel(text, &box);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    layout->addWidget(message, 0, 1);
    layout->setColumnStretch(1, 1);

    auto* field = new QPlainTextEdit(copyable, &box);
    field->setReadOnly(true);
    // Read-only but selectable, so the user can also copy parts by hand.
    field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(field, 1, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QPushButton* copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    // Without this, Copy could become the default button when it has focus, and Enter would copy
    // instead of closing.
    copy->setAutoDefault(false);
    QObject::connect(
        copy, &QPushButton::clicked, &box, [copyable] { QApplication::clipboard()->setText(copyable); });
    // Only OK is connected; Escape still closes the dialog through QDialog's own reject.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons, 2, 0, 1, 2);

    // The dialog is at least 460 by 280, leaving the text field room even for a short message.
    box.resize(box.sizeHint().expandedTo(QSize(460, 280)));
    box.exec();
}

QString QtUiServices::openFile(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // An empty string means the user cancelled; the same holds for saveFile and chooseFolder.
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString QtUiServices::saveFile(
    QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

QString QtUiServices::chooseFolder(QWidget* parent, const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

bool QtUiServices::openUrl(const QUrl& url)
{
    // Returns false when the system could not open the URL.
    return QDesktopServices::openUrl(url);
}

void QtUiServices::beep()
{
    QApplication::beep();
}
