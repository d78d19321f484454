/*
 * Resolves export column headings to value rules and fills a row of cells from one contact.
 * ColumnLayout keeps two heading maps built from constant tables, and find() serves both its own
 * value() and the constructor of ResolvedColumns. ResolvedColumns merges columns with equal rules,
 * groups address parts by label, and then, for each row, gather() fills one text view per distinct
 * rule. value() then maps a column to its rule's view.
 */
#include "export/ColumnLayout.h"

#include "addressbook/Contact.h"
#include "export/ContactLookups.h"

#include <algorithm>

ColumnLayout::ColumnLayout(std::initializer_list<std::span<const LayoutColumn>> tables)
{
    for (std::span<const LayoutColumn> table : tables) {
        for (const LayoutColumn& column : table) {
            const QString heading = column.heading.toString();
            // QHash::insert replaces, so when a heading appears in more than one table, the rule
            // of the last table wins; in m_folded this also holds for headings that differ only in
            // case.
            m_exact.insert(heading, column.rule);
            m_folded.insert(heading.toCaseFolded(), column.rule);
        }
    }
}

QStringList ColumnLayout::headings(std::span<const LayoutColumn> table)
{
    QStringList names;
    names.reserve(qsizetype(table.size()));
    for (const LayoutColumn& column : table)
        names.append(column.heading.toString());
    return names;
}

QString ColumnLayout::value(const Contact* contact, const QString& heading) const
{
    if (!contact)
        return QString();
    const ContactValueRule* rule = find(heading);
    return rule ? rule->valueFor(*contact) : QString();
}

const ContactValueRule* ColumnLayout::find(const QString& heading) const
{
    if (const auto it = m_exact.constFind(heading); it != m_exact.cend())
        return &*it;
    if (const auto it = m_folded.constFind(heading.toCaseFolded()); it != m_folded.cend())
        return &*it;
    return nullptr;
}

namespace {

bool sameRule(const ContactValueRule& a, const ContactValueRule& b)
{
    // QStringView equality compares the text, so rules from different tables merge when their
    // label and part read the same.
    return a.kind == b.kind && a.label == b.label && a.part == b.part;
}

} // namespace

ResolvedColumns::ResolvedColumns(const ColumnLayout& layout, const QStringList& headings)
{
    m_ruleOfColumn.reserve(headings.size());
    for (const QString& heading : headings) {
        const ContactValueRule* rule = layout.find(heading);
        // An unknown heading or an Empty rule stores no rule at all; value() then answers an empty
        // view for that column.
        if (!rule || rule->kind == ContactValueRule::Kind::Empty) {
            m_ruleOfColumn.append(-1);
            continue;
        }
        // Before an append, the distance to cend() is the index the new rule will get. For
        // example, two "Home" phone columns followed by a "Work" e-mail column give 0, 0, 1.
        const auto same = std::find_if(m_rules.cbegin(), m_rules.cend(),
            [rule](const ContactValueRule& r) { return sameRule(r, *rule); });
        m_ruleOfColumn.append(same - m_rules.cbegin());
        if (same == m_rules.cend())
            m_rules.append(*rule);
    }
    m_values.resize(m_rules.size());
    m_composed.resize(m_rules.size());
    for (const ContactValueRule& rule : std::as_const(m_rules)) {
        AddressPart part;
        if (rule.kind == ContactValueRule::Kind::AddressPart) {
            // Address labels are kept once each, so City and Zip of "Home" share label index 0 and
            // a single address look-up per row.
            part.label = m_addressLabels.indexOf(rule.label);
            if (part.label < 0) {
                part.label = m_addressLabels.size();
                m_addressLabels.append(rule.label);
            }
            // An unknown part code leaves field as nullptr, and gather() then gives that rule an
            // empty view.
            part.field = ContactLookups::addressPartField(rule.part);
        }
        m_addressParts.append(part);
    }
    m_addresses.resize(m_addressLabels.size());
}

void ResolvedColumns::gather(const Contact& contact)
{
    const PostalAddress** addresses = m_addresses.data();
    for (qsizetype l = 0; l < m_addressLabels.size(); ++l)
        addresses[l] = ContactLookups::addressForLabel(contact.addresses, m_addressLabels[l]);
    QStringView* values = m_values.data();
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        const AddressPart& part = m_addressParts[i];
        if (part.label >= 0) {
            const PostalAddress* address = addresses[part.label];
            // The view points into the contact's own address, which is why the contact must
            // outlive the row.
            values[i] = address && part.field ? QStringView(address->*part.field) : QStringView();
        } else if (const QString* text = m_rules[i].textIn(contact)) {
            values[i] = *text;
        } else {
            // Composed text is stored per rule, so its view stays valid until the next gather().
            m_composed[i] = m_rules[i].valueFor(contact);
            values[i] = m_composed[i];
        }
    }
}
