#pragma once

#include <QString>
#include <QStringView>

/// Unicode's composed form (NFC) of export texts, by ICU's normalizer: the one QtCore links
/// against already. Qt 6.4's own QString::normalized leaves the letter after a composition
/// beyond the Basic Multilingual Plane decomposed ("O" + U+0308 after U+110A5 U+110BA stays
/// two characters), so a letter that the code page holds would become "?". Thread-safe.
namespace TextComposition {

QString composed(QStringView text);

} // namespace TextComposition
