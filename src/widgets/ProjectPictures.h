#pragma once

#include <QCursor>
#include <QPixmap>

/// The program's own pictures and cursors. Pictures are read from the resource file at the
/// first request and then shared; cursors are made afresh at every request.
namespace ProjectPictures {

/// The warning picture (18 by 18), its white pixels transparent.
const QPixmap& errroIcon();
const QPixmap& errorIconMask();
/// The application logo's picture and its mask.
const QPixmap& icon();
const QPixmap& iconMask();
/// The splitter's knob.
const QPixmap& smallC();

QCursor ClosedHand();
QCursor OpenHand();

} // namespace ProjectPictures
