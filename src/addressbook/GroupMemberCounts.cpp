/*
 * Keeps each group's count of contact members in step with m_listedBy, a reverse index from member
 * UID to the groups that list it, one entry per listing.
 */
#include "GroupMemberCounts.h"

void GroupMemberCounts::removeGroup(const ContactGroup& group)
{
    // Listings go with isContact false, since the group's count is erased next.
    for (const QString& member : group.memberUids)
        changeListing(group.uid, member, -1, false);
    m_counts.remove(group.uid);
}

void GroupMemberCounts::changeListing(
    const QString& groupUid, const QString& member, int times, bool isContact)
{
    if (times > 0) {
        QStringList& groups = m_listedBy[member];
        for (int i = 0; i < times; ++i)
            groups.append(groupUid);
    } else {
        const auto it = m_listedBy.find(member);
        if (it == m_listedBy.end())
            return;
        for (int i = 0; i < -times; ++i)
            it->removeOne(groupUid);
        // Erasing the emptied list keeps only listed members.
        if (it->isEmpty())
            m_listedBy.erase(it);
    }
    if (isContact) {
        if (const auto count = m_counts.find(groupUid); count != m_counts.end())
            *count += times;
    }
}

void GroupMemberCounts::countContact(const QString& uid, int change)
{
    const auto it = m_listedBy.constFind(uid);
    if (it == m_listedBy.cend())
        return;
    // A group listing the contact twice appears twice, so its count moves twice.
    for (const QString& groupUid : *it) {
        if (const auto count = m_counts.find(groupUid); count != m_counts.end())
            *count += change;
    }
}
