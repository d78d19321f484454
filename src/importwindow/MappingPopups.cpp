#include "MappingPopups.h"

#include "import/QuABImporter.h"
#include "importwindow/ControlRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace {

using Code = ContactDetailWriter::FieldCode;

constexpr int kMaxPopupListWidth = 640;

const QString kNoAtWarning
    = QStringLiteral("The field contains no '@' character. You may import the data, though.");
const QString kEmptyTypeWarning
    = QStringLiteral("An empty description might break the import. Please change.");

template <class T> T* resolve(const ControlRegistry& controls, const char* name, int index)
{
    auto* control = qobject_cast<T*>(controls.find(QString::fromLatin1(name), index));
    Q_ASSERT_X(control, "MappingPopups", name);
    return control;
}

QString currentText(const QComboBox* popup)
{
    return popup ? popup->currentText() : QString();
}

} // namespace

MappingPopups::MappingPopups(const ControlRegistry& controls, const QPixmap& warningIcon)
    : m_warningIcon(warningIcon)
{
    constexpr int single = ControlRegistry::NoIndex;
    const auto add = [&](const char* name, int index, Code code, LabelFrom from, const char* typePopup) {
        m_popups.append({ resolve<QComboBox>(controls, name, index), code, index == single ? 0 : index, from,
            typePopup ? resolve<QComboBox>(controls, typePopup, index) : nullptr });
    };
    add("FirstNameDetail", single, Code::FirstName, LabelFrom::None, nullptr);
    add("LastNameDetail", single, Code::LastName, LabelFrom::None, nullptr);
    add("MiddleNameDetail", single, Code::MiddleName, LabelFrom::None, nullptr);
    add("NicknameDetail", single, Code::Nickname, LabelFrom::None, nullptr);
    add("TitleDetail", single, Code::Title, LabelFrom::None, nullptr);
    add("MaidenDetail", single, Code::MaidenName, LabelFrom::None, nullptr);
    add("CompanyDetail", single, Code::CompanyName, LabelFrom::None, nullptr);
    add("CompanyDepartmentDetail", single, Code::Department, LabelFrom::None, nullptr);
    add("CompanyJobTitleDetail", single, Code::JobTitle, LabelFrom::None, nullptr);
    add("HomepageDetail", single, Code::Homepage, LabelFrom::None, nullptr);
    for (int i = 0; i < 4; ++i)
        add("PhoneDetail", i, Code::PhoneNumbers, LabelFrom::PhoneType, "PhoneDetailType");
    for (int i = 0; i < 2; ++i)
        add("EmailDetail", i, Code::EmailAddresses, LabelFrom::FieldType, "EmailDetailType");
    // One type pop-up serves the three chat columns.
    const struct
    {
        const char* name;
        Code code;
    } chats[] = { { "ChatDetail", Code::JabberScreenNames }, { "ICQDetail", Code::ICQNumbers },
        { "AIMDetail", Code::AIMScreenNames } };
    for (const auto& chat : chats) {
        for (int i = 0; i < 2; ++i)
            add(chat.name, i, chat.code, LabelFrom::FieldType, "ChatDetailType");
    }
    for (int block = 0; block < 4; ++block) {
        add("AddressStreetDetail", block, Code::StreetAddress, LabelFrom::FieldType, "AddressDetailType");
        add("AddressZIPDetail", block, Code::Zip, LabelFrom::FieldType, "AddressDetailType");
        add("AddressCityDetail", block, Code::City, LabelFrom::FieldType, "AddressDetailType");
        add("AddressCountryDetail", block, Code::Country, LabelFrom::FieldType, "AddressDetailType");
        add("AddressStateDetail", block, Code::State, LabelFrom::FieldType, "AddressDetailType");
    }
    add("NoticesDetail", single, Code::Note, LabelFrom::None, nullptr);

    for (const char* types :
        { "PhoneDetailType", "EmailDetailType", "ChatDetailType", "AddressDetailType" }) {
        for (QWidget* type : controls.members(QString::fromLatin1(types)))
            m_typePopups.append(qobject_cast<QComboBox*>(type));
    }

    const struct
    {
        const char* icon;
        int count;
        QList<const char*> details;
        const char* typePopup;
    } warnings[] = {
        { "PhoneTypeErrorIcon", 4, { "PhoneDetail" }, "PhoneDetailType" },
        { "EmailTypeErrorIcon", 2, { "EmailDetail" }, "EmailDetailType" },
        // One type pop-up serves the three chat columns, but only the first one is checked.
        { "ChatTypeErrorIcon", 2, { "ChatDetail" }, "ChatDetailType" },
        { "AddressTypeErrorIcon", 4,
            { "AddressCityDetail", "AddressCountryDetail", "AddressStateDetail", "AddressStreetDetail",
                "AddressZIPDetail" },
            "AddressDetailType" },
    };
    for (const auto& w : warnings) {
        for (int i = 0; i < w.count; ++i) {
            TypeWarning warning { resolve<QLabel>(controls, w.icon, i), {},
                resolve<QComboBox>(controls, w.typePopup, i) };
            for (const char* detail : w.details)
                warning.details.append(resolve<QComboBox>(controls, detail, i));
            m_typeWarnings.append(warning);
        }
    }

    for (int row = 0; row < 2; ++row) {
        m_emailPopups.append(resolve<QComboBox>(controls, "EmailDetail", row));
        m_emailIcons.append(resolve<QLabel>(controls, "EmailErrorIcom", row));
    }
}

bool MappingPopups::isEmailPopup(const QComboBox* popup, int* row) const
{
    const qsizetype at = m_emailPopups.indexOf(popup);
    if (at < 0)
        return false;
    *row = int(at);
    return true;
}

void MappingPopups::refill(const QStringList& lines, bool keepColumns, int listWidth)
{
    for (const Popup& m : m_popups) {
        QComboBox* popup = m.popup;
        const int chosen = keepColumns ? columnOf(popup) : -1;
        const QSignalBlocker blocker(popup);
        popup->clear();
        popup->addItem(QString());
        // Each row carries its column, so no column number is ever read back from the text.
        for (int column = 0; column < lines.size(); ++column)
            popup->addItem(lines.at(column), column);
        popup->setCurrentIndex(chosen >= 0 && chosen < lines.size() ? chosen + 1 : 0);
        popup->view()->setMinimumWidth(std::min(listWidth, kMaxPopupListWidth));
    }
}

void MappingPopups::send(QuABImporter& engine) const
{
    engine.BeginNewIn2OutMapping();
    for (const Popup& m : m_popups) {
        QString label = QStringLiteral("-");
        if (m.labelFrom == LabelFrom::PhoneType)
            label = phoneLabelFor(currentText(m.typePopup));
        else if (m.labelFrom == LabelFrom::FieldType)
            label = fieldLabelFor(currentText(m.typePopup));
        engine.SetIn2OutMapping(columnOf(m.popup), m.fieldCode, m.slot, label);
    }
    updateTypeWarnings();
}

void MappingPopups::updateTypeWarnings() const
{
    for (const TypeWarning& w : m_typeWarnings) {
        const bool mapped = std::any_of(w.details.cbegin(), w.details.cend(),
            [](const QComboBox* detail) { return !currentText(detail).isEmpty(); });
        if (mapped && currentText(w.typePopup).isEmpty())
            showWarning(w.icon, kEmptyTypeWarning);
        else
            w.icon->hide();
    }
}

void MappingPopups::updateEmailWarning(int row) const
{
    const QString text = currentText(m_emailPopups.at(row));
    QLabel* icon = m_emailIcons.at(row);
    if (!text.isEmpty() && !text.contains(QLatin1Char('@'))) {
        showWarning(icon, kNoAtWarning);
    } else {
        icon->hide();
        icon->setToolTip(QString());
    }
}

void MappingPopups::showWarning(QLabel* icon, const QString& helpTag) const
{
    icon->setPixmap(m_warningIcon);
    icon->setToolTip(helpTag);
    icon->show();
}

int MappingPopups::columnOf(const QComboBox* popup)
{
    if (!popup || popup->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int column = popup->currentData().toInt(&ok);
    return ok ? column : -1;
}

QString MappingPopups::phoneLabelFor(const QString& text)
{
    static const QStringList labels { "Home", "Home Fax", "Main", "Mobile", "Pager", "Work", "Work Fax" };
    for (const QString& label : labels) {
        if (text.compare(label, Qt::CaseInsensitive) == 0)
            return label;
    }
    return QStringLiteral("Other");
}

QString MappingPopups::fieldLabelFor(const QString& text)
{
    for (const char* label : { "Home", "Work" }) {
        if (text.compare(QLatin1String(label), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(label);
    }
    return QStringLiteral("Other");
}
