#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One file type the program knows: a name users refer to it by, its extensions, and the
/// type and creator codes the original platform kept beside them.
struct FileType
{
    QString name;
    QString extensions; // as stored, e.g. ".xls" or "*.dbf"; empty for none
    QString macType;
    QString macCreator;

    /// A dialog name filter for this type ("All files (*)" for a type without extensions).
    QString nameFilter() const;
    /// True when a file of that name belongs to this type; a type without extensions takes any file.
    bool matches(const QString& fileName) const;
};

/// The program's file type table, filled once at start-up in table order.
class FileTypes
{
public:
    /// Fills the table (idempotent).
    static void registerAll();
    /// The registered type of that name, or nullptr.
    static const FileType* byName(const QString& name);
    static const QList<FileType>& all();

    // The table's properties, valid after registerAll().
    static const FileType& pText();
    static const FileType& pSpecialAny();
    static const FileType& pApplicationDbfsource();
    static const FileType& pApplicationMsexcel();
    static const FileType& pTextTigerMailbox();
    static const FileType& pSpecialFolder();
};
