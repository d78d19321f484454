#include "addressbook/AddressBook.h"

#include "addressbook/CardTable.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

class AddressBookPrivate
{
public:
    explicit AddressBookPrivate(const QString& path)
        : folderPath(path)
    { }

    QString newUid() const
    {
        QString uid;
        do {
            uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        } while (contacts.find(uid) || groups.find(uid));
        return uid;
    }

    bool uidTaken(const QString& uid) const { return contacts.find(uid) || groups.find(uid); }

    // A card gets the file "<UID>.vcf" unless that name is unsafe or already belongs to
    // another file of the folder (a card we could not read, say); then it gets a fresh name.
    QString claimFileName(const QString& uid)
    {
        QString name = uid + QLatin1String(".vcf");
        if (!isSafeFileName(uid) || usedFileNames.contains(name)) {
            do {
                name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1String(".vcf");
            } while (usedFileNames.contains(name));
        }
        usedFileNames.insert(name);
        filesToDelete.remove(name);
        return name == uid + QLatin1String(".vcf") ? QString() : name;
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

    template <typename Card> void forget(typename CardTable<Card>::Entry& entry)
    {
        const QString fileName
            = entry.fileName.isEmpty() ? entry.card.uid + QLatin1String(".vcf") : entry.fileName;
        filesToDelete.insert(fileName);
    }

    // Guards everything below.
    mutable QMutex mutex;

    const QString folderPath;
    bool available = true;
    QString errorString;
    QList<AddressBook::LoadProblem> loadProblems;

    CardTable<Contact> contacts;
    CardTable<ContactGroup> groups;
    QSet<QString> usedFileNames;
    QSet<QString> filesToDelete;
};

namespace {

QMutex g_sharedMutex;
AddressBook* g_installed = nullptr;
AddressBook* g_default = nullptr;

} // namespace

AddressBook::AddressBook(const QString& folderPath)
    : d(std::make_unique<AddressBookPrivate>(folderPath))
{ }

AddressBook::~AddressBook() = default;

AddressBook& AddressBook::shared()
{
    QMutexLocker locker(&g_sharedMutex);
    if (g_installed)
        return *g_installed;
    if (!g_default)
        g_default = new AddressBook(defaultFolder()); // lives as long as the process
    return *g_default;
}

void AddressBook::setShared(AddressBook* book)
{
    QMutexLocker locker(&g_sharedMutex);
    g_installed = book;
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
    QMutexLocker locker(&d->mutex);
    QList<Contact> result;
    if (const auto* entry = d->groups.find(groupUid)) {
        for (const QString& uid : entry->card.memberUids) {
            if (const auto* member = d->contacts.find(uid))
                result.append(member->card);
        }
    }
    return result;
}

QString AddressBook::addContact(const Contact& contact)
{
    QMutexLocker locker(&d->mutex);
    Contact added = contact;
    if (added.uid.isEmpty() || d->uidTaken(added.uid))
        added.uid = d->newUid();
    d->contacts.insert(added, d->claimFileName(added.uid), true);
    return added.uid;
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
    // A removed contact leaves every group it was in, as it would in any address book.
    d->groups.forEach([&](CardTable<ContactGroup>::Entry& group) {
        if (group.card.memberUids.removeAll(uid) > 0)
            group.dirty = true;
    });
    return true;
}

QString AddressBook::addGroup(const QString& name)
{
    QMutexLocker locker(&d->mutex);
    ContactGroup group;
    group.uid = d->newUid();
    group.name = name;
    d->groups.insert(group, d->claimFileName(group.uid), true);
    return group.uid;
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
    d->groups.remove(groupUid);
    return true;
}

bool AddressBook::addMember(const QString& groupUid, const QString& contactUid)
{
    QMutexLocker locker(&d->mutex);
    auto* entry = d->groups.find(groupUid);
    if (!entry || !d->contacts.find(contactUid))
        return false;
    if (!entry->card.memberUids.contains(contactUid)) {
        entry->card.memberUids.append(contactUid);
        entry->dirty = true;
    }
    return true;
}

bool AddressBook::removeMember(const QString& groupUid, const QString& contactUid)
{
    QMutexLocker locker(&d->mutex);
    auto* entry = d->groups.find(groupUid);
    if (!entry || entry->card.memberUids.removeAll(contactUid) == 0)
        return false;
    entry->dirty = true;
    return true;
}

bool AddressBook::save()
{
    QMutexLocker locker(&d->mutex);
    return d->available;
}
