#pragma once

#include <QFont>

class QWidget;

/// The font every laid-out window uses. Window layouts give positions for 12-pixel text, so
/// the size is set in pixels: a 12-point font grows with the screen's dpi and cuts labels.
namespace LaidOutFont {

constexpr int Pixels = 12;

/// `base` with the laid-out size in pixels.
QFont font(const QFont& base);

/// Gives `widget` (and so every child that doesn't set its own) the laid-out font.
void apply(QWidget* widget);

} // namespace LaidOutFont
