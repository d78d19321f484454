/*
 * Keeps sets of name keys and case-folded e-mail keys taken from existing contacts and added
 * contacts, and answers whether a contact matches them. The constructor decides which sets are
 * filled at all.
 */
#include "DuplicateChecker.h"

DuplicateChecker::DuplicateChecker(int skipDup)
    : m_keepsNames(skipDup == MatchNames)
    , m_keepsEmailAddresses(skipDup == MatchEmailAddresses)
{ }

QString DuplicateChecker::nameKey(const Contact& contact)
{
    return contact.firstName + u'/' + contact.lastName;
}

QString DuplicateChecker::emailKey(const QString& address)
{
    return address.toCaseFolded();
}

void DuplicateChecker::CacheExistingABRecords(const QList<Contact>& contacts)
{
    cachedNames.clear();
    cachedEmailAdresses.clear();
    // Only a set that the mode keeps is reserved and filled. The other stays empty.
    if (m_keepsNames)
        cachedNames.reserve(contacts.size());
    if (m_keepsEmailAddresses)
        cachedEmailAdresses.reserve(contacts.size());
    for (const Contact& contact : contacts)
        remember(contact);
}

void DuplicateChecker::remember(const Contact& contact)
{
    if (m_keepsNames)
        cachedNames.insert(nameKey(contact));
    if (m_keepsEmailAddresses) {
        for (const LabeledValue& email : contact.emails)
            cachedEmailAdresses.insert(emailKey(email.value));
    }
}

bool DuplicateChecker::IsDuplicateRecord(const Contact* contact, int skipDup) const
{
    if (!contact)
        return false;
    switch (skipDup) {
    case MatchNames:
        // If the mode asked for here is not the one the checker keeps, its set is empty and the
        // answer is false.
        return cachedNames.contains(nameKey(*contact));
    case MatchEmailAddresses:
        // One shared address is enough: a contact with three e-mails is a duplicate if any one of
        // them is cached.
        for (const LabeledValue& email : contact->emails) {
            if (cachedEmailAdresses.contains(emailKey(email.value)))
                return true;
        }
        return false;
    default:
        return false;
    }
}
