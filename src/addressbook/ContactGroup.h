#pragma once

#include <QString>
#include <QStringList>

/// A group of the address book: a name, a unique ID and its members' UIDs in order.
struct ContactGroup
{
    QString uid;
    QString name;
    QStringList memberUids;
    QStringList extraLines; // unmodelled content lines, kept word for word

    /// The number of members the group lists.
    int memberCount() const { return int(memberUids.size()); }

    bool operator==(const ContactGroup&) const = default;
};
