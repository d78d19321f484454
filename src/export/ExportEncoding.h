#pragma once

/// The text encoding an export window hands to a text exporter.
enum class ExportEncoding {
    Utf8,
    /// Windows code page 1252.
    WindowsLatin1,
};
