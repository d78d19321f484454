#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

/// A version-description file as the maker's server publishes it. A null page leaves the
/// key out, and so does a null download list.
inline QByteArray versionFile(const QByteArray& version, const QByteArray& notes = "Faster export.",
    const QByteArray& page = "https://www.example.org/contaflux/",
    const QList<QByteArray>& downloads = { "https://www.example.org/contaflux-2.0.tar.gz" })
{
    QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    file += "\t<key>productVersion</key>\n\t<string>" + version + "</string>\n";
    if (!notes.isNull())
        file += "\t<key>productReleaseNotes</key>\n\t<string>" + notes + "</string>\n";
    if (!page.isNull())
        file += "\t<key>productPageURL</key>\n\t<string>" + page + "</string>\n";
    if (!downloads.isEmpty()) {
        file += "\t<key>productDownloadURL</key>\n\t<array>\n";
        for (const QByteArray& url : downloads)
            file += "\t\t<string>" + url + "</string>\n";
        file += "\t</array>\n";
    }
    file += "</dict>\n</plist>\n";
    return file;
}
