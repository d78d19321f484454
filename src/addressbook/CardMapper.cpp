/*
 * Converts between parsed vCards and the address book's Contact and ContactGroup records, in both
 * directions. fromVCard treats a card as a group when a KIND or X-ADDRESSBOOKSERVER-KIND property
 * says "group"; otherwise ContactCardReader takes each property it models into a field and keeps
 * every other line as written in extraLines. toVCard writes the modelled fields first, then the
 * kept lines unchanged, and passes the lines to VCardWriter. Labels travel as TYPE words from
 * small tables. A label with no table entry is written as an itemN group with an X-ABLabel line,
 * and ItemGroups picks group names that no kept line uses.
 */
#include "addressbook/CardMapper.h"

#include "addressbook/VCardEscaping.h"
#include "addressbook/VCardProperty.h"
#include "addressbook/VCardWriter.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace {

// A label and the TYPE words that stand for it; a value gets this label from the table only when
// its non-noise types are exactly this set.
struct LabelTypes
{
    QString label;
    QStringList types; // upper case, as written
};

using LabelTable = QList<LabelTypes>;

// Label lookup goes through this table in order and returns on the first exact type-set match.
const LabelTable& phoneLabels()
{
    static const LabelTable table {
        { QStringLiteral("Home"), { QStringLiteral("HOME") } },
        { QStringLiteral("Work"), { QStringLiteral("WORK") } },
        { QStringLiteral("Home Fax"), { QStringLiteral("HOME"), QStringLiteral("FAX") } },
        { QStringLiteral("Work Fax"), { QStringLiteral("WORK"), QStringLiteral("FAX") } },
        { QStringLiteral("Mobile"), { QStringLiteral("CELL") } },
        { QStringLiteral("Main"), { QStringLiteral("MAIN") } },
        { QStringLiteral("Pager"), { QStringLiteral("PAGER") } },
        { QStringLiteral("Other"), { QStringLiteral("OTHER") } },
    };
    return table;
}

const LabelTable& placeLabels()
{
    static const LabelTable table {
        { QStringLiteral("Home"), { QStringLiteral("HOME") } },
        { QStringLiteral("Work"), { QStringLiteral("WORK") } },
        { QStringLiteral("Other"), { QStringLiteral("OTHER") } },
    };
    return table;
}

// The labelled multi-values of a contact and the vCard property each one is written as.
struct MultiValueKind
{
    QString propertyName;
    // Pointer to the Contact list for this property, read and written as contact.*list.
    QList<LabeledValue> Contact::*list;
    // labelFromTypes compares the returned table's address with phoneLabels() to turn on its
    // phone-only fallbacks, so TEL has to point at phoneLabels itself.
    const LabelTable& (*labels)();
    QString leadingType; // EMAIL always says INTERNET first
};

const QList<MultiValueKind>& multiValueKinds()
{
    static const QList<MultiValueKind> kinds {
        { QStringLiteral("TEL"), &Contact::phones, &phoneLabels, QString() },
        { QStringLiteral("EMAIL"), &Contact::emails, &placeLabels, QStringLiteral("INTERNET") },
        { QStringLiteral("X-AIM"), &Contact::aim, &placeLabels, QString() },
        { QStringLiteral("X-JABBER"), &Contact::jabber, &placeLabels, QString() },
        { QStringLiteral("X-ICQ"), &Contact::icq, &placeLabels, QString() },
    };
    return kinds;
}

// The single-value properties of a contact and the field each one is read into and written
// from, in the order they are written.
struct SingleValueKind
{
    const char* propertyName;
    QString Contact::*field;
};

// toVCard writes these properties in this order, after N and ORG.
const QList<SingleValueKind>& singleValueKinds()
{
    static const QList<SingleValueKind> kinds {
        { "NICKNAME", &Contact::nickname },
        { "X-MAIDENNAME", &Contact::maidenName },
        { "TITLE", &Contact::jobTitle },
        { "BDAY", &Contact::birthday },
        { "NOTE", &Contact::note },
        { "URL", &Contact::homePage },
    };
    return kinds;
}

const QString Address = QStringLiteral("ADR");
const QString Label = QStringLiteral("X-ABLABEL");
const QString CountryCode = QStringLiteral("X-ABADR");
const QString GroupKind = QStringLiteral("X-ADDRESSBOOKSERVER-KIND");
const QString GroupMember = QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER");
// Prefix of group member values; one copy is taken off on read and added back on write.
const QString UuidUrn = QStringLiteral("urn:uuid:");

// Type words that say nothing about which label a value has.
bool isNoiseType(const QString& type)
{
    // These words are dropped before matching, so "TEL;TYPE=HOME,FAX,VOICE" matches Home Fax
    // through {HOME, FAX}.
    static const QSet<QString> noise { QStringLiteral("PREF"), QStringLiteral("VOICE"),
        QStringLiteral("INTERNET"), QStringLiteral("POSTAL"), QStringLiteral("PARCEL"), QStringLiteral("DOM"),
        QStringLiteral("INTL"), QStringLiteral("MSG"), QStringLiteral("TEXT"), QStringLiteral("X400") };
    return noise.contains(type);
}

// Apple writes its own labels as "_$!<Mobile>!$_"; the two fax labels are run together there.
QString unwrappedAppleLabel(const QString& label)
{
    // "_$!<Mobile>!$_" is 14 characters, so mid(4, 6) gives "Mobile"; a label without both markers
    // is returned as it is.
    if (!label.startsWith(QLatin1String("_$!<")) || !label.endsWith(QLatin1String(">!$_")))
        return label;
    const QString inner = label.mid(4, label.size() - 8);
    if (inner == u"HomeFAX")
        return QStringLiteral("Home Fax");
    if (inner == u"WorkFAX")
        return QStringLiteral("Work Fax");
    return inner;
}

QString labelFromTypes(const QStringList& rawTypes, const LabelTable& table)
{
    // Noise is dropped and duplicates are removed, so the size check below plus containment
    // amounts to set equality.
    QStringList types;
    for (const QString& type : rawTypes) {
        if (!isNoiseType(type) && !types.contains(type))
            types.append(type);
    }
    for (const LabelTypes& entry : table) {
        if (entry.types.size() == types.size()
            && std::all_of(entry.types.cbegin(), entry.types.cend(),
                [&](const QString& type) { return types.contains(type); }))
            return entry.label;
    }
    // Identity comparison of the table, not of its contents.
    const bool isPhone = &table == &phoneLabels();
    if (isPhone) {
        // Used only when no table entry matched exactly: {CELL, WORK} gives Mobile, and a bare
        // {FAX} gives Work Fax.
        if (types.contains(u"CELL") || types.contains(u"MOBILE") || types.contains(u"IPHONE"))
            return QStringLiteral("Mobile");
        // A fax number that says neither home nor work is most often an office's.
        if (types.contains(u"FAX"))
            return types.contains(u"HOME") ? QStringLiteral("Home Fax") : QStringLiteral("Work Fax");
        if (types.contains(u"PAGER"))
            return QStringLiteral("Pager");
        if (types.contains(u"MAIN"))
            return QStringLiteral("Main");
    }
    // Last fallbacks for both tables: {HOME, X-CUSTOM} gives Home, and types that say nothing
    // known give Other.
    if (types.contains(u"HOME"))
        return QStringLiteral("Home");
    if (types.contains(u"WORK"))
        return QStringLiteral("Work");
    return QStringLiteral("Other");
}

const LabelTypes* tableEntry(const QString& label, const LabelTable& table)
{
    for (const LabelTypes& entry : table) {
        if (entry.label == label)
            return &entry;
    }
    return nullptr;
}

bool isAsciiSpace(QChar c)
{
    // Space, plus tab through carriage return (tab, line feed, vertical tab, form feed, carriage
    // return).
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The "group.NAME" that starts a kept line, trimmed as the reader trims it: ASCII blanks
// only, so a vertical tab in front of "item1." hides no group from us that the reader sees.
QStringView groupAndNameOfLine(QStringView line)
{
    qsizetype end = 0;
    // The name part ends at the first ';' (parameters) or ':' (value).
    while (end < line.size() && line[end] != u';' && line[end] != u':')
        ++end;
    QStringView name = line.first(end);
    while (!name.isEmpty() && isAsciiSpace(name.front()))
        name = name.sliced(1);
    while (!name.isEmpty() && isAsciiSpace(name.back()))
        name.chop(1);
    return name;
}

QString propertyNameOfLine(QStringView line)
{
    QStringView name = groupAndNameOfLine(line);
    // The group is everything before the last dot, so "a.b.TEL" has group "a.b" and name TEL.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name = name.sliced(dot + 1);
    return name.toString().toUpper();
}

QString groupOfLine(QStringView line)
{
    const QStringView name = groupAndNameOfLine(line);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Lowercased, so group names compare without regard to case.
    return dot < 0 ? QString() : name.first(dot).toString().toLower();
}

// Only ungrouped lines count. A kept "FN:..." means the writer must not add a second FN.
bool keptLinesHold(const QStringList& lines, QStringView propertyName)
{
    for (const QString& line : lines) {
        if (groupOfLine(line).isEmpty() && propertyNameOfLine(line) == propertyName)
            return true;
    }
    return false;
}

// Hands out "itemN" group names that no kept line already uses, so a kept "item1.X-ABLabel"
// never attaches itself to a value we write.
class ItemGroups
{
public:
    // Every group that a kept line uses is reserved, whatever its property.
    explicit ItemGroups(const QStringList& keptLines)
    {
        for (const QString& line : keptLines) {
            const QString group = groupOfLine(line);
            if (!group.isEmpty())
                m_taken.insert(group);
        }
    }

    QString next()
    {
        QString name;
        do {
            // Counting starts at item1 and m_last is never reset, so one instance never hands out
            // the same name twice. With kept item1 and item2, the first call returns item3.
            name = QStringLiteral("item%1").arg(++m_last);
        } while (m_taken.contains(name));
        return name;
    }

private:
    QSet<QString> m_taken;
    int m_last = 0;
};

// Writes one labelled value: "TEL;TYPE=HOME,FAX:..." for a label of the table, else
// "itemN.TEL:..." followed by "itemN.X-ABLabel:<label>".
void appendLabelled(QStringList& lines, ItemGroups& groups, const QString& propertyName, const QString& label,
    const LabelTable& table, const QString& leadingType, const QString& value,
    const QString& countryCode = QString())
{
    const LabelTypes* entry = tableEntry(label, table);
    QStringList types;
    if (!leadingType.isEmpty())
        types.append(leadingType);
    if (entry)
        types += entry->types;
    // A group is needed when the label has no table entry (for its X-ABLabel line) or when there
    // is a country code. Label "Home" gives "TEL;TYPE=HOME:..."; label "Lake house" gives
    // "item1.TEL:..." followed by "item1.X-ABLabel:Lake house".
    const QString group = (!entry || !countryCode.isEmpty()) ? groups.next() : QString();
    QString line = group.isEmpty() ? propertyName : group + u'.' + propertyName;
    if (!types.isEmpty())
        line += QLatin1String(";TYPE=") + types.join(u',');
    lines.append(line + u':' + value);
    if (!entry)
        lines.append(group + QLatin1String(".X-ABLabel:") + VCardEscaping::escape(label));
    if (!countryCode.isEmpty())
        lines.append(group + QLatin1String(".X-ABADR:") + VCardEscaping::escape(countryCode));
}

struct GroupHelpers
{
    // Optional, so that a group with no X-ABLabel line can be told apart from one with an empty
    // label.
    std::optional<QString> label;
    QString countryCode;
};

bool isModelledMultiValue(const QString& name)
{
    if (name == Address)
        return true;
    for (const MultiValueKind& kind : multiValueKinds()) {
        if (kind.propertyName == name)
            return true;
    }
    return false;
}

QString firstNonEmpty(const QStringList& parts)
{
    for (const QString& part : parts) {
        if (!part.isEmpty())
            return part;
    }
    return QString();
}

// The itemN groups of a card: the X-ABLabel and X-ABADR lines of each, and the groups that
// hold a modelled value, whose X-ABLabel and X-ABADR lines belong to that value.
struct CardGroups
{
    QHash<QString, GroupHelpers> helpers;
    QSet<QString> valueGroups;

    // Helpers are recorded only from grouped lines, keyed by lowercased group.
    explicit CardGroups(const VCard& card)
    {
        for (const VCardProperty& property : card.properties) {
            if (property.group.isEmpty())
                continue;
            const QString group = property.group.toLower();
            if (property.name == Label)
                helpers[group].label = VCardEscaping::unescape(property.value);
            else if (property.name == CountryCode)
                helpers[group].countryCode = VCardEscaping::unescape(property.value);
            else if (isModelledMultiValue(property.name))
                valueGroups.insert(group);
        }
    }

    /// The helper lines of a value's group (lower case); none for a value without a group.
    GroupHelpers of(const QString& group) const
    {
        // An unknown group yields default helpers: no label and no country code.
        return group.isEmpty() ? GroupHelpers() : helpers.value(group);
    }
};

// A labelled value's label: its group's X-ABLabel line, else what its types say.
QString labelOf(const VCardProperty& property, const GroupHelpers& helpers, const LabelTable& table)
{
    // An X-ABLabel in the value's group wins over anything its TYPE parameters say.
    return helpers.label ? unwrappedAppleLabel(*helpers.label) : labelFromTypes(property.types(), table);
}

PostalAddress addressFrom(const VCardProperty& property, const GroupHelpers& helpers)
{
    // ADR components in order: post office box, extended address, street, city, region, postal
    // code, country. Missing trailing parts become empty through value().
    const QStringList parts = VCardEscaping::splitStructured(property.value);
    PostalAddress address;
    address.postOfficeBox = parts.value(0);
    address.extendedAddress = parts.value(1);
    address.street = parts.value(2);
    address.city = parts.value(3);
    address.state = parts.value(4);
    address.zip = parts.value(5);
    address.country = parts.value(6);
    address.label = labelOf(property, helpers, placeLabels());
    address.countryCode = helpers.countryCode;
    return address;
}

// Reads a contact card property by property. A property the contact models is taken into
// its field; every other line is kept as it stands, to be written back unchanged.
class ContactCardReader
{
public:
    explicit ContactCardReader(const VCard& card)
        : m_card(card)
        , m_groups(card)
        , m_version4(card.version.startsWith(u'4'))
    { }

    Contact read(const QString& fallbackUid)
    {
        for (const VCardProperty& property : m_card.properties) {
            // Only the first ungrouped FN is held back here. Later ones fall through to take(),
            // which returns false for FN, so they are kept.
            if (property.name == u"FN" && property.group.isEmpty() && !m_haveFormattedName) {
                // Decided once the names are known.
                m_formattedName = VCardEscaping::unescape(property.value);
                m_haveFormattedName = true;
            } else if (!take(property, property.group.toLower())) {
                m_keptLines.append(property.keptLine());
            }
        }
        // The fallback is used only when no UID line had a non-empty value.
        if (m_contact.uid.isEmpty())
            m_contact.uid = fallbackUid;
        keepFormattedNameThatSaysMore();
        m_contact.extraLines = m_keptLines;
        return m_contact;
    }

private:
    // Takes the property into the contact; false when the contact does not model it (or
    // already holds the one that counts).
    bool take(const VCardProperty& property, const QString& group)
    {
        const QString& name = property.name;
        if (name == u"UID")
            return takeUid(property);
        if (name == u"N")
            return takeName(property);
        if (name == u"ORG")
            return takeOrganisation(property);
        if (name == Address) {
            m_contact.addresses.append(addressFrom(property, m_groups.of(group)));
            return true;
        }
        // Helper lines are consumed only when their group holds a modelled value, because toVCard
        // writes them again. Helpers of other groups stay with the kept lines.
        if (name == Label || name == CountryCode)
            return m_groups.valueGroups.contains(group);
        for (const MultiValueKind& kind : multiValueKinds()) {
            if (kind.propertyName != name)
                continue;
            QString value = VCardEscaping::unescape(property.value);
            // A vCard 4 TEL may be a "tel:" URI. The prefix is dropped here, and toVCard writes
            // the bare number.
            if (m_version4 && name == u"TEL" && value.startsWith(QLatin1String("tel:")))
                value = value.mid(4);
            (m_contact.*kind.list).append({ labelOf(property, m_groups.of(group), kind.labels()), value });
            return true;
        }
        for (const SingleValueKind& kind : singleValueKinds()) {
            if (name == QLatin1String(kind.propertyName))
                return takeSingle(m_contact.*kind.field, property);
        }
        return false;
    }

    bool takeUid(const VCardProperty& property)
    {
        if (m_haveUid)
            return false;
        m_contact.uid = VCardEscaping::unescape(property.value);
        // An empty UID is not taken: its line is kept and a later non-empty UID can still be
        // taken.
        m_haveUid = !m_contact.uid.isEmpty();
        return m_haveUid;
    }

    bool takeName(const VCardProperty& property)
    {
        if (m_haveName)
            return false;
        // N components in order: family, given, additional, prefix, suffix.
        const QStringList parts = VCardEscaping::splitStructured(property.value);
        m_contact.lastName = parts.value(0);
        m_contact.firstName = parts.value(1);
        m_contact.middleName = parts.value(2);
        m_contact.title = parts.value(3);
        m_contact.nameSuffix = parts.value(4);
        m_haveName = true;
        return true;
    }

    bool takeOrganisation(const VCardProperty& property)
    {
        if (m_haveOrg)
            return false;
        const QStringList parts = VCardEscaping::splitStructured(property.value);
        // An ORG whose components are all empty is not modelled, so its line is kept and a later
        // ORG can be taken.
        if (firstNonEmpty(parts).isEmpty())
            return false;
        m_contact.companyName = parts.value(0);
        m_contact.department = parts.value(1);
        // Every component after the department goes to furtherUnits, in order.
        m_contact.furtherUnits = parts.mid(2);
        m_haveOrg = true;
        return true;
    }

    // The first non-empty value of a single-value property counts; later ones are kept.
    static bool takeSingle(QString& field, const VCardProperty& property)
    {
        if (!field.isEmpty())
            return false;
        const QString value = VCardEscaping::unescape(property.value);
        if (value.isEmpty())
            return false;
        field = value;
        return true;
    }

    // FN follows from the names when we write the card; one that says more than they do
    // ("Dr. Ann Lee, PhD") is kept as it is, and so is the first of several, which a kept
    // second one would otherwise replace.
    void keepFormattedNameThatSaysMore()
    {
        // Returns when there was no FN, or when FN equals the name derived from the fields and no
        // second FN was kept. For first name Ann and last name Lee, "FN:Ann Lee" is dropped and
        // regenerated, while "FN:Dr. Ann Lee, PhD" is kept. Prepending puts the first FN ahead of
        // any later one kept, and toVCard then writes no derived FN.
        if (!m_haveFormattedName
            || (m_formattedName == CardMapper::formattedName(m_contact)
                && !keptLinesHold(m_keptLines, u"FN")))
            return;
        for (const VCardProperty& property : m_card.properties) {
            if (property.name == u"FN" && property.group.isEmpty()) {
                m_keptLines.prepend(property.keptLine());
                break;
            }
        }
    }

    const VCard& m_card;
    const CardGroups m_groups;
    const bool m_version4;
    Contact m_contact;
    QStringList m_keptLines;
    QString m_formattedName;
    bool m_haveFormattedName = false;
    bool m_haveUid = false;
    bool m_haveName = false;
    bool m_haveOrg = false;
};

ContactGroup groupFromCard(const VCard& card, const QString& fallbackUid)
{
    ContactGroup group;
    bool haveUid = false, haveName = false;
    QString nameFromN;
    bool haveN = false; // only the first N: the one we write comes first
    for (const VCardProperty& property : card.properties) {
        const QString& name = property.name;
        const QString value = VCardEscaping::unescape(property.value);
        bool consumed = false;
        // The first non-empty UID counts; other UID lines are kept.
        if (name == u"UID" && !haveUid && !value.isEmpty()) {
            group.uid = value;
            haveUid = consumed = true;
        } else if (name == u"FN" && property.group.isEmpty() && !haveName) {
            group.name = value;
            haveName = consumed = true;
        } else if (name == u"N" && !haveN && property.group.isEmpty()) {
            nameFromN = VCardEscaping::splitStructured(property.value).value(0);
            haveN = true;
            consumed = true;
        } else if ((name == GroupKind || name == u"KIND")
            && value.compare(u"group", Qt::CaseInsensitive) == 0) {
            consumed = true;
        } else if ((name == GroupMember || name == u"MEMBER")
            && value.startsWith(UuidUrn, Qt::CaseInsensitive)) {
            group.memberUids.append(value.mid(UuidUrn.size()));
            consumed = true;
        }
        if (!consumed)
            group.extraLines.append(property.keptLine());
    }
    if (!haveName)
        group.name = nameFromN;
    if (group.uid.isEmpty())
        group.uid = fallbackUid;
    return group;
}

bool isGroupCard(const VCard& card)
{
    for (const VCardProperty& property : card.properties) {
        // The value is trimmed before comparing, so "KIND: group " also marks a group card.
        if ((property.name == GroupKind || property.name == u"KIND")
            && property.value.trimmed().compare(u"group", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

CardMapper::Card CardMapper::fromVCard(const VCard& card, const QString& fallbackUid)
{
    // Group cards and contact cards are read by different code and return different record types
    // inside Card.
    if (isGroupCard(card))
        return groupFromCard(card, fallbackUid);
    return ContactCardReader(card).read(fallbackUid);
}

QString CardMapper::formattedName(const Contact& contact)
{
    QStringList names;
    // Non-empty name parts are joined with spaces in this order: "Dr.", "Ann", "", "Lee", "PhD"
    // gives "Dr. Ann Lee PhD". With no name parts at all, the company name is used.
    for (const QString* part :
        { &contact.title, &contact.firstName, &contact.middleName, &contact.lastName, &contact.nameSuffix }) {
        if (!part->isEmpty())
            names.append(*part);
    }
    return names.isEmpty() ? contact.companyName : names.join(u' ');
}

QByteArray CardMapper::toVCard(const Contact& contact)
{
    using E = VCardEscaping;
    QStringList lines;
    ItemGroups groups(contact.extraLines);

    // A derived FN is written only when no ungrouped FN is among the kept lines.
    if (!keptLinesHold(contact.extraLines, u"FN"))
        lines.append(QLatin1String("FN:") + E::escape(formattedName(contact)));
    // N is written even when every component is empty.
    lines.append(QLatin1String("N:")
        + E::joinStructured(
            { contact.lastName, contact.firstName, contact.middleName, contact.title, contact.nameSuffix }));
    // The department is included as an empty placeholder when further units follow. Company
    // "Acme", empty department and units ["Labs"] give the components Acme, "", Labs.
    if (!contact.companyName.isEmpty() || !contact.department.isEmpty() || !contact.furtherUnits.isEmpty()) {
        QStringList org { contact.companyName };
        if (!contact.department.isEmpty() || !contact.furtherUnits.isEmpty())
            org.append(contact.department);
        org += contact.furtherUnits;
        lines.append(QLatin1String("ORG:") + E::joinStructured(org));
    }
    for (const SingleValueKind& kind : singleValueKinds()) {
        const QString& value = contact.*kind.field;
        if (!value.isEmpty())
            lines.append(QLatin1String(kind.propertyName) + u':' + E::escape(value));
    }
    // Multi-values follow the single values, kind by kind in multiValueKinds order. All kinds
    // share one ItemGroups, so group names stay unique across the card.
    for (const MultiValueKind& kind : multiValueKinds()) {
        for (const LabeledValue& value : contact.*kind.list) {
            appendLabelled(lines, groups, kind.propertyName, value.label, kind.labels(), kind.leadingType,
                E::escape(value.value));
        }
    }
    // Addresses come last among the modelled values. A country code forces an itemN group so that
    // its X-ABADR line can be attached.
    for (const PostalAddress& address : contact.addresses) {
        appendLabelled(lines, groups, Address, address.label, placeLabels(), QString(),
            E::joinStructured({ address.postOfficeBox, address.extendedAddress, address.street, address.city,
                address.state, address.zip, address.country }),
            address.countryCode);
    }
    // UID follows the modelled fields, and the kept lines come last, unchanged and in their stored
    // order.
    lines.append(QLatin1String("UID:") + E::escape(contact.uid));
    lines += contact.extraLines;
    return VCardWriter::write(lines);
}

QByteArray CardMapper::toVCard(const ContactGroup& group)
{
    using E = VCardEscaping;
    QStringList lines;
    // A group card takes both FN and the family component of N from the group name.
    lines.append(QLatin1String("FN:") + E::escape(group.name));
    lines.append(
        QLatin1String("N:") + E::joinStructured({ group.name, QString(), QString(), QString(), QString() }));
    lines.append(GroupKind + QLatin1String(":group"));
    // Always with the prefix, even for a UID that is a URN itself ("urn:uuid:…" of a vCard 4
    // card): the reader takes exactly one prefix off.
    for (const QString& member : group.memberUids)
        lines.append(GroupMember + u':' + E::escape(UuidUrn + member));
    lines.append(QLatin1String("UID:") + E::escape(group.uid));
    lines += group.extraLines;
    return VCardWriter::write(lines);
}
