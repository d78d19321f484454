#include "addressbook/CardMapper.h"

#include "addressbook/VCardEscaping.h"
#include "addressbook/VCardProperty.h"
#include "addressbook/VCardWriter.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace {

struct LabelTypes
{
    QString label;
    QStringList types; // upper case, as written
};

using LabelTable = QList<LabelTypes>;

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
    QList<LabeledValue> Contact::*list;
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

const QString kAddress = QStringLiteral("ADR");
const QString kLabel = QStringLiteral("X-ABLABEL");
const QString kCountryCode = QStringLiteral("X-ABADR");
const QString kGroupKind = QStringLiteral("X-ADDRESSBOOKSERVER-KIND");
const QString kGroupMember = QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER");
const QString kUuidUrn = QStringLiteral("urn:uuid:");

// Type words that say nothing about which label a value has.
bool isNoiseType(const QString& type)
{
    static const QSet<QString> noise { QStringLiteral("PREF"), QStringLiteral("VOICE"),
        QStringLiteral("INTERNET"), QStringLiteral("POSTAL"), QStringLiteral("PARCEL"), QStringLiteral("DOM"),
        QStringLiteral("INTL"), QStringLiteral("MSG"), QStringLiteral("TEXT"), QStringLiteral("X400") };
    return noise.contains(type);
}

// Apple writes its own labels as "_$!<Mobile>!$_"; the two fax labels are run together there.
QString unwrappedAppleLabel(const QString& label)
{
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
    const bool isPhone = &table == &phoneLabels();
    if (isPhone) {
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
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The "group.NAME" that starts a kept line, trimmed as the reader trims it: ASCII blanks
// only, so a vertical tab in front of "item1." hides no group from us that the reader sees.
QStringView groupAndNameOfLine(QStringView line)
{
    qsizetype end = 0;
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
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name = name.sliced(dot + 1);
    return name.toString().toUpper();
}

QString groupOfLine(QStringView line)
{
    const QStringView name = groupAndNameOfLine(line);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.first(dot).toString().toLower();
}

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
    std::optional<QString> label;
    QString countryCode;
};

bool isModelledMultiValue(const QString& name)
{
    if (name == kAddress)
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

Contact contactFromCard(const VCard& card, const QString& fallbackUid)
{
    // The itemN groups that hold a modelled value: their X-ABLabel and X-ABADR lines belong
    // to that value.
    QHash<QString, GroupHelpers> helpers;
    QSet<QString> valueGroups;
    for (const VCardProperty& property : card.properties) {
        if (property.group.isEmpty())
            continue;
        const QString group = property.group.toLower();
        if (property.name == kLabel)
            helpers[group].label = VCardEscaping::unescape(property.value);
        else if (property.name == kCountryCode)
            helpers[group].countryCode = VCardEscaping::unescape(property.value);
        else if (isModelledMultiValue(property.name))
            valueGroups.insert(group);
    }

    Contact contact;
    bool haveUid = false, haveName = false, haveOrg = false;
    QString formattedName;
    bool haveFormattedName = false;
    QStringList keptLines;
    const bool version4 = card.version.startsWith(u'4');

    auto takeSingle = [](QString& field, const VCardProperty& property) {
        if (!field.isEmpty())
            return false;
        const QString value = VCardEscaping::unescape(property.value);
        if (value.isEmpty())
            return false;
        field = value;
        return true;
    };

    struct Single
    {
        QString name;
        QString Contact::*field;
    };
    static const QList<Single> singles {
        { QStringLiteral("NICKNAME"), &Contact::nickname },
        { QStringLiteral("X-MAIDENNAME"), &Contact::maidenName },
        { QStringLiteral("TITLE"), &Contact::jobTitle },
        { QStringLiteral("BDAY"), &Contact::birthday },
        { QStringLiteral("NOTE"), &Contact::note },
        { QStringLiteral("URL"), &Contact::homePage },
    };

    for (const VCardProperty& property : card.properties) {
        const QString& name = property.name;
        const QString group = property.group.toLower();
        bool consumed = false;
        if (name == u"UID" && !haveUid) {
            contact.uid = VCardEscaping::unescape(property.value);
            haveUid = consumed = !contact.uid.isEmpty();
        } else if (name == u"N" && !haveName) {
            const QStringList parts = VCardEscaping::splitStructured(property.value);
            contact.lastName = parts.value(0);
            contact.firstName = parts.value(1);
            contact.middleName = parts.value(2);
            contact.title = parts.value(3);
            contact.nameSuffix = parts.value(4);
            haveName = consumed = true;
        } else if (name == u"FN" && group.isEmpty() && !haveFormattedName) {
            formattedName = VCardEscaping::unescape(property.value);
            haveFormattedName = true;
            continue; // decided once the names are known
        } else if (name == u"ORG" && !haveOrg) {
            const QStringList parts = VCardEscaping::splitStructured(property.value);
            if (!firstNonEmpty(parts).isEmpty()) {
                contact.companyName = parts.value(0);
                contact.department = parts.value(1);
                contact.furtherUnits = parts.mid(2);
                haveOrg = consumed = true;
            }
        } else if (name == kAddress) {
            const QStringList parts = VCardEscaping::splitStructured(property.value);
            PostalAddress address;
            address.postOfficeBox = parts.value(0);
            address.extendedAddress = parts.value(1);
            address.street = parts.value(2);
            address.city = parts.value(3);
            address.state = parts.value(4);
            address.zip = parts.value(5);
            address.country = parts.value(6);
            const GroupHelpers groupHelpers = group.isEmpty() ? GroupHelpers() : helpers.value(group);
            address.label = groupHelpers.label ? unwrappedAppleLabel(*groupHelpers.label)
                                               : labelFromTypes(property.types(), placeLabels());
            address.countryCode = groupHelpers.countryCode;
            contact.addresses.append(address);
            consumed = true;
        } else if ((name == kLabel || name == kCountryCode) && valueGroups.contains(group)) {
            consumed = true;
        } else {
            for (const MultiValueKind& kind : multiValueKinds()) {
                if (kind.propertyName != name)
                    continue;
                QString value = VCardEscaping::unescape(property.value);
                if (version4 && name == u"TEL" && value.startsWith(QLatin1String("tel:")))
                    value = value.mid(4);
                const GroupHelpers groupHelpers = group.isEmpty() ? GroupHelpers() : helpers.value(group);
                const QString label = groupHelpers.label ? unwrappedAppleLabel(*groupHelpers.label)
                                                         : labelFromTypes(property.types(), kind.labels());
                (contact.*kind.list).append({ label, value });
                consumed = true;
                break;
            }
            if (!consumed) {
                for (const Single& single : singles) {
                    if (single.name == name) {
                        consumed = takeSingle(contact.*single.field, property);
                        break;
                    }
                }
            }
        }
        if (!consumed)
            keptLines.append(property.keptLine());
    }

    if (contact.uid.isEmpty())
        contact.uid = fallbackUid;
    // FN follows from the names when we write the card; one that says more than they do
    // ("Dr. Ann Lee, PhD") is kept as it is, and so is the first of several, which a kept
    // second one would otherwise replace.
    if (haveFormattedName
        && (formattedName != CardMapper::formattedName(contact) || keptLinesHold(keptLines, u"FN"))) {
        for (const VCardProperty& property : card.properties) {
            if (property.name == u"FN" && property.group.isEmpty()) {
                keptLines.prepend(property.keptLine());
                break;
            }
        }
    }
    contact.extraLines = keptLines;
    return contact;
}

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
        } else if ((name == kGroupKind || name == u"KIND")
            && value.compare(u"group", Qt::CaseInsensitive) == 0) {
            consumed = true;
        } else if ((name == kGroupMember || name == u"MEMBER")
            && value.startsWith(kUuidUrn, Qt::CaseInsensitive)) {
            group.memberUids.append(value.mid(kUuidUrn.size()));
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
        if ((property.name == kGroupKind || property.name == u"KIND")
            && property.value.trimmed().compare(u"group", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

CardMapper::Card CardMapper::fromVCard(const VCard& card, const QString& fallbackUid)
{
    if (isGroupCard(card))
        return groupFromCard(card, fallbackUid);
    return contactFromCard(card, fallbackUid);
}

QString CardMapper::formattedName(const Contact& contact)
{
    QStringList names;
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

    if (!keptLinesHold(contact.extraLines, u"FN"))
        lines.append(QLatin1String("FN:") + E::escape(formattedName(contact)));
    lines.append(QLatin1String("N:")
        + E::joinStructured(
            { contact.lastName, contact.firstName, contact.middleName, contact.title, contact.nameSuffix }));
    if (!contact.companyName.isEmpty() || !contact.department.isEmpty() || !contact.furtherUnits.isEmpty()) {
        QStringList org { contact.companyName };
        if (!contact.department.isEmpty() || !contact.furtherUnits.isEmpty())
            org.append(contact.department);
        org += contact.furtherUnits;
        lines.append(QLatin1String("ORG:") + E::joinStructured(org));
    }
    struct Single
    {
        const char* name;
        const QString& value;
    };
    for (const Single& single :
        { Single { "NICKNAME", contact.nickname }, Single { "X-MAIDENNAME", contact.maidenName },
            Single { "TITLE", contact.jobTitle }, Single { "BDAY", contact.birthday },
            Single { "NOTE", contact.note }, Single { "URL", contact.homePage } }) {
        if (!single.value.isEmpty())
            lines.append(QLatin1String(single.name) + u':' + E::escape(single.value));
    }
    for (const MultiValueKind& kind : multiValueKinds()) {
        for (const LabeledValue& value : contact.*kind.list) {
            appendLabelled(lines, groups, kind.propertyName, value.label, kind.labels(), kind.leadingType,
                E::escape(value.value));
        }
    }
    for (const PostalAddress& address : contact.addresses) {
        appendLabelled(lines, groups, kAddress, address.label, placeLabels(), QString(),
            E::joinStructured({ address.postOfficeBox, address.extendedAddress, address.street, address.city,
                address.state, address.zip, address.country }),
            address.countryCode);
    }
    lines.append(QLatin1String("UID:") + E::escape(contact.uid));
    lines += contact.extraLines;
    return VCardWriter::write(lines);
}

QByteArray CardMapper::toVCard(const ContactGroup& group)
{
    using E = VCardEscaping;
    QStringList lines;
    lines.append(QLatin1String("FN:") + E::escape(group.name));
    lines.append(
        QLatin1String("N:") + E::joinStructured({ group.name, QString(), QString(), QString(), QString() }));
    lines.append(kGroupKind + QLatin1String(":group"));
    // Always with the prefix, even for a UID that is a URN itself ("urn:uuid:…" of a vCard 4
    // card): the reader takes exactly one prefix off.
    for (const QString& member : group.memberUids)
        lines.append(kGroupMember + u':' + E::escape(kUuidUrn + member));
    lines.append(QLatin1String("UID:") + E::escape(group.uid));
    lines += group.extraLines;
    return VCardWriter::write(lines);
}
