#include "addressbook/AddressBook.h"

#include "addressbook/CardFolder.h"
#include "addressbook/CardTable.h"
#include "addressbook/GroupMemberCounts.h"
#include "addressbook/SharedStore.h"
#include "addressbook/UidSource.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <variant>

#include <pthread.h>
#include <sys/random.h>

class AddressBookPrivate
{
public:
    explicit AddressBookPrivate(const QString& path)
        : folderPath(path)
    { }

    QString newUid()
    {
        QString uid;
        do {
            uid = uids.next();
        } while (contacts.find(uid) || groups.find(uid));
        return uid;
    }

    bool uidTaken(const QString& uid) const { return contacts.find(uid) || groups.find(uid); }

    // A card gets the file "<UID>.vcf" unless that name is unsafe or already belongs to
    // another file of the folder (a card we could not read, say); then it gets a fresh name.
    QString claimFileName(const QString& uid)
    {
        QString name = uid + QLatin1String(".vcf");
        const bool own = isSafeFileName(uid) && !usedFileNames.contains(name);
        if (!own) {
            do {
                name = uids.next() + QLatin1String(".vcf");
            } while (usedFileNames.contains(name));
        }
        usedFileNames.insert(name);
        if (!filesToDelete.isEmpty() && filesToDelete.remove(name)) {
            removedContacts.remove(name);
            removedGroups.remove(name);
        }
        return own ? QString() : name;
    }

    static bool isSafeFileName(const QString& uid)
    {
        if (uid.isEmpty() || uid.size() > 200 || uid.startsWith(QLatin1Char('.')))
            return false;
        for (QChar c : uid) {
            const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                || c == u'-' || c == u'_' || c == u'.' || c == u'@';
            if (!ok)
                return false;
        }
        return true;
    }

    template <typename Card> static QString fileNameOf(const typename CardTable<Card>::Entry& entry)
    {
        return entry.fileName.isEmpty() ? entry.card.uid + QLatin1String(".vcf") : entry.fileName;
    }

    template <typename Card> QHash<QString, typename CardTable<Card>::Entry>& removed()
    {
        if constexpr (std::is_same_v<Card, Contact>)
            return removedContacts;
        else
            return removedGroups;
    }

    template <typename Card> CardTable<Card>& table()
    {
        if constexpr (std::is_same_v<Card, Contact>)
            return contacts;
        else
            return groups;
    }

    template <typename Card> void forget(const typename CardTable<Card>::Entry& entry)
    {
        const QString fileName = fileNameOf<Card>(entry);
        filesToDelete.insert(fileName);
        if (entry.stored)
            removed<Card>().insert(fileName, entry);
    }

    // Drops a card that no save has written yet; false for a card that has a file.
    template <typename Card> bool dropUnstored(const QString& uid)
    {
        const auto* entry = table<Card>().find(uid);
        if (!entry || entry->stored)
            return false;
        usedFileNames.remove(fileNameOf<Card>(*entry));
        if constexpr (std::is_same_v<Card, ContactGroup>) {
            memberCounts.removeGroup(entry->card);
            table<Card>().remove(uid);
            memberIndex.remove(uid);
            recreatedGroups.removeIf([&](const auto& replaced) { return replaced.value() == uid; });
        } else {
            table<Card>().remove(uid);
            memberCounts.contactRemoved(uid);
        }
        return true;
    }

    // Brings back a removed card whose file no save has deleted yet.
    template <typename Card> bool restoreRemoved(const QString& uid)
    {
        auto& cards = removed<Card>();
        for (auto it = cards.begin(); it != cards.end(); ++it) {
            if (it->card.uid != uid)
                continue;
            if (uidTaken(uid))
                return false;
            filesToDelete.remove(it.key());
            const auto& restored = table<Card>().insert(std::move(*it));
            cards.erase(it);
            if constexpr (std::is_same_v<Card, ContactGroup>) {
                recreatedGroups.remove(uid);
                countMembers(restored.card);
            } else {
                memberCounts.contactAdded(restored.card.uid);
            }
            return true;
        }
        return false;
    }

    void load(const std::atomic<bool>& stop)
    {
        // Running out of memory anywhere in the reading, the adoption of the cards included,
        // leaves an empty store that says why, as a folder that cannot be read does.
        try {
            CardFolder::LoadResult loaded = CardFolder::load(folderPath, stop);
            available = loaded.available;
            errorString = loaded.errorString;
            loadProblems = loaded.problems;
            usedFileNames = loaded.fileNames;
            leftovers = loaded.leftovers;
            for (CardFolder::LoadedCard& card : loaded.cards) {
                if (stop.load(std::memory_order_relaxed))
                    return setUnavailable(QStringLiteral("The reading of %1 was stopped.").arg(folderPath));
                std::visit([&](auto& value) { adopt(std::move(value), card.fileName); }, card.card);
            }
        } catch (const std::bad_alloc&) {
            cannotBeRead("not enough memory");
        } catch (const std::exception& error) {
            cannotBeRead(error.what());
        } catch (...) {
            cannotBeRead("unknown error");
        }
    }

    void cannotBeRead(const char* why) noexcept
    {
        setUnavailable(QStringLiteral("The address book cannot be read: not enough memory"));
        // Emptied, the store has room for the reason again.
        try {
            errorString
                = QStringLiteral("%1 cannot be read: %2").arg(folderPath, QString::fromLocal8Bit(why));
        } catch (...) { }
    }

    void setUnavailable(const QString& reason) noexcept
    {
        contacts = {};
        groups = {};
        memberCounts = {};
        memberIndex = {};
        loadProblems = {};
        usedFileNames = {};
        leftovers = {};
        available = false;
        errorString = reason;
    }

    template <typename Card> void adopt(Card&& card, const QString& fileName)
    {
        if (uidTaken(card.uid)) {
            // Two files claim the same card; the first one read wins and the other is left as is.
            loadProblems.append(
                { fileName, QStringLiteral("another card has the same UID (%1)").arg(card.uid) });
            return;
        }
        const QString stored = fileName == card.uid + QLatin1String(".vcf") ? QString() : fileName;
        if constexpr (std::is_same_v<std::decay_t<Card>, Contact>)
            memberCounts.contactAdded(contacts.insert(std::move(card), stored, false).card.uid);
        else
            countMembers(groups.insert(std::move(card), stored, false).card);
    }

    void countMembers(const ContactGroup& group)
    {
        memberCounts.addGroup(group, [this](const QString& uid) { return contacts.contains(uid); });
    }

    struct PendingCard
    {
        bool isGroup;
        QString uid;
        QString fileName;
    };

    // Takes the changed cards; they count as written until the save says otherwise. A card's
    // flag is cleared only once it is in the list, so that whatever fails on the way, the
    // settling of the save finds every card it cleared.
    template <typename Card> void takeChanged(CardTable<Card>& table, QList<PendingCard>& pending)
    {
        table.forEach([&](typename CardTable<Card>::Entry& entry) {
            if (!entry.dirty)
                return;
            pending.append({ std::is_same_v<Card, ContactGroup>, entry.card.uid, fileNameOf<Card>(entry) });
            entry.dirty = false;
        });
    }

    // The cards of pending[from, to) as they are now. A card that has gone, or moved to
    // another file, since the save began is left out: the next save writes or deletes it.
    QList<CardFolder::CardWrite> batchOf(
        const QList<PendingCard>& pending, qsizetype from, qsizetype to) const
    {
        QList<CardFolder::CardWrite> batch;
        batch.reserve(to - from);
        for (qsizetype i = from; i < to; ++i) {
            const PendingCard& card = pending[i];
            if (card.isGroup)
                appendIfSame(groups, card, batch);
            else
                appendIfSame(contacts, card, batch);
        }
        return batch;
    }

    template <typename Card>
    static void appendIfSame(
        const CardTable<Card>& table, const PendingCard& pending, QList<CardFolder::CardWrite>& batch)
    {
        if (const auto* entry = table.find(pending.uid);
            entry && fileNameOf<Card>(*entry) == pending.fileName)
            batch.append({ pending.fileName, entry->card });
    }

    template <typename Card> void settleCard(const PendingCard& pending, bool written)
    {
        auto* entry = table<Card>().find(pending.uid);
        if (!entry || fileNameOf<Card>(*entry) != pending.fileName)
            return;
        if (written)
            entry->stored = true;
        else
            entry->dirty = true;
    }

    // After a save: the cards it did not write count as changed again. The files it was to
    // delete stay queued until it has deleted them, so nothing here needs memory that may not
    // be there; a file that a new card claimed meanwhile is that card's now.
    void settleSave(
        const QList<PendingCard>& pending, const QStringList& deletions, const CardFolder::SaveResult& result)
    {
        QMutexLocker locker(&mutex);
        for (const PendingCard& card : pending) {
            const bool written = result.written.contains(card.fileName);
            if (card.isGroup)
                settleCard<ContactGroup>(card, written);
            else
                settleCard<Contact>(card, written);
        }
        for (const QString& fileName : deletions) {
            if (result.deleted.contains(fileName) && filesToDelete.remove(fileName)) {
                usedFileNames.remove(fileName);
                removedContacts.remove(fileName);
                removedGroups.remove(fileName);
            }
        }
        errorString = result.ok ? QString() : result.errorString;
    }

    // Lets one save run at a time; readers and writers of the cards never wait for it.
    QMutex saveMutex;
    // Guards everything below.
    mutable QMutex mutex;

    const QString folderPath;
    bool available = true;
    QString errorString;
    QList<AddressBook::LoadProblem> loadProblems;
    // Temporary files of saves that never finished, deleted once the store is open.
    QList<QByteArray> leftovers;

    CardTable<Contact> contacts;
    CardTable<ContactGroup> groups;
    // Members by group, so that filing many contacts into one group stays linear. An
    // entry is rebuilt from the group's list whenever their sizes differ.
    QHash<QString, QSet<QString>> memberIndex;
    GroupMemberCounts memberCounts;
    QSet<QString> usedFileNames;
    QSet<QString> filesToDelete;
    // The cards removed since their files were last deleted, by file name: taking back a
    // removal brings them back from here.
    QHash<QString, CardTable<Contact>::Entry> removedContacts;
    QHash<QString, CardTable<ContactGroup>::Entry> removedGroups;
    // Groups that recreateGroup() replaced, each with the UID of the group in its place.
    QHash<QString, QString> recreatedGroups;
    UidSource uids;
};

AddressBook::AddressBook(const QString& folderPath)
    : d(std::make_unique<AddressBookPrivate>(folderPath))
{
    const std::atomic<bool> never { false };
    d->load(never);
    removeLeftovers(never);
}

AddressBook::AddressBook(Unread, const QString& folderPath)
    : d(std::make_unique<AddressBookPrivate>(folderPath))
{ }

AddressBook::~AddressBook() = default;

void AddressBook::open(const std::atomic<bool>& stop)
{
    d->load(stop);
}

void AddressBook::setUnavailable(const QString& reason)
{
    d->setUnavailable(reason);
}

void AddressBook::removeLeftovers(const std::atomic<bool>& stop)
{
    // A save creates its own temporary files under the same names: none runs meanwhile, and
    // one that wants to start waits for a few deletions at most.
    constexpr qsizetype FilesAtOnce = 256;
    QList<QByteArray> leftovers;
    {
        QMutexLocker locker(&d->mutex);
        leftovers = std::exchange(d->leftovers, {});
    }
    for (qsizetype from = 0; from < leftovers.size() && !stop.load(std::memory_order_relaxed);
         from += FilesAtOnce) {
        QMutexLocker saveLocker(&d->saveMutex);
        CardFolder::removeLeftovers(d->folderPath, leftovers.mid(from, FilesAtOnce));
    }
}

AddressBook& AddressBook::shared()
{
    return SharedStore::instance().get();
}

void AddressBook::setShared(AddressBook* book)
{
    SharedStore::instance().install(book);
}

void AddressBook::openSharedInBackground()
{
    SharedStore::instance().openInBackground();
}

void AddressBook::stopSharedOpening()
{
    SharedStore::instance().stop();
}

bool AddressBook::isSharedOpen()
{
    return SharedStore::instance().isOpen();
}

void AddressBook::whenSharedOpen(QObject* context, std::function<void()> then)
{
    SharedStore::instance().whenOpen(context, std::move(then));
}

void AddressBook::holdSharedForTests(bool held)
{
    SharedStore::instance().hold(held);
}

QString AddressBook::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/contaflux/addressbook");
}

bool AddressBook::isAvailable() const
{
    QMutexLocker locker(&d->mutex);
    return d->available;
}

QString AddressBook::errorString() const
{
    QMutexLocker locker(&d->mutex);
    return d->errorString;
}

QString AddressBook::folderPath() const
{
    return d->folderPath;
}

QList<AddressBook::LoadProblem> AddressBook::loadProblems() const
{
    QMutexLocker locker(&d->mutex);
    return d->loadProblems;
}

QList<Contact> AddressBook::contacts() const
{
    QMutexLocker locker(&d->mutex);
    return d->contacts.cards();
}

std::optional<QList<Contact>> AddressBook::contacts(const StopCheck& stop, qsizetype limit) const
{
    QMutexLocker locker(&d->mutex);
    return d->contacts.cards(stop, limit);
}

std::optional<Contact> AddressBook::contact(const QString& uid) const
{
    QMutexLocker locker(&d->mutex);
    if (const auto* entry = d->contacts.find(uid))
        return entry->card;
    return std::nullopt;
}

int AddressBook::contactCount() const
{
    QMutexLocker locker(&d->mutex);
    return d->contacts.count();
}

QList<ContactGroup> AddressBook::groups() const
{
    QMutexLocker locker(&d->mutex);
    return d->groups.cards();
}

std::optional<ContactGroup> AddressBook::group(const QString& uid) const
{
    QMutexLocker locker(&d->mutex);
    if (const auto* entry = d->groups.find(uid))
        return entry->card;
    return std::nullopt;
}

QList<Contact> AddressBook::members(const QString& groupUid) const
{
    return members(groupUid, {}).value_or(QList<Contact>());
}

std::optional<QList<Contact>> AddressBook::members(
    const QString& groupUid, const StopCheck& stop, qsizetype limit) const
{
    QMutexLocker locker(&d->mutex);
    QList<Contact> result;
    const auto* entry = d->groups.find(groupUid);
    if (!entry)
        return result;
    qsizetype looked = 0;
    for (const QString& uid : entry->card.memberUids) {
        if (result.size() == limit)
            break;
        if (looked++ % CardTable<Contact>::StopCheckInterval == 0 && stop && stop())
            return std::nullopt;
        if (const auto* member = d->contacts.find(uid))
            result.append(member->card);
    }
    return result;
}

QString AddressBook::addContact(const Contact& contact)
{
    return addContact(Contact(contact));
}

QString AddressBook::addContact(Contact&& contact)
{
    QMutexLocker locker(&d->mutex);
    if (contact.uid.isEmpty() || d->uidTaken(contact.uid))
        contact.uid = d->newUid();
    QString uid = contact.uid;
    QString fileName = d->claimFileName(uid);
    d->contacts.insert(std::move(contact), fileName, true);
    d->memberCounts.contactAdded(uid);
    return uid;
}

bool AddressBook::updateContact(const Contact& contact)
{
    QMutexLocker locker(&d->mutex);
    auto* entry = d->contacts.find(contact.uid);
    if (!entry)
        return false;
    if (entry->card != contact) {
        entry->card = contact;
        entry->dirty = true;
    }
    return true;
}

bool AddressBook::removeContact(const QString& uid)
{
    QMutexLocker locker(&d->mutex);
    auto* entry = d->contacts.find(uid);
    if (!entry)
        return false;
    d->forget<Contact>(*entry);
    d->contacts.remove(uid);
    d->memberCounts.contactRemoved(uid);
    // A removed contact leaves every group it was in, as it would in any address book.
    d->groups.forEach([&](CardTable<ContactGroup>::Entry& group) {
        if (const qsizetype removed = group.card.memberUids.removeAll(uid); removed > 0) {
            d->memberCounts.changeListing(group.card.uid, uid, -int(removed), false);
            group.dirty = true;
        }
    });
    return true;
}

QString AddressBook::addGroup(const QString& name)
{
    QMutexLocker locker(&d->mutex);
    ContactGroup group;
    group.uid = d->newUid();
    group.name = name;
    d->countMembers(group);
    d->groups.insert(group, d->claimFileName(group.uid), true);
    return group.uid;
}

QString AddressBook::addGroup(const ContactGroup& group)
{
    QMutexLocker locker(&d->mutex);
    ContactGroup added = group;
    added.uid = d->newUid();
    d->countMembers(added);
    d->groups.insert(added, d->claimFileName(added.uid), true);
    return added.uid;
}

int AddressBook::contactMemberCount(const QString& groupUid) const
{
    QMutexLocker locker(&d->mutex);
    return d->memberCounts.count(groupUid);
}

std::optional<AddressBook::GroupRecreation> AddressBook::recreateGroup(
    const QString& groupUid, const QStringList& newMemberUids)
{
    QMutexLocker locker(&d->mutex);
    QString oldUid = groupUid;
    const auto* entry = d->groups.find(oldUid);
    while (!entry && d->recreatedGroups.contains(oldUid)) {
        oldUid = d->recreatedGroups.value(oldUid);
        entry = d->groups.find(oldUid);
    }
    if (!entry)
        return std::nullopt;

    // Every member stays, nested groups and cards of other programs too, and so does every
    // line of the card that is not modelled.
    ContactGroup rebuilt = entry->card;
    rebuilt.uid = d->newUid();
    const QStringList& members = entry->card.memberUids;
    rebuilt.memberUids.clear();
    rebuilt.memberUids.reserve(members.size() + newMemberUids.size());
    std::copy(members.crbegin(), members.crend(), std::back_inserter(rebuilt.memberUids));
    rebuilt.memberUids.append(newMemberUids);
    GroupRecreation recreation { oldUid, rebuilt.uid, members.size() };

    d->forget<ContactGroup>(*entry);
    d->memberCounts.removeGroup(entry->card);
    d->groups.remove(oldUid);
    d->memberIndex.remove(oldUid);
    const QString fileName = d->claimFileName(rebuilt.uid);
    d->countMembers(rebuilt);
    d->groups.insert(std::move(rebuilt), fileName, true);
    d->recreatedGroups.insert(oldUid, recreation.newUid);
    return recreation;
}

int AddressBook::discardUnsaved(const QStringList& uids)
{
    // No save is under way meanwhile, so what the folder holds is settled.
    QMutexLocker saveLocker(&d->saveMutex);
    QMutexLocker locker(&d->mutex);
    int contactsGone = 0;
    for (const QString& uid : uids) {
        if (d->dropUnstored<Contact>(uid))
            ++contactsGone;
        else if (!d->dropUnstored<ContactGroup>(uid) && !d->restoreRemoved<ContactGroup>(uid))
            d->restoreRemoved<Contact>(uid);
    }
    return contactsGone;
}

bool AddressBook::setGroupName(const QString& groupUid, const QString& name)
{
    QMutexLocker locker(&d->mutex);
    auto* entry = d->groups.find(groupUid);
    if (!entry)
        return false;
    if (entry->card.name != name) {
        entry->card.name = name;
        entry->dirty = true;
    }
    return true;
}

bool AddressBook::removeGroup(const QString& groupUid)
{
    QMutexLocker locker(&d->mutex);
    auto* entry = d->groups.find(groupUid);
    if (!entry)
        return false;
    d->forget<ContactGroup>(*entry);
    d->memberCounts.removeGroup(entry->card);
    d->groups.remove(groupUid);
    d->memberIndex.remove(groupUid);
    return true;
}

bool AddressBook::addMember(const QString& groupUid, const QString& contactUid)
{
    QMutexLocker locker(&d->mutex);
    auto* entry = d->groups.find(groupUid);
    if (!entry || !d->contacts.find(contactUid))
        return false;
    QSet<QString>& members = d->memberIndex[groupUid];
    if (members.size() != entry->card.memberUids.size())
        members = QSet<QString>(entry->card.memberUids.cbegin(), entry->card.memberUids.cend());
    if (!members.contains(contactUid)) {
        entry->card.memberUids.append(contactUid);
        members.insert(contactUid);
        d->memberCounts.changeListing(groupUid, contactUid, 1, true);
        entry->dirty = true;
    }
    return true;
}

bool AddressBook::removeMember(const QString& groupUid, const QString& contactUid)
{
    QMutexLocker locker(&d->mutex);
    auto* entry = d->groups.find(groupUid);
    if (!entry)
        return false;
    const qsizetype removed = entry->card.memberUids.removeAll(contactUid);
    if (removed == 0)
        return false;
    d->memberCounts.changeListing(groupUid, contactUid, -int(removed), d->contacts.contains(contactUid));
    entry->dirty = true;
    return true;
}

namespace {

enum class SaveFailure {
    Exception,
    OutOfMemory,
    Unknown,
};

// Builds the result of a save that an exception ended. It must not throw itself: when even
// the text of the reason finds no memory, a fixed text, which needs none, says why.
CardFolder::SaveResult failedSave(SaveFailure failure, const char* what = nullptr)
{
    CardFolder::SaveResult result;
    result.ok = false;
    result.errorString = QStringLiteral("The cards cannot be written: there is not enough memory.");
    try {
        if (failure == SaveFailure::Exception)
            result.errorString
                = QStringLiteral("The cards cannot be written: %1").arg(QString::fromLocal8Bit(what));
        else if (failure == SaveFailure::Unknown)
            result.errorString = QStringLiteral("The cards cannot be written: an unexpected error occurred.");
    } catch (...) { }
    return result;
}

} // namespace

bool AddressBook::save(const SaveProgress& progress)
{
    QMutexLocker saveLocker(&d->saveMutex);

    // The cards are copied and turned into text batch by batch, outside the lock: readers are
    // not held up, and a large save never holds every changed card and its text at once.
    // Whatever ends the save, a thrown exception included, the cards it did not write are
    // changed again afterwards and the deletions it did not do stay queued.
    QList<AddressBookPrivate::PendingCard> pending;
    QStringList deletions;
    CardFolder::SaveResult result;
    try {
        {
            QMutexLocker locker(&d->mutex);
            if (!d->available)
                return false;
            d->takeChanged(d->contacts, pending);
            d->takeChanged(d->groups, pending);
            deletions = d->filesToDelete.values();
        }
        constexpr qsizetype BatchSize = 2048;
        CardFolder::Save folderSave(d->folderPath);
        for (qsizetype from = 0; from < pending.size(); from += BatchSize) {
            QList<CardFolder::CardWrite> batch;
            {
                QMutexLocker locker(&d->mutex);
                batch = d->batchOf(pending, from, std::min(from + BatchSize, pending.size()));
            }
            const auto written = [&](qsizetype inBatch) {
                if (progress)
                    progress(from + inBatch, pending.size());
            };
            if (!folderSave.write(batch, written))
                break;
        }
        result = folderSave.finish(deletions);
        if (progress && !pending.isEmpty() && result.ok)
            progress(pending.size(), pending.size());
    } catch (const std::bad_alloc&) {
        result = failedSave(SaveFailure::OutOfMemory);
    } catch (const std::exception& error) {
        result = failedSave(SaveFailure::Exception, error.what());
    } catch (...) {
        result = failedSave(SaveFailure::Unknown);
    }
    d->settleSave(pending, deletions, result);
    return result.ok;
}
