#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

/// One content line of a vCard, split into its parts. The value is still in vCard's escaped
/// form; keptLine() is the whole line as the card gave it (unfolded), which is what the store
/// writes back for a property it does not model.
struct VCardProperty
{
    struct Parameter
    {
        QString name; // upper case; a vCard 2.1 bare word ("HOME", "QUOTED-PRINTABLE") has its
                      // implied name, TYPE or ENCODING
        QStringList values; // unquoted, split at commas
    };

    QString group; // "item1" of "item1.TEL"
    QString name; // upper case
    QList<Parameter> parameters;
    QString value;
    // The line as read, unfolded: a view into the bytes the card was read from (or into the
    // card's own storage), valid as long as those are; `line` instead when the reader had to
    // rewrite it.
    QByteArrayView rawLine;
    QString line;

    QString keptLine() const { return line.isNull() ? QString::fromUtf8(rawLine) : line; }

    /// Every TYPE value, upper case.
    QStringList types() const;
    /// The values of the named parameter (upper case name), all occurrences together.
    QStringList parameter(QStringView parameterName) const;
};

/// A card split into content lines, without its BEGIN and END.
struct VCard
{
    QString version; // as the card's VERSION gives it; empty when it has none
    QList<VCardProperty> properties;
    QList<QByteArray> unfoldedLines; // what the rawLine of folded lines points into
};
