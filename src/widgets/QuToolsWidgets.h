#pragma once

#include "base/QuPreferences.h"

#include <QString>

class QWidget;

/// Shared tools that need the GUI (UI library). The core's tools are in QuTools.h.
namespace QuTools {

/// The system profile text for support requests, every fact queried afresh.
QString FillSystemData();

/// Makes a failed assertion on the GUI thread show its text in a modal box
/// (through UiServices) before the process ends. Called once at start-up.
void installFatalMessageBox();

/// Stores the window's left and top coordinates as the text "left,top" under
/// "Pinmark_WindowPositionPrefix_" + postfix. Does nothing without a window or a store.
void SaveWindowPositionBasedOnPostfix(QWidget* window, const QString& postfix, QuPreferences* store);

/// Moves the window back to its stored position: only when both coordinates are non-zero,
/// and only when the window's top edge would then be on a screen.
void SetWindowPositionBasedOnPostfix(QWidget* window, const QString& postfix, QuPreferences* store);

/// The preferences store's failure notice: a warning box through UiServices.
QuPreferences::FailureNotice preferencesFailureBox();

} // namespace QuTools
