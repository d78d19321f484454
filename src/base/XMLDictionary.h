#pragma once

#include "base/XmlValue.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

/// Writes a dictionary as XML and reads it back, in two flavours of one format:
/// - property list (propertyList = true): root "plist" version "1.0" holding one "dict";
/// - xmldict (propertyList = false): root "xmldict" version "1.1" holding the entries
///   directly, with "null", "file" and "color" values besides.
/// The module keeps no state between calls.
class XMLDictionary
{
public:
    struct Result
    {
        bool ok = false;
        QString errorString;
        explicit operator bool() const { return ok; }
    };

    enum class SaveStatus { Saved, CannotCreate, Failed };
    struct SaveResult
    {
        SaveStatus status = SaveStatus::Failed;
        QString errorString;
        explicit operator bool() const { return status == SaveStatus::Saved; }
    };

    /// Documents above this size are refused by the reader, and never written.
    static constexpr qint64 maxDocumentBytes = 16 * 1024 * 1024;
    /// Deeper element nesting is refused by the reader.
    static constexpr int maxElementDepth = 512;
    /// Deeper container nesting is refused by the writer, so its output stays readable.
    static constexpr int maxContainerNesting = maxElementDepth - 8;

    /// The document as UTF-8 text, the DOCTYPE line second. Fails (and reports the failure
    /// through ProblemReporter, "Location XD/EXX") when a text or key holds a character that
    /// XML 1.0 cannot hold, when the nesting or the size is beyond what the reader takes,
    /// or when memory runs out.
    static Result ExportXMLString(const XmlDictRef& dictionary, bool propertyList, QByteArray* text);

    /// Builds the text first, then replaces the file atomically: a failed save leaves the
    /// old file whole. CannotCreate when the file cannot be opened for writing; Failed
    /// when building or writing the text failed.
    static SaveResult SaveXML(const XmlDictRef& dictionary, const QString& fileName, bool propertyList);
    static SaveResult SaveXML(const XmlDictRef& dictionary, QIODevice* device, bool propertyList);

    /// Reads a document of either flavour and merges its entries into the dictionary.
    /// On any failure the dictionary is left unchanged and the result says why: a file that
    /// cannot be opened or is no regular file, text that is not well-formed, too large or too deeply nested,
    /// a DOCTYPE that declares entities or a reference to an entity it does not declare (nothing is ever
    /// fetched or expanded), a wrong root or version, or a value that cannot be read (an integer outside 32
    /// bits, bad base64, a bad date) or that the writer could not write back (a character XML cannot hold,
    /// nesting too deep).
    static Result LoadXML(const XmlDictRef& dictionary, const QString& fileName);
    static Result LoadXML(const XmlDictRef& dictionary, QIODevice* device);
    static Result LoadXML(const XmlDictRef& dictionary, const QByteArray& text);

    /// Storage routines: a storage is a dictionary or a list value; anything else is an
    /// empty storage that ignores what is stored into it.
    /// In a dictionary the value goes under the key (nothing when there is no key);
    /// in a list it is appended and the key is not used.
    static void StoreValue(const std::optional<QString>& key, const XmlValue& value, const XmlValue& storage);
    static qint32 StorageCount(const XmlValue& storage);
    /// The key at the 0-based index of a dictionary; none for a list.
    static std::optional<QString> StorageKey(const XmlValue& storage, qint32 index);
    static XmlValue StorageValue(const XmlValue& storage, qint32 index);
    static XmlValue StorageByKey(const XmlValue& storage, const QString& key);

    /// The real-number text: "-#.0##############" (3 gives 3.0, 0.5 gives .5).
    static QString formatReal(double value);

private:
    /// ExportXMLString without reporting a failure: the reader uses it to refuse a document
    /// whose values could never be written back.
    static Result buildXmlText(const XmlDictRef& dictionary, bool propertyList, QByteArray* text);
};
