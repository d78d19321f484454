#include "export/ColumnLayout.h"

#include "addressbook/Contact.h"

ColumnLayout::ColumnLayout(std::initializer_list<std::span<const LayoutColumn>> tables)
{
    for (std::span<const LayoutColumn> table : tables) {
        for (const LayoutColumn& column : table) {
            const QString heading = column.heading.toString();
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
