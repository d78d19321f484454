#include "ImportWindowLayout.h"

#include "importwindow/ControlRegistry.h"

#include <algorithm>

namespace ImportWindowLayout {

namespace {

constexpr int kIntro = 1;
constexpr int kDataSource = 2;
constexpr int kFieldsI = 3;
constexpr int kFieldsII = 4;
constexpr int kImport = 5;

const QStringList& phoneLabels()
{
    static const QStringList labels { "Home", "Home Fax", "Main", "Mobile", "Pager", "Work", "Work Fax",
        "Other" };
    return labels;
}

const QStringList& workHomeOther()
{
    static const QStringList labels { "Work", "Home", "Other" };
    return labels;
}

QString introText()
{
    return QStringLiteral(
        "You are about to import external data into your Mac OS X address book.\n\n"
        "To handle this task, 'Contaflux' needs to learn, several aspects of your data source.\n\n"
        "Currently, 'Contaflux' imports from text files or MySQL databases.\n\n"
        "First of all, choose your data source and - optionally - define a 'Text Encoding'. The encoding "
        "is the internal format of textual data. If you are unsure, try UTF-8, since this is quite common. \n"
        "For MS Windows files, you might wish to try one of the ISO-* formats.\n\n"
        "In case of a text file, define how fields in your file are separated and how fields map to "
        "addressbook records.\n\n"
        "To review the data read from your data source, use the 'Preview' feature. Note, the checkboxes in "
        "each row. Uncheck them to skip certain rows of your input data.\n\n"
        "Finally, click the 'Import into AB' button: 'Contaflux' reads your data source, creates new records "
        "and saves them in your address book.");
}

QString speedText()
{
    return QStringLiteral(
        "Contaflux's processing speed correlates somehow to your system's CPU and disk speeds. \n\n"
        "Moreover, it is related to the OS X release in use. In general Mac OS X Tiger is much faster, since "
        "Tiger includes a new internal architeture of the address book application.\n\n"
        "On an iMac 1.7 GHz Core Duo using Mac OS X 10.4.8, we verified these values:\n\n"
        "Loading 500 records from a text file roughly takes 1 second. Loading 17,000 records from a local "
        "MySQL server takes 2 seconds.\n\n"
        "Importing 500 records into your address book takes 1 second.\n\n"
        "Scanning 900 emails regarding the 'To:' address takes 3 seconds.\n\n\n");
}

Control single(int no, Kind kind, const char* name, int tab, QRect rect, const QString& text = {},
    int flags = 0, const QString& help = {})
{
    return Control { no, kind, QString::fromLatin1(name), ControlRegistry::NoIndex, tab, rect, text, help,
        flags, {}, -1 };
}

Control popup(int no, const char* name, int tab, QRect rect, const QString& help = {})
{
    return single(no, Kind::PopupMenu, name, tab, rect, {}, 0, help);
}

Control member(int no, Kind kind, const char* name, int index, int tab, QRect rect, const QString& help = {},
    int flags = 0, const QStringList& rows = {}, int selected = -1, const QString& text = {})
{
    return Control { no, kind, QString::fromLatin1(name), index, tab, rect, text, help, flags, rows,
        selected };
}

void addIntro(QList<Control>& c)
{
    c << single(2, Kind::StaticText, "StaticText3", kIntro, { 48, 50, 587, 20 }, "Introduction", Bold)
      << single(3, Kind::StaticText, "StaticText4", kIntro, { 48, 82, 587, 280 }, introText(), MultiLine)
      << single(141, Kind::StaticText, "StaticText43", kIntro, { 48, 374, 587, 20 }, "Speed", Bold)
      << single(140, Kind::StaticText, "StaticText42", kIntro, { 48, 406, 595, 218 }, speedText(), MultiLine);
}

void addDataSource(QList<Control>& c)
{
    Control separator = popup(
        29, "SeparatorPopupMenu", kDataSource, { 189, 171, 135, 20 }, "Defines the way values are separated");
    separator.rows = QStringList { "TAB    [Tabulator]", ",         [Comma]" };
    separator.selectedRow = 1;
    Control enclosing = popup(30, "EnclosingPopupMenu", kDataSource, { 495, 171, 135, 20 },
        "Selects the character, which encloses values");
    enclosing.rows
        = QStringList { "Not Enclosed", "\"...\"    [Double Quotes]", "'...'     [Single Quotes]" };
    enclosing.selectedRow = 0;

    c << single(6, Kind::StaticText, "StaticText2", kDataSource, { 336, 51, 105, 20 }, "Text Encoding")
      << popup(7, "TextEncodingPopupMenu", kDataSource, { 453, 51, 182, 20 })
      << single(26, Kind::Separator, "Separator2", kDataSource, { 48, 83, 587, 4 })
      << single(5, Kind::BevelButton, "BevelButton1", kDataSource, { 514, 105, 116, 22 }, "Choose File...")
      << single(25, Kind::StaticText, "StaticText11", kDataSource, { 48, 106, 128, 21 }, "Import from file",
             Bold)
      << single(4, Kind::EditField, "FilePathField", kDataSource, { 48, 138, 582, 21 }, {}, ReadOnly)
      << single(27, Kind::StaticText, "StaticText16", kDataSource, { 48, 171, 123, 22 }, "Field Separator")
      << separator
      << single(28, Kind::StaticText, "StaticText9", kDataSource, { 354, 171, 123, 20 }, "Values enclosed by")
      << enclosing
      << single(136, Kind::StaticText, "StaticText41", kDataSource, { 48, 201, 123, 22 }, "Options")
      << single(32, Kind::CheckBox, "WhiteSpaceCheckBox", kDataSource, { 189, 203, 122, 20 }, "Trim Data", 0,
             "If cheked, removes leading or trailing whitespace")
      << single(49, Kind::CheckBox, "SkipHeadingsCheckBox", kDataSource, { 189, 235, 229, 20 },
             "First line is heading", 0, "If checked, treads first line as heading")
      << single(135, Kind::Separator, "Separator5", kDataSource, { 48, 269, 587, 4 })
      << single(126, Kind::StaticText, "StaticText37", kDataSource, { 50, 293, 274, 20 },
             "Import from database", Bold)
      << single(134, Kind::BevelButton, "BevelButton3", kDataSource, { 514, 293, 116, 22 }, "Choose DB...")
      << single(48, Kind::StaticText, "StaticText5", kDataSource, { 48, 325, 582, 70 },
             "Currently supports MySQL. \n\nOther database systems like FileMaker, MS SQL Server, Oracle "
             "and SQLite sources will be part of the next updates.",
             MultiLine)
      << single(122, Kind::Separator, "Separator4", kDataSource, { 48, 407, 587, 4 })
      << single(
             124, Kind::BevelButton, "BevelButton2", kDataSource, { 514, 421, 116, 22 }, "Choose Folder...")
      << single(123, Kind::StaticText, "StaticText35", kDataSource, { 48, 425, 263, 20 },
             "Import from Apple.Mail", Bold)
      << single(131, Kind::EditField, "MailScanFolderPathField", kDataSource, { 48, 459, 587, 22 })
      << single(127, Kind::CheckBox, "ScanFromCheckBox", kDataSource, { 48, 493, 116, 20 }, "Scan \"From:\"")
      << single(128, Kind::CheckBox, "ScanToCheckBox", kDataSource, { 208, 493, 116, 20 }, "Scan \"To:\"")
      << single(129, Kind::CheckBox, "ScanCCCheckBox", kDataSource, { 336, 493, 116, 20 }, "Scan \"CC:\"")
      << single(130, Kind::CheckBox, "ScanOtherCheckBox", kDataSource, { 514, 493, 116, 20 }, "Scan Others")
      << single(125, Kind::StaticText, "StaticText36", kDataSource, { 48, 525, 582, 22 },
             "Choose 'Messages' folders of your own 'Library/Mail' folder [Tiger Apple.Mail only].",
             MultiLine)
      << single(39, Kind::Separator, "Separator1", kDataSource, { 48, 584, 587, 4 })
      << single(33, Kind::BevelButton, "PreviewBevelButton", kDataSource, { 48, 600, 120, 22 },
             "Preview Records", Disabled)
      // The summary keeps its right edge and line, and takes the width up to the preview button
      // and a second line, so that a long one is shown whole.
      << single(31, Kind::StaticText, "FileLineNumber", kDataSource, { 180, 600, 450, 34 }, " ",
             Bold | RightAligned | MultiLine);
}

void addFieldsI(QList<Control>& c)
{
    const QString titleHelp = QStringLiteral("Academic Title\n\nE.g. Dr., Prof. or Sir");
    c << single(
        62, Kind::StaticText, "StaticText32", kFieldsI, { 79, 51, 122, 20 }, "Title", RightAligned, titleHelp)
      << popup(60, "TitleDetail", kFieldsI, { 214, 51, 127, 19 }, titleHelp)
      << single(12, Kind::StaticText, "StaticText6", kFieldsI, { 47, 81, 154, 20 }, "First- / Middle / Name",
             RightAligned)
      << popup(8, "FirstNameDetail", kFieldsI, { 213, 81, 80, 20 }, "First Name (e.g 'John')")
      << popup(63, "MiddleNameDetail", kFieldsI, { 298, 81, 42, 20 }, "Middle Name (e.g. 'C.')")
      << popup(11, "LastNameDetail", kFieldsI, { 352, 81, 127, 20 }, "Last Name (e.g. 'Doe')")
      << single(52, Kind::StaticText, "StaticText28", kFieldsI, { 54, 112, 148, 19 }, "Nick- / Maidenname",
             RightAligned)
      << popup(53, "NicknameDetail", kFieldsI, { 214, 113, 127, 18 }, "Nickname")
      << popup(61, "MaidenDetail", kFieldsI, { 351, 113, 127, 20 }, "Maidenname")
      << single(13, Kind::StaticText, "StaticText7", kFieldsI, { 100, 153, 100, 20 }, "Company", RightAligned)
      << popup(9, "CompanyDetail", kFieldsI, { 213, 153, 266, 19 }, "Company")
      << popup(68, "CompanyDepartmentDetail", kFieldsI, { 213, 184, 266, 19 },
             "Department\n\nE.g. Accounting, IT")
      << single(69, Kind::StaticText, "StaticText10", kFieldsI, { 101, 185, 100, 20 }, "Department",
             RightAligned)
      << single(
             71, Kind::StaticText, "StaticText22", kFieldsI, { 101, 215, 100, 20 }, "Job Title", RightAligned)
      << popup(70, "CompanyJobTitleDetail", kFieldsI, { 213, 215, 266, 19 },
             "Job Title\n\nE.g. Key Accountant, Manager, CEO")
      << single(
             55, Kind::StaticText, "StaticText29", kFieldsI, { 78, 255, 122, 19 }, "Homepage", RightAligned)
      << popup(
             54, "HomepageDetail", kFieldsI, { 213, 256, 266, 19 }, "Homepage (e.g. http://www.example.org)")
      << single(15, Kind::StaticText, "StaticText8", kFieldsI, { 79, 300, 122, 20 }, "Phone", RightAligned)
      << single(20, Kind::StaticText, "StaticText12", kFieldsI, { 151, 439, 50, 20 }, "Email ", RightAligned)
      << single(23, Kind::StaticText, "StaticText15", kFieldsI, { 61, 502, 140, 20 }, "Chat / ICQ / AIM",
             RightAligned)
      << single(50, Kind::StaticText, "StaticText27", kFieldsI, { 80, 577, 122, 20 }, "Notes", RightAligned)
      << popup(51, "NoticesDetail", kFieldsI, { 214, 577, 266, 19 }, "Note Field");

    struct PhoneRow
    {
        int detailNo, typeNo, iconNo, detailTop, typeTop, selected, iconTop;
    };
    const PhoneRow phones[] = { { 14, 72, 40, 301, 300, 2, 301 }, { 16, 73, 41, 332, 332, 3, 332 },
        { 17, 74, 42, 363, 362, 5, 363 }, { 18, 75, 43, 394, 395, 0, 395 } };
    for (int i = 0; i < 4; ++i) {
        const PhoneRow& r = phones[i];
        c << member(r.detailNo, Kind::PopupMenu, "PhoneDetail", i, kFieldsI, { 213, r.detailTop, 266, 19 },
            "Phone Number")
          << member(r.typeNo, Kind::PopupMenu, "PhoneDetailType", i, kFieldsI, { 491, r.typeTop, 111, 20 },
                 {}, 0, phoneLabels(), r.selected)
          << member(r.iconNo, Kind::Canvas, "PhoneTypeErrorIcon", i, kFieldsI, { 614, r.iconTop, 19, 19 }, {},
                 Hidden);
    }

    struct EmailRow
    {
        int errorNo, detailNo, typeNo, typeIconNo, errorTop, detailTop, typeTop, selected, typeIconTop;
    };
    const EmailRow emails[]
        = { { 36, 19, 76, 44, 440, 441, 441, 0, 443 }, { 37, 21, 77, 45, 472, 472, 471, 1, 474 } };
    for (int i = 0; i < 2; ++i) {
        const EmailRow& r = emails[i];
        c << member(
            r.errorNo, Kind::Canvas, "EmailErrorIcom", i, kFieldsI, { 54, r.errorTop, 19, 19 }, {}, Hidden)
          << member(r.detailNo, Kind::PopupMenu, "EmailDetail", i, kFieldsI, { 214, r.detailTop, 266, 19 },
                 "Email Address")
          << member(r.typeNo, Kind::PopupMenu, "EmailDetailType", i, kFieldsI, { 492, r.typeTop, 111, 20 },
                 {}, 0, workHomeOther(), r.selected)
          << member(r.typeIconNo, Kind::Canvas, "EmailTypeErrorIcon", i, kFieldsI,
                 { 615, r.typeIconTop, 19, 19 }, {}, Hidden);
    }

    struct ChatRow
    {
        int chatNo, icqNo, aimNo, typeNo, iconNo, top, typeTop, selected, iconTop;
    };
    const ChatRow chats[]
        = { { 22, 56, 57, 78, 46, 503, 503, 0, 503 }, { 24, 58, 59, 79, 47, 534, 534, 1, 532 } };
    for (int i = 0; i < 2; ++i) {
        const ChatRow& r = chats[i];
        c << member(
            r.chatNo, Kind::PopupMenu, "ChatDetail", i, kFieldsI, { 214, r.top, 80, 19 }, "iChat Address")
          << member(r.icqNo, Kind::PopupMenu, "ICQDetail", i, kFieldsI, { 306, r.top, 80, 19 },
                 "ICQ Chat Address")
          << member(r.aimNo, Kind::PopupMenu, "AIMDetail", i, kFieldsI, { 398, r.top, 80, 19 },
                 "AIM Chat Address")
          << member(r.typeNo, Kind::PopupMenu, "ChatDetailType", i, kFieldsI, { 492, r.typeTop, 111, 20 }, {},
                 0, workHomeOther(), r.selected)
          << member(r.iconNo, Kind::Canvas, "ChatTypeErrorIcon", i, kFieldsI, { 615, r.iconTop, 19, 19 }, {},
                 Hidden);
    }
}

void addFieldsII(QList<Control>& c)
{
    struct Block
    {
        QPoint street, city, state, zip, country;
        int typeTop, selected, iconTop;
        const char *addressLabel, *cityLabel, *countryLabel;
        QRect addressRect, cityRect, countryRect;
    };
    const Block blocks[] = {
        { { 214, 51 }, { 214, 81 }, { 346, 81 }, { 405, 81 }, { 213, 113 }, 53, 0, 53, "StaticText14",
            "StaticText19", "StaticText21", { 79, 50, 121, 20 }, { 71, 79, 129, 20 }, { 78, 112, 121, 20 } },
        { { 213, 153 }, { 212, 189 }, { 346, 189 }, { 404, 189 }, { 214, 218 }, 155, 1, 155, "StaticText17",
            "StaticText18", "StaticText24", { 81, 154, 121, 20 }, { 71, 187, 129, 20 },
            { 79, 219, 121, 20 } },
        { { 213, 264 }, { 214, 295 }, { 345, 295 }, { 404, 295 }, { 214, 324 }, 264, 2, 264, "StaticText25",
            "StaticText26", "StaticText30", { 79, 263, 121, 20 }, { 71, 293, 129, 20 },
            { 79, 324, 121, 20 } },
        { { 214, 374 }, { 214, 406 }, { 345, 406 }, { 404, 406 }, { 214, 435 }, 375, 2, 375, "StaticText31",
            "StaticText33", "StaticText34", { 81, 373, 121, 20 }, { 73, 404, 129, 20 },
            { 79, 436, 121, 20 } },
    };
    for (int i = 0; i < 4; ++i) {
        const Block& b = blocks[i];
        // Only the first block is ever shown; the others exist and are filled and read all the same.
        const int shown = i == 0 ? 0 : Hidden;
        const int no = 82 + 10 * i;
        c << member(no, Kind::PopupMenu, "AddressStreetDetail", i, kFieldsII, { b.street, QSize(266, 19) },
            "Street", shown)
          << member(no + 1, Kind::PopupMenu, "AddressZIPDetail", i, kFieldsII, { b.zip, QSize(75, 19) },
                 "ZIP", shown)
          << member(no + 2, Kind::PopupMenu, "AddressCityDetail", i, kFieldsII, { b.city, QSize(120, 19) },
                 "City", shown)
          << single(no + 3, Kind::StaticText, b.addressLabel, kFieldsII, b.addressRect, "Address",
                 RightAligned | shown)
          << member(no + 4, Kind::PopupMenu, "AddressCountryDetail", i, kFieldsII,
                 { b.country, QSize(266, 19) }, "County", shown)
          << single(no + 5, Kind::StaticText, b.cityLabel, kFieldsII, b.cityRect, "City / State / ZIP",
                 RightAligned | shown)
          << single(no + 6, Kind::StaticText, b.countryLabel, kFieldsII, b.countryRect, "Country",
                 RightAligned | shown)
          << member(no + 7, Kind::PopupMenu, "AddressStateDetail", i, kFieldsII, { b.state, QSize(47, 19) },
                 "State", shown)
          << member(no + 8, Kind::Canvas, "AddressTypeErrorIcon", i, kFieldsII, { 614, b.iconTop, 19, 19 },
                 {}, Hidden)
          << member(no + 9, Kind::PopupMenu, "AddressDetailType", i, kFieldsII, { 491, b.typeTop, 111, 20 },
                 {}, shown, workHomeOther(), b.selected);
    }
}

void addImport(QList<Control>& c)
{
    c << single(137, Kind::CheckBox, "CheckBox1", kImport, { 48, 51, 466, 20 },
        "Add note '<yyyy-mm-dd> Added by Contaflux' to each record", DefaultFontSize)
      << single(138, Kind::Separator, "Separator7", kImport, { 48, 83, 582, 5 })
      << single(35, Kind::CheckBox, "CheckBox2", kImport, { 48, 100, 305, 20 }, "Create new records in...")
      << member(80, Kind::RadioButton, "GroupCreateRadio", 0, kImport, { 80, 132, 108, 22 }, {},
             Disabled | Checked, {}, -1, "existing Group")
      << single(34, Kind::ComboBox, "ExistingGroupComboBox", kImport, { 200, 132, 264, 22 }, {}, Disabled)
      << member(81, Kind::RadioButton, "GroupCreateRadio", 1, kImport, { 80, 164, 116, 20 }, {}, Disabled, {},
             -1, "or new Group")
      << single(38, Kind::EditField, "NewGroupNameField", kImport, { 200, 163, 264, 22 }, {}, Disabled)
      << single(64, Kind::CheckBox, "SkipDuplicatesCheckBox", kImport, { 48, 213, 276, 20 },
             "Skip duplicate records matching...")
      << member(65, Kind::RadioButton, "SkipDuplicatesEmailMatchOption", 0, kImport, { 80, 245, 236, 20 }, {},
             Checked, {}, -1, "email addresses")
      << member(66, Kind::RadioButton, "SkipDuplicatesEmailMatchOption", 1, kImport, { 80, 277, 236, 20 }, {},
             0, {}, -1, "first and last name")
      << single(132, Kind::StaticText, "StaticText39", kImport, { 48, 534, 587, 38 },
             "Note: We propose to backup your address book before each mass import operation. \n"
             "Your data is valuable, protect it!",
             Italic | MultiLine)
      << single(133, Kind::Separator, "Separator6", kImport, { 48, 584, 582, 4 })
      << single(67, Kind::BevelButton, "PreviewButton2", kImport, { 48, 600, 120, 22 }, "Preview Records",
             Disabled)
      << single(139, Kind::PushButton, "RunImportButton", kImport, { 510, 600, 120, 20 }, "Import into AB",
             Disabled | DefaultFontSize);
}

QList<Control> buildControls()
{
    QList<Control> c;
    addIntro(c);
    addDataSource(c);
    addFieldsI(c);
    addFieldsII(c);
    addImport(c);
    std::sort(c.begin(), c.end(), [](const Control& a, const Control& b) { return a.no < b.no; });
    return c;
}

} // namespace

QString windowTitle()
{
    return QStringLiteral("Import to Address Book");
}

QStringList tabTitles()
{
    return { "Intro", "Data Source", "Fields I", "Fields II", "Import" };
}

const QList<Control>& controls()
{
    static const QList<Control> all = buildControls();
    return all;
}

} // namespace ImportWindowLayout
