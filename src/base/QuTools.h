#pragma once

#include <QString>

#include <functional>

/// Shared tools of the application core that need no widgets. The window-position
/// routines and the system profile text live in QuToolsWidgets.h (UI library).
namespace QuTools {

/// Writes "Linkwell - " + message to the system log at SystemLog::Error, whether the condition
/// holds or not, then checks it as the three-argument form does with the second message
/// "Please report an error to Quintara!".
void Assert(bool condition, const QString& message);

/// Nothing when the condition holds. Otherwise shows message, an empty line and the
/// second message (through the fatal message hook, on the GUI thread) and ends the
/// process at once. Never returns on a false condition.
void Assert(bool condition, const QString& message, const QString& secondMessage);

/// Shows the text of a failed assertion and waits until the user dismisses it.
/// Called on the GUI thread only.
using FatalMessageHook = std::function<void(const QString& text)>;

/// Installs the hook that shows a failed assertion's text (the UI library installs a
/// modal box); an empty hook removes it. Returns the previous hook.
FatalMessageHook setFatalMessageHook(FatalMessageHook hook);

/// The text without its last n characters (code points). n <= 0 gives the whole text,
/// n >= its length the empty text.
QString LeftBut(const QString& text, qint32 n);
/// The text without its first n characters (code points), with the same limits as LeftBut.
QString RightBut(const QString& text, qint32 n);

} // namespace QuTools
