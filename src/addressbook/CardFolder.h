#pragma once

#include "addressbook/AddressBook.h"
#include "addressbook/CardMapper.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

/// The vdir on disk: reads every card of the folder, and writes changed cards so that each
/// file is always either wholly old or wholly new.
class CardFolder
{
public:
    struct LoadedCard
    {
        CardMapper::Card card;
        QString fileName;
    };

    struct LoadResult
    {
        bool available = true;
        QString errorString; // why the folder is unavailable
        QList<LoadedCard> cards; // in file name order
        QList<AddressBook::LoadProblem> problems;
        QSet<QString> fileNames; // every card file of the folder, read or not
    };

    struct CardWrite
    {
        QString fileName;
        QByteArray bytes;
    };

    struct SaveResult
    {
        bool ok = true;
        QString errorString;
        QSet<QString> written; // files that now hold their new card
        QSet<QString> deleted; // files that are gone
    };

    /// The largest card file that is read; larger ones are reported, not read.
    static constexpr qint64 kMaxCardBytes = 32 * 1024 * 1024;

    /// Reads the folder. A missing folder is an empty, available one as long as it can be
    /// created; a path that is no folder, or one we may not read, is unavailable.
    static LoadResult load(const QString& folderPath);

    /// Writes each card as "<file>.tmp", flushes it to disk and renames it over "<file>",
    /// deletes the given files, and then syncs the folder once. Creates the folder first when
    /// it is missing. Stops at the first failure and says why.
    /// `progress`, when given, hears on this thread how many cards are written, of how many.
    static SaveResult save(const QString& folderPath, const QList<CardWrite>& writes,
        const QStringList& deletions, const std::function<void(qint64 written, qint64 total)>& progress = {});

    /// Whether a directory entry of that name can be a card: not hidden, with an extension,
    /// and not a ".tmp" file of an unfinished save.
    static bool isCardFileName(QStringView fileName);
};
