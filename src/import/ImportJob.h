#pragma once

#include "import/FieldMapping.h"
#include "import/RecordSet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class AddressBook;
class ImportJobReporter;

/// What one import works from, taken when the job starts: later changes in the window do
/// not reach a running import.
struct ImportJobInput
{
    RecordSetPtr records;
    /// The records' selected flags as they stood at the start, one per record.
    QList<bool> selection;
    FieldMapping mapping;
    bool addNote = false;
    /// 0 no duplicate check, 1 e-mail addresses, 2 first and last name; others: none.
    int skipDup = 0;
    QString newGroup;
    /// Unique ID of the existing group that receives the new contacts.
    QString exGroup;
    /// Every note of one run carries this stamp; the job takes the current time when null.
    QDateTime timeStamp;

    /// The flags of the set's records, read now.
    static QList<bool> selectionOf(const RecordSet& records);
};

struct ImportJobResult
{
    int created = 0;
    int duplicates = 0;
    /// Control characters left out of the imported values.
    qsizetype droppedCharacters = 0;
    bool canceled = false;
    /// Set when the job ended on an error; the user has been told through the reporter.
    QString errorString;
};

/// The import: one contact per selected record from the field mapping, the dated note,
/// the duplicate check, the saves and the group filing. Runs on the engine's worker thread
/// and reports only through the reporter.
class ImportJob
{
public:
    ImportJob(AddressBook* addressBook, ImportJobReporter& reporter);

    ImportJobResult run(const ImportJobInput& input);

    /// The note of a new contact: as mapped, plus with the option a line end, "___", a line
    /// end and the stamped line ("2007-03-05 14:07:09: Added by Contaflux.").
    static QString noteFor(const QString& note, bool addNote, const QDateTime& timeStamp);

private:
    /// What the option adds to every note: the line end, "___", a line end and the stamped line.
    static QString addedNote(const QDateTime& timeStamp);
    /// Saves the book; when that fails, takes back what was not saved of the cards given,
    /// and tells the user how many contacts that was and why.
    bool save(ImportJobResult& result, const QStringList& changedUids, bool reportProgress = false);
    void fail(ImportJobResult& result, const QString& message);
    void fileIntoGroup(
        const ImportJobInput& input, const QStringList& newContactUids, ImportJobResult& result);

    AddressBook* m_book;
    ImportJobReporter& m_reporter;
    int m_successCount = 0;
    int m_duplicateCount = 0;
};
