/*
 * Ties the import window's mapping pop-ups to the engine's field mapping. The constructor reads
 * the bound controls once and records, in send order, each pop-up's field code, slot, label source
 * and type pop-up, along with the type-warning groups and the e-mail rows. refill loads the sample
 * lines into every pop-up, storing each line's column as item data. send reads those columns and
 * labels back and hands them to the engine, then refreshes the type warnings. updateEmailWarning
 * checks one e-mail row for a missing "@".
 */
#include "MappingPopups.h"

#include "import/QuABImporter.h"
#include "importwindow/ImportWindowControls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace {

using Code = ContactDetailWriter::FieldCode;

// Caps the drop-down list width that refill sets: a listWidth of 900 becomes 640.
constexpr int MaxPopupListWidth = 640;

const QString NoAtWarning
    = QStringLiteral("The field contains no '@' character. You may import the data, though.");
const QString EmptyTypeWarning
    = QStringLiteral("An empty description might break the import. Please change.");

// A null pop-up reads as empty text, so a missing type pop-up counts as unset.
QString currentText(const QComboBox* popup)
{
    return popup ? popup->currentText() : QString();
}

} // namespace

MappingPopups::MappingPopups(const ImportWindowControls& ui, const QPixmap& warningIcon)
    : m_warningIcon(warningIcon)
{
    // Each call appends to m_popups, so the call order below is the order in which send passes the
    // mapping to the engine.
    const auto add = [this](QComboBox* popup, Code code, int slot, LabelFrom from, QComboBox* typePopup) {
        m_popups.append({ popup, code, slot, from, typePopup });
    };
    add(ui.FirstNameDetail, Code::FirstName, 0, LabelFrom::None, nullptr);
    add(ui.LastNameDetail, Code::LastName, 0, LabelFrom::None, nullptr);
    add(ui.MiddleNameDetail, Code::MiddleName, 0, LabelFrom::None, nullptr);
    add(ui.NicknameDetail, Code::Nickname, 0, LabelFrom::None, nullptr);
    add(ui.TitleDetail, Code::Title, 0, LabelFrom::None, nullptr);
    add(ui.MaidenDetail, Code::MaidenName, 0, LabelFrom::None, nullptr);
    add(ui.CompanyDetail, Code::CompanyName, 0, LabelFrom::None, nullptr);
    add(ui.CompanyDepartmentDetail, Code::Department, 0, LabelFrom::None, nullptr);
    add(ui.CompanyJobTitleDetail, Code::JobTitle, 0, LabelFrom::None, nullptr);
    add(ui.HomepageDetail, Code::Homepage, 0, LabelFrom::None, nullptr);
    for (int i = 0; i < 4; ++i)
        add(ui.PhoneDetail[i], Code::PhoneNumbers, i, LabelFrom::PhoneType, ui.PhoneDetailType[i]);
    for (int i = 0; i < 2; ++i)
        add(ui.EmailDetail[i], Code::EmailAddresses, i, LabelFrom::FieldType, ui.EmailDetailType[i]);
    // One type pop-up serves the three chat columns.
    for (const auto& [chats, code] :
        { std::pair { &ImportWindowControls::ChatDetail, Code::JabberScreenNames },
            std::pair { &ImportWindowControls::ICQDetail, Code::ICQNumbers },
            std::pair { &ImportWindowControls::AIMDetail, Code::AIMScreenNames } }) {
        for (int i = 0; i < 2; ++i)
            add((ui.*chats)[i], code, i, LabelFrom::FieldType, ui.ChatDetailType[i]);
    }
    // The five address parts of one block share its slot and its type pop-up.
    for (int block = 0; block < 4; ++block) {
        QComboBox* type = ui.AddressDetailType[block];
        add(ui.AddressStreetDetail[block], Code::StreetAddress, block, LabelFrom::FieldType, type);
        add(ui.AddressZIPDetail[block], Code::Zip, block, LabelFrom::FieldType, type);
        add(ui.AddressCityDetail[block], Code::City, block, LabelFrom::FieldType, type);
        add(ui.AddressCountryDetail[block], Code::Country, block, LabelFrom::FieldType, type);
        add(ui.AddressStateDetail[block], Code::State, block, LabelFrom::FieldType, type);
    }
    add(ui.NoticesDetail, Code::Note, 0, LabelFrom::None, nullptr);

    // Twelve type pop-ups: four phone, then two e-mail, two chat and four address.
    m_typePopups << QList<QComboBox*>(ui.PhoneDetailType.begin(), ui.PhoneDetailType.end())
                 << QList<QComboBox*>(ui.EmailDetailType.begin(), ui.EmailDetailType.end())
                 << QList<QComboBox*>(ui.ChatDetailType.begin(), ui.ChatDetailType.end())
                 << QList<QComboBox*>(ui.AddressDetailType.begin(), ui.AddressDetailType.end());

    for (int i = 0; i < 4; ++i)
        m_typeWarnings.append({ ui.PhoneTypeErrorIcon[i], { ui.PhoneDetail[i] }, ui.PhoneDetailType[i] });
    for (int i = 0; i < 2; ++i)
        m_typeWarnings.append({ ui.EmailTypeErrorIcon[i], { ui.EmailDetail[i] }, ui.EmailDetailType[i] });
    // One type pop-up serves the three chat columns, but only the first one is checked.
    for (int i = 0; i < 2; ++i)
        m_typeWarnings.append({ ui.ChatTypeErrorIcon[i], { ui.ChatDetail[i] }, ui.ChatDetailType[i] });
    // An address block warns if any of its five parts is mapped while the type is empty.
    for (int i = 0; i < 4; ++i) {
        m_typeWarnings.append({ ui.AddressTypeErrorIcon[i],
            { ui.AddressCityDetail[i], ui.AddressCountryDetail[i], ui.AddressStateDetail[i],
                ui.AddressStreetDetail[i], ui.AddressZIPDetail[i] },
            ui.AddressDetailType[i] });
    }

    // Parallel lists: the pop-up and the icon at the same index belong to the same e-mail row.
    for (int row = 0; row < 2; ++row) {
        m_emailPopups.append(ui.EmailDetail[row]);
        m_emailIcons.append(ui.EmailErrorIcom[row]);
    }
}

// Leaves row untouched when the pop-up is not an e-mail pop-up; row must not be null.
bool MappingPopups::isEmailPopup(const QComboBox* popup, int* row) const
{
    const qsizetype at = m_emailPopups.indexOf(popup);
    if (at < 0)
        return false;
    *row = int(at);
    return true;
}

// Each pop-up gets an empty item first, then one item per line whose data is the line's index.
void MappingPopups::refill(const QStringList& lines, bool keepColumns, int listWidth)
{
    for (const Popup& m : m_popups) {
        QComboBox* popup = m.popup;
        // The current column is read before clear() drops it.
        const int chosen = keepColumns ? columnOf(popup) : -1;
        // Blocks the pop-up's signals during the refill, so window handlers do not react to each
        // intermediate index change.
        const QSignalBlocker blocker(popup);
        popup->clear();
        popup->addItem(QString());
        // Each row carries its column, so no column number is ever read back from the text.
        for (int column = 0; column < lines.size(); ++column)
            popup->addItem(lines.at(column), column);
        // Item 0 is the empty row, so column c lives at index c+1. Example: kept column 3 with
        // five lines selects index 4; with only three lines it falls back to 0.
        popup->setCurrentIndex(chosen >= 0 && chosen < lines.size() ? chosen + 1 : 0);
        popup->view()->setMinimumWidth(std::min(listWidth, MaxPopupListWidth));
    }
}

// Pop-ups with no label source send "-". A -1 column goes to the engine for an unset pop-up.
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

// A row counts as mapped by its shown text, so a column whose sample line is empty does not
// trigger the warning. A hidden icon keeps its last tooltip.
void MappingPopups::updateTypeWarnings() const
{
    for (const TypeWarning& w : m_typeWarnings) {
        const bool mapped = std::any_of(w.details.cbegin(), w.details.cend(),
            [](const QComboBox* detail) { return !currentText(detail).isEmpty(); });
        if (mapped && currentText(w.typePopup).isEmpty())
            showWarning(w.icon, EmptyTypeWarning);
        else
            w.icon->hide();
    }
}

// An empty selection shows no warning; the tooltip is cleared on hiding.
void MappingPopups::updateEmailWarning(int row) const
{
    const QString text = currentText(m_emailPopups.at(row));
    QLabel* icon = m_emailIcons.at(row);
    if (!text.isEmpty() && !text.contains(QLatin1Char('@'))) {
        showWarning(icon, NoAtWarning);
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

// The empty row carries no data, so toInt fails and the result is -1.
int MappingPopups::columnOf(const QComboBox* popup)
{
    if (!popup || popup->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int column = popup->currentData().toInt(&ok);
    return ok ? column : -1;
}

// Matches case-insensitively and returns the list's spelling, e.g. "mobile" gives "Mobile".
// Anything else, including empty text, gives "Other".
QString MappingPopups::phoneLabelFor(const QString& text)
{
    static const QStringList labels { "Home", "Home Fax", "Main", "Mobile", "Pager", "Work", "Work Fax" };
    for (const QString& label : labels) {
        if (text.compare(label, Qt::CaseInsensitive) == 0)
            return label;
    }
    return QStringLiteral("Other");
}

// Only "Home" and "Work" are recognised, in any case; every other text, including "Other" and
// empty text, gives "Other".
QString MappingPopups::fieldLabelFor(const QString& text)
{
    for (const char* label : { "Home", "Work" }) {
        if (text.compare(QLatin1String(label), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(label);
    }
    return QStringLiteral("Other");
}
