#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// What a version-description file holds. The file is an XML property list, but it is read
/// by plain text search for fixed tags (see VersionFileReader::read), never as XML.
struct VersionFile
{
    QString newVersion; // entities translated, lower case
    QString releaseNotes;
    QString productPageURL;
    QStringList downloadURLs;
};

/// The result of reading a page: either a file, or the outcome status and message of why not.
struct VersionFileReadResult
{
    int status = 0; // 0 when the file was read
    QString message;
    VersionFile file;

    bool ok() const { return status == 0; }
};

class VersionFileReader
{
public:
    /// Reads the body of the server's answer. Everything before the first "<?xml" is dropped
    /// (a byte-order mark, blank lines) and the rest is taken as UTF-8. Fails with status 3
    /// when there is no "<?xml", with status 4 when the version value cannot be found.
    /// Optional values that cannot be found are left empty.
    static VersionFileReadResult read(const QByteArray& content);

    /// Replaces "&lt;", "&gt;", "&quot;" and "&amp;", in that order, each over the whole text;
    /// no other entity or character reference.
    static QString translateEntities(QString text);
};
