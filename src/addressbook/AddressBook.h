#pragma once

#include "Contact.h"
#include "ContactGroup.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AddressBookPrivate;
class QObject;
class SharedStore;

/// The user's address book: a vdir, one vCard file per contact or group, at
/// $XDG_DATA_HOME/contaflux/addressbook/ for the process' shared store.
///
/// Thread-safe: one mutex inside; every reader gets copies. Changes live in memory until
/// save(), which writes only the changed cards (each atomically) and deletes removed ones.
class AddressBook
{
public:
    /// A card file that could not be read; it is left untouched on disk.
    struct LoadProblem
    {
        QString fileName;
        QString reason;
    };

    /// Opens (reads) the folder. A missing folder is fine: it is created at the first save.
    /// A path that is not a usable folder makes the store unavailable.
    explicit AddressBook(const QString& folderPath);
    ~AddressBook();
    AddressBook(const AddressBook&) = delete;
    AddressBook& operator=(const AddressBook&) = delete;

    /// The process' store. Tests may install another with setShared. While
    /// openSharedInBackground() reads it, waits for that reading; when none has begun, reads it
    /// on the calling thread. Neither may happen on the GUI thread, which asks whenSharedOpen()
    /// instead: a call there before the store is open stops a debug build with an assertion.
    static AddressBook& shared();
    /// Installs a store as the shared one (tests); nullptr returns to the default. Not owned.
    static void setShared(AddressBook* book);
    /// Starts reading the process' store on a thread of its own, unless that has begun: a
    /// large folder takes seconds, and no window should wait for it.
    /// When the system refuses that thread, the store is unavailable and says why.
    static void openSharedInBackground();
    /// Stops a reading of the process' store that is under way and waits for its thread; for
    /// the end of the program, whose exit takes away what the reading works with. A store that
    /// is open stays open; a later use starts a stopped reading anew.
    static void stopSharedOpening();
    /// Whether shared() returns at once.
    static bool isSharedOpen();
    /// For the GUI thread: calls \a then on it once shared() returns at once, starting the
    /// reading when none has begun; calls it right away when the store is open already.
    /// Nothing is called when \a context is destroyed first.
    static void whenSharedOpen(QObject* context, std::function<void()> then);
    /// Lets a test hold the store as if it were still being read: isSharedOpen() is false,
    /// and whenSharedOpen() keeps what it is given until the hold ends.
    static void holdSharedForTests(bool held);
    /// The folder of the default store: $XDG_DATA_HOME/contaflux/addressbook.
    static QString defaultFolder();

    /// False when the folder can neither be created nor read ("failed to connect").
    bool isAvailable() const;
    QString errorString() const;
    QString folderPath() const;
    QList<LoadProblem> loadProblems() const;

    QList<Contact> contacts() const;
    /// Asked now and then during a long copy, on the copying thread: true ends the copy.
    using StopCheck = std::function<bool()>;
    /// As contacts(), for a job that may be stopped: the copy asks \a stop before its first
    /// card and again every few hundred cards, and gives nothing once it says true. At most
    /// \a limit contacts; -1: all.
    std::optional<QList<Contact>> contacts(const StopCheck& stop, qsizetype limit = -1) const;
    std::optional<Contact> contact(const QString& uid) const;
    int contactCount() const;

    QList<ContactGroup> groups() const;
    std::optional<ContactGroup> group(const QString& uid) const;
    /// The contacts a group lists, in its order; members that are not contacts of the book
    /// (other groups, or cards missing from the folder) are left out.
    QList<Contact> members(const QString& groupUid) const;
    /// As members(), asking \a stop as contacts(stop, limit) does.
    std::optional<QList<Contact>> members(
        const QString& groupUid, const StopCheck& stop, qsizetype limit = -1) const;

    /// Adds the contact; gives it a new UID when it has none. Returns the UID.
    QString addContact(const Contact& contact);
    QString addContact(Contact&& contact);
    /// Replaces the contact with the same UID; false when there is none.
    bool updateContact(const Contact& contact);
    bool removeContact(const QString& uid);

    /// Creates an empty group with a new UID. Returns the UID.
    QString addGroup(const QString& name);
    /// Adds a copy of the group under a new UID, with its members and its other lines as they
    /// are: members that are no contacts of the book (nested groups, cards of other
    /// programs) stay members. Returns the new UID.
    QString addGroup(const ContactGroup& group);
    struct GroupRecreation
    {
        QString oldUid; // the group that was removed
        QString newUid; // the group that took its place
        qsizetype oldMemberCount = 0;
    };
    /// In one step, as no other change can come between: adds a copy of the group under a new
    /// UID, with its members last to first and then \a newMemberUids, and removes the group.
    /// A group that an earlier call re-created is followed to the group that took its place,
    /// so two callers that chose the same group both end up in one. Nothing when there is no
    /// such group.
    std::optional<GroupRecreation> recreateGroup(const QString& groupUid, const QStringList& newMemberUids);
    /// Takes back the changes to these cards that no save has written, so that the book is as
    /// its folder holds it: a card that has no file yet leaves the book, and a removed card
    /// whose file is still there comes back (without the group memberships a removed contact
    /// lost). Returns how many contacts left the book.
    int discardUnsaved(const QStringList& uids);

    /// How many of the group's members are contacts of the book; 0 for an unknown group.
    int contactMemberCount(const QString& groupUid) const;
    bool setGroupName(const QString& groupUid, const QString& name);
    bool removeGroup(const QString& groupUid);
    bool addMember(const QString& groupUid, const QString& contactUid);
    bool removeMember(const QString& groupUid, const QString& contactUid);

    /// Called while save() writes, on the saving thread: cards written so far, of how many.
    using SaveProgress = std::function<void(qint64 written, qint64 total)>;

    /// Writes the changes. On failure returns false and errorString() says why.
    bool save(const SaveProgress& progress = {});

private:
    friend class SharedStore;
    // A store of the folder that is not read yet: SharedStore reads it on its thread with open().
    struct Unread
    {
    };
    AddressBook(Unread, const QString& folderPath);
    /// Reads the folder unless \a stop turns true meanwhile. Whatever goes wrong, running out of
    /// memory included, leaves the store empty and unavailable with the reason.
    void open(const std::atomic<bool>& stop);
    void setUnavailable(const QString& reason);
    /// Deletes the temporary files that killed saves left in the folder, a few at a time, never
    /// while a save runs; until \a stop turns true.
    void removeLeftovers(const std::atomic<bool>& stop);

    std::unique_ptr<AddressBookPrivate> d;
};
