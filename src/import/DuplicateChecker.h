#pragma once

#include "addressbook/Contact.h"

#include <QList>
#include <QSet>
#include <QString>

/// Recognises a new contact that duplicates one of the address book by e-mail address or by
/// first and last name. The caches are filled from the address book when an import starts,
/// and every contact the import adds joins them, so a record that repeats an earlier record
/// of the same import is a duplicate too.
class DuplicateChecker
{
public:
    /// The SkipDup import setting.
    enum Mode { Off = 0, MatchEmailAddresses = 1, MatchNames = 2 };

    /// A checker that keeps the keys of both modes.
    DuplicateChecker() = default;
    /// A checker for one SkipDup setting: it keeps only the keys that setting compares, none
    /// for Off or a setting out of range, and answers only for that setting.
    explicit DuplicateChecker(int skipDup);

    /// Whether the checker keeps any keys, so that it can find a duplicate at all.
    bool isChecking() const { return m_keepsNames || m_keepsEmailAddresses; }

    /// First name + "/" + last name, exactly as held ("Ann/", "/Smith", "/").
    static QString nameKey(const Contact& contact);
    /// An e-mail address as compared: without regard to case, blanks kept.
    static QString emailKey(const QString& address);

    /// Replaces both caches with the keys of the given contacts.
    void CacheExistingABRecords(const QList<Contact>& contacts);
    /// Adds the keys of a contact that the import added.
    void remember(const Contact& contact);
    /// True when the contact counts as a duplicate under the mode; never for a null
    /// contact or a mode other than 1 and 2.
    bool IsDuplicateRecord(const Contact* contact, int skipDup) const;

private:
    QSet<QString> cachedEmailAdresses;
    QSet<QString> cachedNames;
    bool m_keepsNames = true;
    bool m_keepsEmailAddresses = true;
};
