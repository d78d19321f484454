/*
 * Builds one contact per selected record by running each mapping entry's column through
 * ContactDetailWriter. It then appends the run's shared dated note, drops duplicates, and adds the
 * rest to the address book. Guard checks stop the run with a message when the book is unavailable,
 * nothing is selected or nothing is mapped. Progress, cancellation and messages all go through the
 * reporter. A failed save takes back the unsaved cards and sets the result's error text; a failed
 * first save skips group filing.
 */
#include "ImportJob.h"

#include "addressbook/AddressBook.h"
#include "import/ContactDetailWriter.h"
#include "import/DuplicateChecker.h"
#include "import/ImportJobReporter.h"

#include <optional>

namespace {

const QString lineEnd = QStringLiteral("\n");

QString noAddressBookMessage()
{
    return QStringLiteral("Sorry, but we failed to connect to your address book");
}

QString nothingMappedMessage()
{
    return QStringLiteral("No new records in address book created.") + lineEnd + lineEnd
        + QStringLiteral("Please map at least one column to an address book field.");
}

QString noSelectionMessage()
{
    return QStringLiteral("No new records in address book created.") + lineEnd + lineEnd
        + QStringLiteral("Please select at least one record using 'Preview'.");
}

// Example: 1 gives the singular wording, 3 gives "3 control characters were left out of the
// imported values: ...".
QString droppedCharactersMessage(qsizetype count)
{
    return (count == 1 ? QStringLiteral("1 control character was")
                       : QStringLiteral("%1 control characters were").arg(count))
        + QStringLiteral(" left out of the imported values: the address book can't store them.");
}

} // namespace

QList<bool> ImportJobInput::selectionOf(const RecordSet& records)
{
    QList<bool> flags;
    flags.reserve(records.records.size());
    for (const QuStringListRef& record : records.records)
        flags.append(record && record->IsSelected());
    return flags;
}

ImportJob::ImportJob(AddressBook* addressBook, ImportJobReporter& reporter)
    : m_book(addressBook)
    , m_reporter(reporter)
{ }

QString ImportJob::noteFor(const QString& note, bool addNote, const QDateTime& timeStamp)
{
    return addNote ? note + addedNote(timeStamp) : note;
}

QString ImportJob::addedNote(const QDateTime& timeStamp)
{
    return lineEnd + QStringLiteral("___") + lineEnd
        + timeStamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(": Added by Contaflux.");
}

ImportJobResult ImportJob::run(const ImportJobInput& input)
{
    ImportJobResult result;
    // Nothing may start against a store that is not there: no window, no contact made.
    if (!m_book || !m_book->isAvailable()) {
        result.errorString = noAddressBookMessage();
        m_reporter.showMessage(result.errorString);
        return result;
    }

    const RecordSet empty;
    // A null record set runs as an empty one, which then ends at the no-selection message.
    const RecordSet& records = input.records ? *input.records : empty;
    const int count = records.count();
    // Indexes past the end of the selection list count as unselected.
    auto isSelected = [&](int index) { return index < input.selection.size() && input.selection.at(index); };
    bool anySelected = false;
    for (int i = 0; i < count && !anySelected; ++i)
        anySelected = isSelected(i);
    if (!anySelected) {
        m_reporter.showMessage(noSelectionMessage());
        return result;
    }
    // Without a mapped column every contact would be blank.
    if (input.mapping.isEmpty()) {
        m_reporter.showMessage(nothingMappedMessage());
        return result;
    }

    DuplicateChecker duplicates(input.skipDup);
    // Existing contacts are loaded only when the chosen mode checks for duplicates.
    if (duplicates.isChecking())
        duplicates.CacheExistingABRecords(m_book->contacts());
    const QDateTime timeStamp = input.timeStamp.isValid() ? input.timeStamp : QDateTime::currentDateTime();
    // The same for every note of the run.
    const QString addedToNote = input.addNote ? addedNote(timeStamp) : QString();
    QStringList newContactUids;

    struct MappedColumn
    {
        int column;
        ContactDetailWriter::Key key;
    };
    QList<MappedColumn> mapped;
    // Keys are parsed once rather than per record; entry order is kept, and it decides the order
    // of values and which address part wins.
    for (const FieldMapping::Entry& entry : input.mapping.entries())
        mapped.append({ entry.column, ContactDetailWriter::parseKey(entry.key) });
    const ContactDetailWriter::Key endOfRecord
        = ContactDetailWriter::parseKey(ContactDetailWriter::endOfRecordKey());

    m_reporter.showProgress();
    m_reporter.setProgressMaximum(count);
    for (int i = 0; i < count; ++i) {
        // Once cancelled, the remaining selected records are skipped but still advance the bar,
        // and the result is marked canceled; unselected records only advance it.
        if (isSelected(i) && !m_reporter.isCanceled()) {
            Contact contact;
            GatheredAddress address;
            for (const MappedColumn& entry : std::as_const(mapped))
                ContactDetailWriter::InsertABContactDetail(
                    &contact, records, i, entry.column, entry.key, address);
            // When a column has gathered an address part, one more pass follows with the
            // end-of-record key, record -1 and column -1.
            if (address.address)
                ContactDetailWriter::InsertABContactDetail(&contact, records, -1, -1, endOfRecord, address);
            if (input.addNote)
                contact.note = contact.note + addedToNote;
            // Counted after the note is added, so the note's characters are included.
            result.droppedCharacters += contact.dropControlCharacters();

            if (duplicates.IsDuplicateRecord(&contact, input.skipDup)) {
                ++result.duplicates;
            } else {
                duplicates.remember(contact);
                newContactUids.append(m_book->addContact(std::move(contact)));
            }
        } else if (isSelected(i)) {
            result.canceled = true;
        }
        // Example: at i = 9 with 2 duplicates so far, the bar shows 10 and the counts show 8 and
        // 2; unselected records also count as processed.
        m_reporter.setProgress(i + 1, i + 1 - result.duplicates, result.duplicates);
    }
    result.created = int(newContactUids.size());
    // Kept for the group step, which restarts the bar and reports these counts again.
    m_successCount = count - result.duplicates;
    m_duplicateCount = result.duplicates;

    // Only this first save reports progress, and group filing runs only after it has succeeded.
    if (save(result, newContactUids, true)) {
        m_reporter.setProgressText(QStringLiteral("Final group fixup..."));
        if (!newContactUids.isEmpty())
            fileIntoGroup(input, newContactUids, result);
    }
    // Closed before the dropped-characters box, so that box comes after the window has gone.
    m_reporter.closeProgress();
    if (result.droppedCharacters > 0)
        m_reporter.showMessage(droppedCharactersMessage(result.droppedCharacters));
    return result;
}

bool ImportJob::save(ImportJobResult& result, const QStringList& changedUids, bool reportProgress)
{
    const bool saved = reportProgress
        ? m_book->save([this](qint64 written, qint64 total) { m_reporter.setSaveProgress(written, total); })
        : m_book->save();
    if (saved)
        return true;
    // The book goes back to what its folder holds: contacts that are not on disk would
    // otherwise reach exports and duplicate checks, and a later save would write them
    // without the group they were meant for.
    const QString reason = m_book->errorString();
    // created drops by the number of given UIDs taken back. Example: 40 created and 3 lost leaves
    // 37, with the message "3 new contacts were not saved."
    const int lost = m_book->discardUnsaved(changedUids);
    result.created -= lost;
    const QString what = lost == 0
        ? QStringLiteral("The new contacts were saved, but not filed into the group.")
        : lost == 1 ? QStringLiteral("1 new contact was not saved.")
                    : QStringLiteral("%1 new contacts were not saved.").arg(lost);
    fail(result,
        QStringLiteral("Sorry, the address book could not be saved.") + lineEnd + lineEnd + what + lineEnd
            + lineEnd + reason);
    return false;
}

void ImportJob::fail(ImportJobResult& result, const QString& message)
{
    result.errorString = message;
    m_reporter.showMessage(message);
}

void ImportJob::fileIntoGroup(
    const ImportJobInput& input, const QStringList& newContactUids, ImportJobResult& result)
{
    if (!input.newGroup.isEmpty()) {
        // Only the new group's UID goes to save, so a failure there takes back only the group and
        // leaves the contacts.
        const QString groupUid = m_book->addGroup(input.newGroup);
        for (const QString& uid : newContactUids)
            m_book->addMember(groupUid, uid);
        save(result, { groupUid });
        return;
    }
    // With neither group set, the contacts stay unfiled.
    if (input.exGroup.isEmpty())
        return;

    // The existing group is re-created under its name, its members last to first, then the
    // new contacts, in one step of the book: an import that files into the same group at
    // the same time adds to the group this one leaves. One save writes the new group before
    // it deletes the old one, so a failure in between leaves both rather than neither.
    const std::optional<AddressBook::GroupRecreation> recreated
        = m_book->recreateGroup(input.exGroup, newContactUids);
    // Without a recreation, filing ends with no message.
    if (!recreated)
        return;
    // The bar restarts over the old member count for the group phase, while the counts stay those
    // of the import.
    m_reporter.setProgressMaximum(recreated->oldMemberCount);
    m_reporter.setProgress(0, m_successCount, m_duplicateCount);
    // Both UIDs go to save, so a failure takes back whichever group was left unsaved.
    save(result, { recreated->newUid, recreated->oldUid });
}
