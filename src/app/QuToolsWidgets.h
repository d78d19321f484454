#pragma once

#include <QString>

/// Shared tools that need the GUI (UI library). The core's tools are in QuTools.h.
namespace QuTools {

/// The system profile text for support requests, every fact queried afresh.
QString FillSystemData();

/// Makes a failed assertion on the GUI thread show its text in a modal box
/// (through UiServices) before the process ends. Called once at start-up.
void installFatalMessageBox();

} // namespace QuTools
