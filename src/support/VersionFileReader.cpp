/*
 * Pulls version information out of a server's version-description text by plain string searches,
 * not by XML parsing. read drops everything before "<?xml", decodes the rest as UTF-8 and requires
 * the productVersion value. It then fills the optional release notes, product page and download
 * list through the helpers in the anonymous namespace; each helper finds a key first and then the
 * next "<string>" after it. Every extracted value passes through translateEntities. A failed read
 * returns only a status and a message from failure, while a successful one keeps status 0.
 */
#include "VersionFileReader.h"

namespace {

const QString StringTag = QStringLiteral("<string>");

// The text of the first "<string>" after the key up to the next "<", or a null string when
// the key, the tag or the end is missing.
QString singleValue(const QString& text, const QString& key)
{
    const qsizetype keyAt = text.indexOf(key);
    if (keyAt < 0)
        return QString();
    // The tag is searched from the key onward, so a "<string>" that comes before the key is never
    // taken.
    const qsizetype tagAt = text.indexOf(StringTag, keyAt);
    if (tagAt < 0)
        return QString();
    const qsizetype valueAt = tagAt + StringTag.size();
    // The value ends at the first "<", so only entity-encoded markup such as "&lt;" survives
    // inside it, and it is decoded afterwards.
    const qsizetype endAt = text.indexOf(u'<', valueAt);
    if (endAt < 0)
        return QString();
    return VersionFileReader::translateEntities(text.mid(valueAt, endAt - valueAt));
}

// Collects, in order, the value of each "<string>" inside the first "<array>" after the download
// key. The list is empty when the key, the array or its end is missing.
QStringList downloadList(const QString& text)
{
    static const QString key = QStringLiteral(">productDownloadURL<");
    static const QString arrayTag = QStringLiteral("<array>");
    static const QString arrayEnd = QStringLiteral("</array>");
    static const QString stringEnd = QStringLiteral("</string>");
    QStringList urls;
    const qsizetype keyAt = text.indexOf(key);
    if (keyAt < 0)
        return urls;
    const qsizetype arrayAt = text.indexOf(arrayTag, keyAt);
    if (arrayAt < 0)
        return urls;
    const qsizetype blockAt = arrayAt + arrayTag.size();
    const qsizetype blockEnd = text.indexOf(arrayEnd, blockAt);
    if (blockEnd < 0)
        return urls;
    // Searching inside this copy keeps the loop within the array, so no "<string>" after
    // "</array>" is reached.
    const QString block = text.mid(blockAt, blockEnd - blockAt);
    qsizetype from = 0;
    for (;;) {
        const qsizetype tagAt = block.indexOf(StringTag, from);
        if (tagAt < 0)
            break;
        const qsizetype valueAt = tagAt + StringTag.size();
        const qsizetype endAt = block.indexOf(stringEnd, valueAt);
        if (endAt < 0)
            break; // an unclosed string ends the list; the addresses before it stay
        urls.append(VersionFileReader::translateEntities(block.mid(valueAt, endAt - valueAt)));
        // The next search starts at the closing tag. For example,
        // "<string>a</string><string>b</string>" yields "a" and then "b".
        from = endAt;
    }
    return urls;
}

// The file part stays default-constructed, so callers must check ok() before using it.
VersionFileReadResult failure(int status, const char* message)
{
    VersionFileReadResult result;
    result.status = status;
    result.message = QString::fromLatin1(message);
    return result;
}

} // namespace

VersionFileReadResult VersionFileReader::read(const QByteArray& content)
{
    // The offset is in bytes, so decoding below starts exactly at the "<" of "<?xml".
    const qsizetype xmlAt = content.indexOf("<?xml");
    if (xmlAt < 0)
        return failure(3, "File was not valid XML");
    const QString text = QString::fromUtf8(content.constData() + xmlAt, content.size() - xmlAt);

    // The angle brackets make the search match only the whole key text, not a longer key that
    // starts with the same word.
    const qsizetype keyAt = text.indexOf(QLatin1String(">productVersion<"));
    if (keyAt < 0)
        return failure(4, "productVersion tag was not found");
    const qsizetype tagAt = text.indexOf(StringTag, keyAt);
    if (tagAt < 0)
        return failure(4, "string key after productVersion tag was not found");
    const qsizetype valueAt = tagAt + StringTag.size();
    const qsizetype endAt = text.indexOf(u'<', valueAt);
    if (endAt < 0)
        return failure(4, "The closing tag for the version string was not found");

    VersionFileReadResult result;
    // Lower-casing comes after translation, so "1.2B" is stored as "1.2b".
    result.file.newVersion = translateEntities(text.mid(valueAt, endAt - valueAt)).toLower();
    result.file.releaseNotes = singleValue(text, QStringLiteral(">productReleaseNotes<"));
    result.file.productPageURL = singleValue(text, QStringLiteral(">productPageURL<"));
    result.file.downloadURLs = downloadList(text);
    return result;
}

// "&amp;" is replaced last so that each entity is decoded only once: "&amp;lt;" becomes "&lt;",
// not "<".
QString VersionFileReader::translateEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}
