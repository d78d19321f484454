#pragma once

#include <QString>
#include <QStringView>

/// The part of a text that a list row shows, or that a width is measured from. A value may
/// be megabytes long; copying or shaping all of it for a row would stop the window for
/// seconds, and no row is wide enough to show more than the start anyway. The value itself
/// stays whole.
namespace ShownText {

constexpr qsizetype MaxLength = 300;

/// The text's first \a length characters (MaxLength unless told), never ending inside a
/// surrogate pair; a view into the text, so nothing past the cut is copied.
QStringView head(QStringView text, qsizetype length = MaxLength);
/// The text's first MaxLength characters, never ending inside a surrogate pair.
QString cut(const QString& text);

} // namespace ShownText
