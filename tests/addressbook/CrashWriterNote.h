#pragma once

#include "addressbook/Contact.h"

// What the crash writer puts into its cards, so that the test can tell a whole card of
// some generation from anything else.

inline QString crashWriterUid(int index)
{
    return QStringLiteral("c%1").arg(index, 4, 10, QLatin1Char('0'));
}

inline QString crashWriterNote(int generation, int index)
{
    // Long enough that every card takes several blocks and many folded lines.
    return QStringLiteral("generation %1 of %2\n").arg(generation).arg(index)
        + QStringLiteral("%1 ").arg(generation).repeated(600);
}

/// The generation a card of the crash writer was written in; 0 for any other contact.
inline int crashWriterGeneration(const Contact& contact)
{
    if (!contact.note.startsWith(QLatin1String("generation ")))
        return 0;
    return contact.note.section(u' ', 1, 1).toInt();
}
