#pragma once

#include "export/ExportEncoding.h"

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

/// Turns export text into the bytes of the chosen encoding. In Windows Latin-1 (code page
/// 1252) every character that the code page lacks becomes one "?".
class ExportTextEncoder
{
public:
    explicit ExportTextEncoder(ExportEncoding encoding);

    QByteArray encode(QStringView text);

private:
    QByteArray encodeCodePage1252(QStringView text) const;

    ExportEncoding m_encoding;
    QStringEncoder m_utf8;
};
