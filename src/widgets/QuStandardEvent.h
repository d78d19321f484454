#pragma once

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

/// The standard keyboard commands of the program's windows. A window hands each key press
/// to HandleStandardEvent with itself as the target; true means the key was handled.
/// In a window the routing closes the front window on Ctrl+W and leaves every other key alone.
namespace QuStandardEvent {

bool HandleStandardEvent(QObject* target, const QKeyEvent* event);
bool HandleStandardWindowEvent(QWidget* window, const QKeyEvent* event);
bool HandleStandardEditFieldEvent(QLineEdit* field, const QKeyEvent* event);
bool HandleStandardListboxEvent(QAbstractItemView* list, const QKeyEvent* event);

/// The command code of a key press (see KeyCommand); Ctrl stands in for Command.
int GetKeyCmd(const QKeyEvent* event);
/// The character code the key press stands for: letters as typed (lower case without
/// Shift), 8 backspace, 27 Escape, 28 to 31 the arrows, 127 forward delete; 0 for none.
int keyCharCode(const QKeyEvent* event);

/// The first visible window, frontmost first, that is not a global floating window.
QWidget* GetFrontWindowSkippingGlobalFloaters();

} // namespace QuStandardEvent
