/*
 * Turns key presses into the program's key commands and carries out the standard ones.
 * HandleStandardEvent sends a target to the window, line-edit or list handler according to its
 * type. Each handler acts only when its window is the front one, as
 * GetFrontWindowSkippingGlobalFloaters finds it, and returns true when it used the key. GetKeyCmd
 * combines keyCharCode with the Ctrl and Shift state through KeyCommand.
 */
#include "QuStandardEvent.h"

#include "base/KeyCommand.h"
#include "widgets/WindowOrder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace QuStandardEvent {

int keyCharCode(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return KeyCommand::Backspace;
    case Qt::Key_Escape:
        return KeyCommand::EscapeKey;
    case Qt::Key_Left:
        return KeyCommand::LeftArrow;
    case Qt::Key_Right:
        return KeyCommand::RightArrow;
    case Qt::Key_Up:
        return KeyCommand::UpArrow;
    case Qt::Key_Down:
        return KeyCommand::DownArrow;
    case Qt::Key_Delete:
        return KeyCommand::ForwardDelete;
    default:
        break;
    }
    // With Ctrl held the event's text is a control character, so letters come from the key.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        const int offset = event->key() - Qt::Key_A;
        // Example: Shift+B gives 'A' + 1, which is 66, and B alone gives 'a' + 1, which is 98.
        return event->modifiers().testFlag(Qt::ShiftModifier) ? 'A' + offset : 'a' + offset;
    }
    const QString text = event->text();
    // Other keys use the first UTF-16 unit of their text; keys with no text, such as function
    // keys, give 0.
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

int GetKeyCmd(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Only Ctrl and Shift are passed, so Alt and Meta do not change the command.
    return KeyCommand::GetKeyCmd(
        keyCharCode(event), modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier));
}

QWidget* GetFrontWindowSkippingGlobalFloaters()
{
    // Visible windows only; the result is nullptr when every visible window is a global floater.
    for (QWidget* window : WindowOrder::instance().frontToBack()) {
        if (window->isVisible() && !WindowOrder::isGlobalFloater(window))
            return window;
    }
    return nullptr;
}

bool HandleStandardEvent(QObject* target, const QKeyEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget)
        return false;
    // The window test comes first, so a line edit or list shown as its own window gets window
    // handling.
    if (widget->isWindow())
        return HandleStandardWindowEvent(widget, event);
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return HandleStandardEditFieldEvent(field, event);
    if (auto* list = qobject_cast<QAbstractItemView*>(widget))
        return HandleStandardListboxEvent(list, event);
    return false;
}

bool HandleStandardWindowEvent(QWidget* window, const QKeyEvent* event)
{
    // A key in any window other than the front one is left unhandled.
    if (window != GetFrontWindowSkippingGlobalFloaters())
        return false;
    if (GetKeyCmd(event) == KeyCommand::CloseWindow) {
        window->close();
        return true;
    }
    return false;
}

bool HandleStandardEditFieldEvent(QLineEdit* field, const QKeyEvent* event)
{
    if (field->window() != GetFrontWindowSkippingGlobalFloaters())
        return false;
    QClipboard* clipboard = QApplication::clipboard();
    const int length = int(field->text().size());
    switch (GetKeyCmd(event)) {
    case KeyCommand::SelectAll:
        field->setSelection(0, length);
        return true;
    case KeyCommand::CommandLeft:
    case KeyCommand::CommandUp:
        field->setCursorPosition(0);
        return true;
    case KeyCommand::CommandRight:
    case KeyCommand::CommandDown:
        field->setCursorPosition(length);
        return true;
    case KeyCommand::ShiftCommandLeft:
    case KeyCommand::ShiftCommandUp: {
        // The anchor is the selection's start, or the cursor when nothing is selected. Example:
        // with the cursor at 5, the next line selects from 5 back to 0.
        const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
        // Selecting backwards leaves the cursor at the start of the text.
        field->setSelection(start, -start);
        return true;
    }
    case KeyCommand::ShiftCommandRight:
    case KeyCommand::ShiftCommandDown: {
        const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
        // Example: in a 12-character field with the cursor at 5, this selects the 7 characters
        // from 5 to the end.
        field->setSelection(start, length - start);
        return true;
    }
    case KeyCommand::Copy:
        clipboard->setText(field->selectedText());
        return true;
    case KeyCommand::Cut:
        clipboard->setText(field->selectedText());
        // Inserting an empty string replaces the selection, removing it after its text has gone to
        // the clipboard.
        field->insert(QString());
        return true;
    case KeyCommand::Paste:
        // An empty clipboard leaves the field unchanged, but the key still counts as handled.
        if (!clipboard->text().isEmpty())
            field->insert(clipboard->text());
        return true;
    default:
        return false;
    }
}

bool HandleStandardListboxEvent(QAbstractItemView*, const QKeyEvent*)
{
    // Returns false for every key, so a list uses none of the standard commands.
    return false;
}

} // namespace QuStandardEvent
