/*
 * Gathers the import window's controls into one record, which ImportWindow keeps as myUi, so its
 * event code reaches each control by member rather than through control(name, index). The members
 * fall under the headings Data Source, Fields I, Fields II and Import. Each pointer starts as
 * nullptr, and so does each member of each array, so a control that the layout table does not
 * supply stays null.
 */
#pragma once

#include <array>

// Forward declarations are enough here because the record stores only pointers to these widget
// types, never the widgets themselves.
class FileDropButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// The import window's controls that its code touches, bound from its layout table
/// (ImportWindowLayout) as the window is built; the names are the layout's. A control array
/// is a std::array indexed as the layout numbers its members.
struct ImportWindowControls
{
    // Data Source
    QComboBox* TextEncodingPopupMenu = nullptr;
    FileDropButton* BevelButton1 = nullptr;
    QLineEdit* FilePathField = nullptr;
    QComboBox* SeparatorPopupMenu = nullptr;
    QComboBox* EnclosingPopupMenu = nullptr;
    QCheckBox* WhiteSpaceCheckBox = nullptr;
    QCheckBox* SkipHeadingsCheckBox = nullptr;
    FileDropButton* BevelButton3 = nullptr;
    FileDropButton* BevelButton2 = nullptr;
    QLineEdit* MailScanFolderPathField = nullptr;
    QCheckBox* ScanFromCheckBox = nullptr;
    QCheckBox* ScanToCheckBox = nullptr;
    QCheckBox* ScanCCCheckBox = nullptr;
    QCheckBox* ScanOtherCheckBox = nullptr;
    FileDropButton* PreviewBevelButton = nullptr;
    QLabel* FileLineNumber = nullptr;

    // Fields I
    QComboBox* TitleDetail = nullptr;
    QComboBox* FirstNameDetail = nullptr;
    QComboBox* MiddleNameDetail = nullptr;
    QComboBox* LastNameDetail = nullptr;
    QComboBox* NicknameDetail = nullptr;
    QComboBox* MaidenDetail = nullptr;
    QComboBox* CompanyDetail = nullptr;
    QComboBox* CompanyDepartmentDetail = nullptr;
    QComboBox* CompanyJobTitleDetail = nullptr;
    QComboBox* HomepageDetail = nullptr;
    QComboBox* NoticesDetail = nullptr;
    // The empty braces value-initialize all four members to nullptr, and every std::array below
    // does the same, so an index the layout never binds reads as null rather than as garbage.
    std::array<QComboBox*, 4> PhoneDetail {};
    std::array<QComboBox*, 4> PhoneDetailType {};
    std::array<QLabel*, 4> PhoneTypeErrorIcon {};
    std::array<QLabel*, 2> EmailErrorIcom {};
    std::array<QComboBox*, 2> EmailDetail {};
    std::array<QComboBox*, 2> EmailDetailType {};
    std::array<QLabel*, 2> EmailTypeErrorIcon {};
    std::array<QComboBox*, 2> ChatDetail {};
    std::array<QComboBox*, 2> ICQDetail {};
    std::array<QComboBox*, 2> AIMDetail {};
    std::array<QComboBox*, 2> ChatDetailType {};
    std::array<QLabel*, 2> ChatTypeErrorIcon {};

    // Fields II
    std::array<QComboBox*, 4> AddressStreetDetail {};
    // All seven address arrays have four members, so an index from 0 to 3 is valid in each of
    // them.
    std::array<QComboBox*, 4> AddressZIPDetail {};
    std::array<QComboBox*, 4> AddressCityDetail {};
    std::array<QComboBox*, 4> AddressCountryDetail {};
    std::array<QComboBox*, 4> AddressStateDetail {};
    std::array<QLabel*, 4> AddressTypeErrorIcon {};
    std::array<QComboBox*, 4> AddressDetailType {};

    // Import
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    std::array<QRadioButton*, 2> GroupCreateRadio {};
    QComboBox* ExistingGroupComboBox = nullptr;
    QLineEdit* NewGroupNameField = nullptr;
    QCheckBox* SkipDuplicatesCheckBox = nullptr;
    std::array<QRadioButton*, 2> SkipDuplicatesEmailMatchOption {};
    FileDropButton* PreviewButton2 = nullptr;
    QPushButton* RunImportButton = nullptr;
};
