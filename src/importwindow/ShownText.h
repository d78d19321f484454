#pragma once

#include <QString>

/// The part of a text that a list row shows, or that a width is measured from. A value may
/// be megabytes long; shaping all of it on each paint would stop the window for seconds, and
/// no row is wide enough to show more than the start anyway. The value itself stays whole.
namespace ShownText {

constexpr qsizetype kMaxLength = 300;

/// The text's first kMaxLength characters, never ending inside a surrogate pair.
QString cut(const QString& text);

} // namespace ShownText
