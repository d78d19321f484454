#pragma once

class QWidget;

/// Where a window that a window starts (a progress window) appears: in front of its owner,
/// not wherever the window system puts a new window (often the screen's corner).
namespace OwnedWindowPlacement {

/// Makes `window` transient for `owner`'s window, so that the window system keeps it in front
/// of it, and places it over the middle of the owner, inside the owner's screen. Call before
/// showing `window`; nothing happens without an owner. Make `window` a Qt::Dialog: Qt tells
/// the X11 window manager about the owner (WM_TRANSIENT_FOR) only for dialog-like windows.
void inFrontOf(QWidget* window, const QWidget* owner);

} // namespace OwnedWindowPlacement
