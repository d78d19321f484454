#pragma once

#include "export/ContactValueRule.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <span>

/// One column of an export layout: its heading and the rule that fills it.
struct LayoutColumn
{
    QStringView heading;
    ContactValueRule rule;
};

/// Finds a layout's value rule by column heading, without regard to case, and applies it.
/// Built once per layout from its constant column tables; read-only afterwards, so any
/// number of exports on any threads may share it.
class ColumnLayout
{
public:
    /// Answers the headings of every table given; a layout may answer more headings than it
    /// writes (the GMX layout answers its German and its English headings).
    ColumnLayout(std::initializer_list<std::span<const LayoutColumn>> tables);

    /// The headings of a table, in order: an exporter's column list.
    static QStringList headings(std::span<const LayoutColumn> table);

    /// The text of the column \a heading for \a contact; empty text for no contact or a
    /// heading the layout does not know.
    QString value(const Contact* contact, const QString& heading) const;

    /// The rule of the column \a heading; nullptr for a heading the layout does not know.
    const ContactValueRule* find(const QString& heading) const;

private:
    // Exports ask with the very headings of the column list, so an exact match is tried
    // before the case-folded one; that keeps a case-folding copy off the per-cell path.
    QHash<QString, ContactValueRule> m_exact;
    QHash<QString, ContactValueRule> m_folded;
};

/// A column list resolved against its layout once per export. gather() computes a contact's
/// text once for each distinct rule, so that columns sharing a rule (the three home phone
/// columns of a layout, say) read the contact once per row. One per thread of an export: it
/// keeps the values of the last contact gathered, which read the contact itself where they
/// can, so the contact must outlive its row.
class ResolvedColumns
{
public:
    ResolvedColumns(const ColumnLayout& layout, const QStringList& headings);

    void gather(const Contact& contact);
    /// The text of a column for the contact last gathered.
    QStringView value(qsizetype column) const
    {
        const qsizetype rule = m_ruleOfColumn.value(column, -1);
        return rule < 0 ? QStringView() : m_values[rule];
    }

private:
    // A postal address part: its address is looked up once per row for all parts of a label.
    struct AddressPart
    {
        qsizetype label = -1; // in m_addressLabels; -1 for a rule of another kind
        QString PostalAddress::*field = nullptr;
    };

    QList<ContactValueRule> m_rules; // each distinct rule once
    QList<AddressPart> m_addressParts; // by rule
    QList<QStringView> m_addressLabels;
    QList<const PostalAddress*> m_addresses; // by label, for the contact last gathered
    QList<qsizetype> m_ruleOfColumn; // -1: a column that stays empty
    QList<QStringView> m_values; // by rule: into the contact or into m_composed
    QList<QString> m_composed; // by rule, for the rules that compose their text
};
