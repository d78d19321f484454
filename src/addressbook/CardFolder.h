#pragma once

#include "addressbook/AddressBook.h"
#include "addressbook/CardMapper.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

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
        QList<QByteArray> leftovers; // temporary files of saves that never finished
    };

    struct CardWrite
    {
        QString fileName;
        CardMapper::Card card;
    };

    struct SaveResult
    {
        bool ok = true;
        QString errorString;
        QSet<QString> written; // files that now hold their new card
        QSet<QString> deleted; // files that are gone
    };

    /// The largest card file that is read; larger ones are reported, not read.
    static constexpr qint64 MaxCardBytes = 32 * 1024 * 1024;

    /// Reads the folder; the temporary files of saves that never finished are passed over and
    /// listed. A missing folder is an empty, available one as long as it can be created; a path
    /// that is no folder, or one we may not read, is unavailable. Once \a stop turns true no
    /// further file is read and the folder is unavailable.
    static LoadResult load(const QString& folderPath, const std::atomic<bool>& stop);
    /// Deletes those of the temporary files that are there still.
    static void removeLeftovers(const QString& folderPath, const QList<QByteArray>& leftovers);

    /// One save into the folder, taken in batches so that a large save never holds every
    /// card's text at once. write() turns the cards of a batch into text on a few threads and
    /// writes each as "<file>.tmp" on this one. finish() flushes them all to disk, renames each
    /// temporary file over "<file>", deletes the given files and syncs the folder. Every card
    /// is left either wholly old or wholly new; a save that fails, or ends before finish(),
    /// removes its temporary files and renames nothing.
    class Save
    {
    public:
        explicit Save(const QString& folderPath);
        ~Save();
        Save(const Save&) = delete;
        Save& operator=(const Save&) = delete;

        /// False when a card cannot be written; the save is then over and finish() says why.
        /// `written`, when given, hears on this thread how many cards of the batch are written.
        bool write(const QList<CardWrite>& batch, const std::function<void(qsizetype written)>& written = {});
        SaveResult finish(const QStringList& deletions);

    private:
        bool openFolder();
        void removeTemporaries();

        QString m_folderPath;
        int m_dirFd = -1;
        QStringList m_written; // card files whose temporary file is written
        QString m_error;
    };

    /// Whether a directory entry of that name can be a card: not hidden, with an extension,
    /// and not a ".tmp" file of an unfinished save.
    static bool isCardFileName(QStringView fileName);
    /// Whether a directory entry of that name is the "<file>.tmp" of a card file's save.
    static bool isTemporaryFileName(QStringView fileName);
};
