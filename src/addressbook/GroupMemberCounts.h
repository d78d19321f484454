#pragma once

#include "ContactGroup.h"

#include <QHash>
#include <QString>
#include <QStringList>

/// How many of each group's members are contacts, kept up to date as cards and memberships
/// come and go, so that a window can show the counts of a group of many thousand members at
/// once. A member listed twice counts twice, as the group's list names it twice.
///
/// Not thread-safe: the store calls it under its own lock.
class GroupMemberCounts
{
public:
    /// \a isContact tells whether a UID belongs to a contact of the book.
    template <typename IsContact> void addGroup(const ContactGroup& group, IsContact isContact)
    {
        int count = 0;
        for (const QString& member : group.memberUids) {
            m_listedBy[member].append(group.uid);
            if (isContact(member))
                ++count;
        }
        m_counts.insert(group.uid, count);
    }
    void removeGroup(const ContactGroup& group);

    /// The group now lists the member \a times more (or, negative, fewer) times.
    void changeListing(const QString& groupUid, const QString& member, int times, bool isContact);
    /// A contact of that UID came into, or left, the book.
    void contactAdded(const QString& uid) { countContact(uid, 1); }
    void contactRemoved(const QString& uid) { countContact(uid, -1); }

    /// 0 for an unknown group.
    int count(const QString& groupUid) const { return m_counts.value(groupUid); }

private:
    void countContact(const QString& uid, int change);

    QHash<QString, int> m_counts; // by group UID
    QHash<QString, QStringList> m_listedBy; // member UID: the groups that list it, once a listing
};
