/*
 * Keeps one static table of file types, filled on first use, and answers lookups by name, by fixed
 * position or over the whole list. Every FileTypes accessor calls registerAll() first, which fills
 * the table only while it is empty, so callers need no setup call. The p-named accessors index the
 * table through TypeIndex, whose order must match the entries registerAll() writes.
 */
#include "FileTypes.h"

#include <QFileInfo>

namespace {
// Each type's place in the table that registerAll() fills.
enum TypeIndex {
    TextIndex,
    SpecialAnyIndex,
    DbfsourceIndex,
    MsexcelIndex,
    TigerMailboxIndex,
    SpecialFolderIndex,
    TypeCount,
};

QList<FileType>& table()
{
    static QList<FileType> types;
    return types;
}

const FileType& at(TypeIndex index)
{
    FileTypes::registerAll();
    return table().at(index);
}
} // namespace

QString FileType::nameFilter() const
{
    // With no extensions a type matches any file, e.g. "special/folder (*)".
    if (extensions.isEmpty())
        return QStringLiteral("%1 (*)").arg(name);
    QString pattern = extensions;
    // A leading dot gets a star, so ".xls" gives "application/msexcel (*.xls)", while "*.dbf" is
    // used as stored.
    if (pattern.startsWith(QLatin1Char('.')))
        pattern.prepend(QLatin1Char('*'));
    return QStringLiteral("%1 (%2)").arg(name, pattern);
}

bool FileType::matches(const QString& fileName) const
{
    if (extensions.isEmpty())
        return true;
    QString suffix = extensions;
    // Dropping the star leaves a plain suffix for both stored forms, compared case-insensitively:
    // "data.DBF" matches "*.dbf".
    if (suffix.startsWith(QLatin1Char('*')))
        suffix.remove(0, 1);
    return fileName.endsWith(suffix, Qt::CaseInsensitive);
}

void FileTypes::registerAll()
{
    if (!table().isEmpty())
        return;
    // Order and values as the program has always registered them; "text/TigerMailbox" keeps
    // its stored ".elmx" although mail files end in ".emlx" (no dialog uses that type).
    table() = {
        { QStringLiteral("text"), QString(), QStringLiteral("TEXT"), QStringLiteral("R*ch") },
        { QStringLiteral("special/any"), QString(), QStringLiteral("????"), QStringLiteral("????") },
        { QStringLiteral("application/dbfsource"), QStringLiteral("*.dbf"), QString(), QString() },
        { QStringLiteral("application/msexcel"), QStringLiteral(".xls"), QStringLiteral("XLS8"),
            QStringLiteral("XCEL") },
        { QStringLiteral("text/TigerMailbox"), QStringLiteral(".elmx"), QStringLiteral("????"),
            QStringLiteral("????") },
        { QStringLiteral("special/folder"), QString(), QStringLiteral("fold"), QStringLiteral("MACS") },
    };
    // In debug builds, checks that the list is as long as TypeIndex says.
    Q_ASSERT(table().size() == TypeCount);
}

const FileType* FileTypes::byName(const QString& name)
{
    registerAll();
    for (const FileType& type : table()) {
        // Exact, case-sensitive comparison; the pointer leads into the static table.
        if (type.name == name)
            return &type;
    }
    return nullptr;
}

const QList<FileType>& FileTypes::all()
{
    registerAll();
    return table();
}

const FileType& FileTypes::pText()
{
    return at(TextIndex);
}
const FileType& FileTypes::pSpecialAny()
{
    return at(SpecialAnyIndex);
}
const FileType& FileTypes::pApplicationDbfsource()
{
    return at(DbfsourceIndex);
}
const FileType& FileTypes::pApplicationMsexcel()
{
    return at(MsexcelIndex);
}
const FileType& FileTypes::pTextTigerMailbox()
{
    return at(TigerMailboxIndex);
}
const FileType& FileTypes::pSpecialFolder()
{
    return at(SpecialFolderIndex);
}
