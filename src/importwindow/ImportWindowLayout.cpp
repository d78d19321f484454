/*
 * Describes the import window's tab pages as a fixed table of controls. Each add function appends
 * the rows of one page, each row tagged with its creation number. buildRows gathers all five pages
 * and sorts them by that number, and rows() caches the result once. controls() and
 * creationNumbers() both read that cached list, so index i in one matches index i in the other. A
 * row made with bound() or member() also carries a Slot naming its ImportWindowControls member,
 * with an index for array members, so the window can reach the widget built for it.
 */
#include "ImportWindowLayout.h"

#include "importwindow/FileDropButton.h"
#include "importwindow/ImportWindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace ImportWindowLayout {

namespace {

using namespace LaidOut;
using Ui = ImportWindowControls;

// A row and its place in the creation order.
struct Row
{
    // Place in the creation order, used only as the sort key in buildRows; rows appear in the add
    // functions in visual order instead.
    int no;
    // The control handed out by controls(), with its rectangle, flags, tab page and optional slot.
    Control control;
};

// Bevel buttons take no focus.
constexpr int Bevel = NoFocus;

// Tab page numbers stored in each control's page; they follow the order of tabTitles(), from Intro
// to Import.
constexpr int Intro = 1;
constexpr int DataSource = 2;
constexpr int FieldsI = 3;
constexpr int FieldsII = 4;
constexpr int Import = 5;

// Items of each phone type pop-up. A PhoneRow's selected field indexes this list, e.g. 2 picks
// "Main" and 5 picks "Work". Built once on the first call.
const QStringList& phoneLabels()
{
    static const QStringList labels { "Home", "Home Fax", "Main", "Mobile", "Pager", "Work", "Work Fax",
        "Other" };
    return labels;
}

// Items of the e-mail, chat and address type pop-ups: a selected value of 0 picks "Work", 1 "Home"
// and 2 "Other".
const QStringList& workHomeOther()
{
    static const QStringList labels { "Work", "Home", "Other" };
    return labels;
}

// Fixed body text of the multi-line label on the Intro page.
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

// Fixed body text of the second multi-line label on the Intro page.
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

// Builds a row with no slot, for a control the window's code never touches; bound() or member()
// add the slot. The text, flags and tooltip default to empty, 0 and none.
Row single(int no, Kind kind, const char* name, int tab, QRect rect, const QString& text = {}, int flags = 0,
    const QString& help = {})
{
    // The brace order must match Control's leading fields (kind, name, rect, text, flags); tooltip
    // and page are set by name afterwards.
    Row row { no, { kind, name, rect, text, flags } };
    row.control.toolTip = help;
    row.control.page = tab;
    return row;
}

// Pop-up menu with no text or flags; a mapping pop-up gets its items later from
// MappingPopups::refill.
Row popup(int no, const char* name, int tab, QRect rect, const QString& help = {})
{
    return single(no, Kind::PopupMenu, name, tab, rect, {}, 0, help);
}

// Takes the row by value and returns the copy with the slot set, so it can wrap a call to single()
// or popup() inline.
Row bound(const Slot& slot, Row row)
{
    row.control.slot = slot;
    return row;
}

// For controls held in member arrays: the slot pairs the member with its index, e.g. {
// &Ui::PhoneDetail, 2 }. It can also set the items, the selected item and the text, which for a
// radio button is its caption.
Row member(int no, Kind kind, const char* name, const Slot& slot, int tab, QRect rect,
    const QString& help = {}, int flags = 0, const QStringList& rows = {}, int selected = 0,
    const QString& text = {})
{
    // The warning icons show their picture centred and take no focus.
    if (kind == Kind::Canvas)
        flags |= Centred | NoFocus;
    // The flags passed in, including the Canvas additions above, go to single(); the items and
    // selection are set only after the slot is bound.
    Row row = bound(slot, single(no, kind, name, tab, rect, text, flags, help));
    row.control.rows = rows;
    row.control.selectedRow = selected;
    return row;
}

// Four labels. The creation numbers 2, 3, 141 and 140 place the Speed pair at the very end of the
// sorted list, away from its visual position.
void addIntro(QList<Row>& c)
{
    c << single(2, Kind::Label, "StaticText3", Intro, { 48, 50, 587, 20 }, "Introduction", Bold)
      << single(3, Kind::Label, "StaticText4", Intro, { 48, 82, 587, 280 }, introText(), MultiLine)
      << single(141, Kind::Label, "StaticText43", Intro, { 48, 374, 587, 20 }, "Speed", Bold)
      << single(140, Kind::Label, "StaticText42", Intro, { 48, 406, 595, 218 }, speedText(), MultiLine);
}

// Data Source page: file import settings, database and mail folder choosers, and the preview
// button with its summary label.
void addDataSource(QList<Row>& c)
{
    // The two pop-ups are built before the chain because their items and selection are set field
    // by field before they are appended.
    Row separator = bound(&Ui::SeparatorPopupMenu,
        popup(29, "SeparatorPopupMenu", DataSource, { 189, 171, 135, 20 },
            "Defines the way values are separated"));
    // Item 1 is the comma, so a new window splits fields on commas.
    separator.control.rows = QStringList { "TAB    [Tabulator]", ",         [Comma]" };
    separator.control.selectedRow = 1;
    Row enclosing = bound(&Ui::EnclosingPopupMenu,
        popup(30, "EnclosingPopupMenu", DataSource, { 495, 171, 135, 20 },
            "Selects the character, which encloses values"));
    // The enclosing choices; item 0 means values carry no quotes.
    enclosing.control.rows
        = QStringList { "Not Enclosed", "\"...\"    [Double Quotes]", "'...'     [Single Quotes]" };
    enclosing.control.selectedRow = 0;

    // Everything from here on is appended in visual order, top to bottom; buildRows later reorders
    // by creation number.
    c << single(6, Kind::Label, "StaticText2", DataSource, { 336, 51, 105, 20 }, "Text Encoding")
      << bound(
             &Ui::TextEncodingPopupMenu, popup(7, "TextEncodingPopupMenu", DataSource, { 453, 51, 182, 20 }))
      << single(26, Kind::Separator, "Separator2", DataSource, { 48, 83, 587, 4 })
      << bound(&Ui::BevelButton1,
             single(5, Kind::PushButton, "BevelButton1", DataSource, { 514, 105, 116, 22 }, "Choose File...",
                 Bevel))
      << single(25, Kind::Label, "StaticText11", DataSource, { 48, 106, 128, 21 }, "Import from file", Bold)
      << bound(&Ui::FilePathField,
             single(4, Kind::TextField, "FilePathField", DataSource, { 48, 138, 582, 21 }, {}, ReadOnly))
      << single(27, Kind::Label, "StaticText16", DataSource, { 48, 171, 123, 22 }, "Field Separator")
      << separator
      << single(28, Kind::Label, "StaticText9", DataSource, { 354, 171, 123, 20 }, "Values enclosed by")
      << enclosing << single(136, Kind::Label, "StaticText41", DataSource, { 48, 201, 123, 22 }, "Options")
      << bound(&Ui::WhiteSpaceCheckBox,
             single(32, Kind::CheckBox, "WhiteSpaceCheckBox", DataSource, { 189, 203, 122, 20 }, "Trim Data",
                 0, "If cheked, removes leading or trailing whitespace"))
      << bound(&Ui::SkipHeadingsCheckBox,
             single(49, Kind::CheckBox, "SkipHeadingsCheckBox", DataSource, { 189, 235, 229, 20 },
                 "First line is heading", 0, "If checked, treads first line as heading"))
      << single(135, Kind::Separator, "Separator5", DataSource, { 48, 269, 587, 4 })
      << single(
             126, Kind::Label, "StaticText37", DataSource, { 50, 293, 274, 20 }, "Import from database", Bold)
      << bound(&Ui::BevelButton3,
             single(134, Kind::PushButton, "BevelButton3", DataSource, { 514, 293, 116, 22 }, "Choose DB...",
                 Bevel))
      << single(48, Kind::Label, "StaticText5", DataSource, { 48, 325, 582, 70 },
             "Currently supports MySQL. \n\nOther database systems like FileMaker, MS SQL Server, Oracle "
             "and SQLite sources will be part of the next updates.",
             MultiLine)
      << single(122, Kind::Separator, "Separator4", DataSource, { 48, 407, 587, 4 })
      << bound(&Ui::BevelButton2,
             single(124, Kind::PushButton, "BevelButton2", DataSource, { 514, 421, 116, 22 },
                 "Choose Folder...", Bevel))
      << single(123, Kind::Label, "StaticText35", DataSource, { 48, 425, 263, 20 }, "Import from Apple.Mail",
             Bold)
      << bound(&Ui::MailScanFolderPathField,
             single(131, Kind::TextField, "MailScanFolderPathField", DataSource, { 48, 459, 587, 22 }))
      << bound(&Ui::ScanFromCheckBox,
             single(
                 127, Kind::CheckBox, "ScanFromCheckBox", DataSource, { 48, 493, 116, 20 }, "Scan \"From:\""))
      << bound(&Ui::ScanToCheckBox,
             single(128, Kind::CheckBox, "ScanToCheckBox", DataSource, { 208, 493, 116, 20 }, "Scan \"To:\""))
      << bound(&Ui::ScanCCCheckBox,
             single(129, Kind::CheckBox, "ScanCCCheckBox", DataSource, { 336, 493, 116, 20 }, "Scan \"CC:\""))
      << bound(&Ui::ScanOtherCheckBox,
             single(
                 130, Kind::CheckBox, "ScanOtherCheckBox", DataSource, { 514, 493, 116, 20 }, "Scan Others"))
      << single(125, Kind::Label, "StaticText36", DataSource, { 48, 525, 582, 22 },
             "Choose 'Messages' folders of your own 'Library/Mail' folder [Tiger Apple.Mail only].",
             MultiLine)
      << single(39, Kind::Separator, "Separator1", DataSource, { 48, 584, 587, 4 })
      << bound(&Ui::PreviewBevelButton,
             single(33, Kind::PushButton, "PreviewBevelButton", DataSource, { 48, 600, 120, 22 },
                 "Preview Records", Bevel | Disabled))
      // The summary keeps its right edge and line, and takes the width up to the preview button
      // and a second line, so that a long one is shown whole.
      << bound(&Ui::FileLineNumber,
             single(31, Kind::Label, "FileLineNumber", DataSource, { 180, 600, 450, 34 }, " ",
                 Bold | RightAligned | MultiLine));
}

void addFieldsI(QList<Row>& c)
{
    // Shared by the Title label and its pop-up so both show the same tooltip.
    const QString titleHelp = QStringLiteral("Academic Title\n\nE.g. Dr., Prof. or Sir");
    c << single(
        62, Kind::Label, "StaticText32", FieldsI, { 79, 51, 122, 20 }, "Title", RightAligned, titleHelp)
      << bound(&Ui::TitleDetail, popup(60, "TitleDetail", FieldsI, { 214, 51, 127, 19 }, titleHelp))
      << single(12, Kind::Label, "StaticText6", FieldsI, { 47, 81, 154, 20 }, "First- / Middle / Name",
             RightAligned)
      << bound(&Ui::FirstNameDetail,
             popup(8, "FirstNameDetail", FieldsI, { 213, 81, 80, 20 }, "First Name (e.g 'John')"))
      << bound(&Ui::MiddleNameDetail,
             popup(63, "MiddleNameDetail", FieldsI, { 298, 81, 42, 20 }, "Middle Name (e.g. 'C.')"))
      << bound(&Ui::LastNameDetail,
             popup(11, "LastNameDetail", FieldsI, { 352, 81, 127, 20 }, "Last Name (e.g. 'Doe')"))
      << single(52, Kind::Label, "StaticText28", FieldsI, { 54, 112, 148, 19 }, "Nick- / Maidenname",
             RightAligned)
      << bound(&Ui::NicknameDetail, popup(53, "NicknameDetail", FieldsI, { 214, 113, 127, 18 }, "Nickname"))
      << bound(&Ui::MaidenDetail, popup(61, "MaidenDetail", FieldsI, { 351, 113, 127, 20 }, "Maidenname"))
      << single(13, Kind::Label, "StaticText7", FieldsI, { 100, 153, 100, 20 }, "Company", RightAligned)
      << bound(&Ui::CompanyDetail, popup(9, "CompanyDetail", FieldsI, { 213, 153, 266, 19 }, "Company"))
      << bound(&Ui::CompanyDepartmentDetail,
             popup(68, "CompanyDepartmentDetail", FieldsI, { 213, 184, 266, 19 },
                 "Department\n\nE.g. Accounting, IT"))
      << single(69, Kind::Label, "StaticText10", FieldsI, { 101, 185, 100, 20 }, "Department", RightAligned)
      << single(71, Kind::Label, "StaticText22", FieldsI, { 101, 215, 100, 20 }, "Job Title", RightAligned)
      << bound(&Ui::CompanyJobTitleDetail,
             popup(70, "CompanyJobTitleDetail", FieldsI, { 213, 215, 266, 19 },
                 "Job Title\n\nE.g. Key Accountant, Manager, CEO"))
      << single(55, Kind::Label, "StaticText29", FieldsI, { 78, 255, 122, 19 }, "Homepage", RightAligned)
      << bound(&Ui::HomepageDetail,
             popup(54, "HomepageDetail", FieldsI, { 213, 256, 266, 19 },
                 "Homepage (e.g. http://www.example.org)"))
      << single(15, Kind::Label, "StaticText8", FieldsI, { 79, 300, 122, 20 }, "Phone", RightAligned)
      << single(20, Kind::Label, "StaticText12", FieldsI, { 151, 439, 50, 20 }, "Email ", RightAligned)
      << single(
             23, Kind::Label, "StaticText15", FieldsI, { 61, 502, 140, 20 }, "Chat / ICQ / AIM", RightAligned)
      << single(50, Kind::Label, "StaticText27", FieldsI, { 80, 577, 122, 20 }, "Notes", RightAligned)
      << bound(&Ui::NoticesDetail, popup(51, "NoticesDetail", FieldsI, { 214, 577, 266, 19 }, "Note Field"));

    // Per phone row: creation numbers of the number pop-up, type pop-up and icon, their top edges,
    // and the preselected phoneLabels() index.
    struct PhoneRow
    {
        int detailNo, typeNo, iconNo, detailTop, typeTop, selected, iconTop;
    };
    // Example, row 0: number pop-up 14 at y 301, type pop-up 72 at y 300 preselecting index 2
    // ("Main"), and icon 40 at y 301.
    const PhoneRow phones[] = { { 14, 72, 40, 301, 300, 2, 301 }, { 16, 73, 41, 332, 332, 3, 332 },
        { 17, 74, 42, 363, 362, 5, 363 }, { 18, 75, 43, 394, 395, 0, 395 } };
    // Each row i binds index i of PhoneDetail, PhoneDetailType and PhoneTypeErrorIcon. The icons
    // start hidden, and MappingPopups shows them.
    for (int i = 0; i < 4; ++i) {
        const PhoneRow& r = phones[i];
        // All four rows share the object name; only the slot index tells them apart.
        c << member(r.detailNo, Kind::PopupMenu, "PhoneDetail", { &Ui::PhoneDetail, i }, FieldsI,
            { 213, r.detailTop, 266, 19 }, "Phone Number")
          << member(r.typeNo, Kind::PopupMenu, "PhoneDetailType", { &Ui::PhoneDetailType, i }, FieldsI,
                 { 491, r.typeTop, 111, 20 }, {}, 0, phoneLabels(), r.selected)
          << member(r.iconNo, Kind::Canvas, "PhoneTypeErrorIcon", { &Ui::PhoneTypeErrorIcon, i }, FieldsI,
                 { 614, r.iconTop, 19, 19 }, {}, Hidden);
    }

    // Per e-mail row: the left error icon, the address pop-up, the type pop-up, the right type
    // icon, their tops, and the preselected workHomeOther() index.
    struct EmailRow
    {
        int errorNo, detailNo, typeNo, typeIconNo, errorTop, detailTop, typeTop, selected, typeIconTop;
    };
    // Row 0 preselects "Work" and row 1 "Home"; the error icon at x 54 sits left of the label
    // column.
    const EmailRow emails[]
        = { { 36, 19, 76, 44, 440, 441, 441, 0, 443 }, { 37, 21, 77, 45, 472, 472, 471, 1, 474 } };
    // Each row i binds index i of the four e-mail arrays.
    for (int i = 0; i < 2; ++i) {
        const EmailRow& r = emails[i];
        c << member(r.errorNo, Kind::Canvas, "EmailErrorIcom", { &Ui::EmailErrorIcom, i }, FieldsI,
            { 54, r.errorTop, 19, 19 }, {}, Hidden)
          << member(r.detailNo, Kind::PopupMenu, "EmailDetail", { &Ui::EmailDetail, i }, FieldsI,
                 { 214, r.detailTop, 266, 19 }, "Email Address")
          << member(r.typeNo, Kind::PopupMenu, "EmailDetailType", { &Ui::EmailDetailType, i }, FieldsI,
                 { 492, r.typeTop, 111, 20 }, {}, 0, workHomeOther(), r.selected)
          << member(r.typeIconNo, Kind::Canvas, "EmailTypeErrorIcon", { &Ui::EmailTypeErrorIcon, i }, FieldsI,
                 { 615, r.typeIconTop, 19, 19 }, {}, Hidden);
    }

    // Per chat row: the three address pop-ups share one top edge, followed by the shared type
    // pop-up and its icon.
    struct ChatRow
    {
        int chatNo, icqNo, aimNo, typeNo, iconNo, top, typeTop, selected, iconTop;
    };
    // Row 0 preselects "Work" and row 1 "Home".
    const ChatRow chats[]
        = { { 22, 56, 57, 78, 46, 503, 503, 0, 503 }, { 24, 58, 59, 79, 47, 534, 534, 1, 532 } };
    // The three pop-ups sit at x 214, 306 and 398, each 80 wide with 12 between them.
    for (int i = 0; i < 2; ++i) {
        const ChatRow& r = chats[i];
        // Chat, ICQ and AIM pop-ups of row i share index i, and MappingPopups pairs them with
        // ChatDetailType[i].
        c << member(r.chatNo, Kind::PopupMenu, "ChatDetail", { &Ui::ChatDetail, i }, FieldsI,
            { 214, r.top, 80, 19 }, "iChat Address")
          << member(r.icqNo, Kind::PopupMenu, "ICQDetail", { &Ui::ICQDetail, i }, FieldsI,
                 { 306, r.top, 80, 19 }, "ICQ Chat Address")
          << member(r.aimNo, Kind::PopupMenu, "AIMDetail", { &Ui::AIMDetail, i }, FieldsI,
                 { 398, r.top, 80, 19 }, "AIM Chat Address")
          << member(r.typeNo, Kind::PopupMenu, "ChatDetailType", { &Ui::ChatDetailType, i }, FieldsI,
                 { 492, r.typeTop, 111, 20 }, {}, 0, workHomeOther(), r.selected)
          << member(r.iconNo, Kind::Canvas, "ChatTypeErrorIcon", { &Ui::ChatTypeErrorIcon, i }, FieldsI,
                 { 615, r.iconTop, 19, 19 }, {}, Hidden);
    }
}

// Fields II page: four address blocks, each with street, ZIP, city, country and state pop-ups,
// three labels, a type pop-up and a warning icon.
void addFieldsII(QList<Row>& c)
{
    // Pop-ups are placed by their top-left point only; the loop supplies fixed sizes (street and
    // country 266, city 120, ZIP 75, state 47 wide, all 19 high).
    struct Block
    {
        QPoint street, city, state, zip, country;
        // Type pop-up top, its preselected workHomeOther() index, and the icon top.
        int typeTop, selected, iconTop;
        // Object names of the block's three labels, which differ per block.
        const char *addressLabel, *cityLabel, *countryLabel;
        QRect addressRect, cityRect, countryRect;
    };
    // The blocks preselect "Work", "Home", "Other" and "Other".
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
        // Each block takes ten consecutive creation numbers: block 0 uses 82 to 91 and block 3
        // uses 112 to 121, so the four blocks fill 82 to 121 without gaps.
        const int no = 82 + 10 * i;
        // shown is OR'd into the flags of each pop-up and label of the block, so blocks 1 to 3
        // start hidden. The icon is hidden in every block.
        c << member(no, Kind::PopupMenu, "AddressStreetDetail", { &Ui::AddressStreetDetail, i }, FieldsII,
            { b.street, QSize(266, 19) }, "Street", shown)
          << member(no + 1, Kind::PopupMenu, "AddressZIPDetail", { &Ui::AddressZIPDetail, i }, FieldsII,
                 { b.zip, QSize(75, 19) }, "ZIP", shown)
          << member(no + 2, Kind::PopupMenu, "AddressCityDetail", { &Ui::AddressCityDetail, i }, FieldsII,
                 { b.city, QSize(120, 19) }, "City", shown)
          << single(no + 3, Kind::Label, b.addressLabel, FieldsII, b.addressRect, "Address",
                 RightAligned | shown)
          << member(no + 4, Kind::PopupMenu, "AddressCountryDetail", { &Ui::AddressCountryDetail, i },
                 FieldsII, { b.country, QSize(266, 19) }, "County", shown)
          << single(no + 5, Kind::Label, b.cityLabel, FieldsII, b.cityRect, "City / State / ZIP",
                 RightAligned | shown)
          << single(no + 6, Kind::Label, b.countryLabel, FieldsII, b.countryRect, "Country",
                 RightAligned | shown)
          << member(no + 7, Kind::PopupMenu, "AddressStateDetail", { &Ui::AddressStateDetail, i }, FieldsII,
                 { b.state, QSize(47, 19) }, "State", shown)
          << member(no + 8, Kind::Canvas, "AddressTypeErrorIcon", { &Ui::AddressTypeErrorIcon, i }, FieldsII,
                 { 614, b.iconTop, 19, 19 }, {}, Hidden)
          << member(no + 9, Kind::PopupMenu, "AddressDetailType", { &Ui::AddressDetailType, i }, FieldsII,
                 { 491, b.typeTop, 111, 20 }, {}, shown, workHomeOther(), b.selected);
    }
}

// Import page: note and group options, duplicate matching, a backup reminder, and the preview and
// import buttons, which start disabled.
void addImport(QList<Row>& c)
{
    // The two radio pairs share one object name each and are told apart by slot index 0 or 1;
    // index 0 starts checked in both pairs.
    c << bound(&Ui::CheckBox1,
        single(137, Kind::CheckBox, "CheckBox1", Import, { 48, 51, 466, 20 },
            "Add note '<yyyy-mm-dd> Added by Contaflux' to each record", DefaultFontSize))
      << single(138, Kind::Separator, "Separator7", Import, { 48, 83, 582, 5 })
      << bound(&Ui::CheckBox2,
             single(
                 35, Kind::CheckBox, "CheckBox2", Import, { 48, 100, 305, 20 }, "Create new records in..."))
      << member(80, Kind::RadioButton, "GroupCreateRadio", { &Ui::GroupCreateRadio, 0 }, Import,
             { 80, 132, 108, 22 }, {}, Disabled | Checked, {}, 0, "existing Group")
      << bound(&Ui::ExistingGroupComboBox,
             single(34, Kind::ComboBox, "ExistingGroupComboBox", Import, { 200, 132, 264, 22 }, {}, Disabled))
      << member(81, Kind::RadioButton, "GroupCreateRadio", { &Ui::GroupCreateRadio, 1 }, Import,
             { 80, 164, 116, 20 }, {}, Disabled, {}, 0, "or new Group")
      << bound(&Ui::NewGroupNameField,
             single(38, Kind::TextField, "NewGroupNameField", Import, { 200, 163, 264, 22 }, {}, Disabled))
      << bound(&Ui::SkipDuplicatesCheckBox,
             single(64, Kind::CheckBox, "SkipDuplicatesCheckBox", Import, { 48, 213, 276, 20 },
                 "Skip duplicate records matching..."))
      << member(65, Kind::RadioButton, "SkipDuplicatesEmailMatchOption",
             { &Ui::SkipDuplicatesEmailMatchOption, 0 }, Import, { 80, 245, 236, 20 }, {}, Checked, {}, 0,
             "email addresses")
      << member(66, Kind::RadioButton, "SkipDuplicatesEmailMatchOption",
             { &Ui::SkipDuplicatesEmailMatchOption, 1 }, Import, { 80, 277, 236, 20 }, {}, 0, {}, 0,
             "first and last name")
      << single(132, Kind::Label, "StaticText39", Import, { 48, 534, 587, 38 },
             "Note: We propose to backup your address book before each mass import operation. \n"
             "Your data is valuable, protect it!",
             Italic | MultiLine)
      << single(133, Kind::Separator, "Separator6", Import, { 48, 584, 582, 4 })
      << bound(&Ui::PreviewButton2,
             single(67, Kind::PushButton, "PreviewButton2", Import, { 48, 600, 120, 22 }, "Preview Records",
                 Bevel | Disabled))
      << bound(&Ui::RunImportButton,
             single(139, Kind::PushButton, "RunImportButton", Import, { 510, 600, 120, 20 }, "Import into AB",
                 Disabled | DefaultFontSize));
}

// Appends the five pages, then sorts by creation number. The numbers used here are all distinct,
// so the unstable std::sort still yields one fixed order.
QList<Row> buildRows()
{
    QList<Row> c;
    addIntro(c);
    addDataSource(c);
    addFieldsI(c);
    addFieldsII(c);
    addImport(c);
    std::sort(c.begin(), c.end(), [](const Row& a, const Row& b) { return a.no < b.no; });
    return c;
}

// Built on the first call and reused after that; the C++ rules for local statics make that first
// initialisation happen once.
const QList<Row>& rows()
{
    static const QList<Row> all = buildRows();
    return all;
}

} // namespace

// Fixed caption of the import window.
QString windowTitle()
{
    return QStringLiteral("Import to Address Book");
}

// Five titles, one per tab page, in the order of the page numbers Intro to Import.
QStringList tabTitles()
{
    return { "Intro", "Data Source", "Fields I", "Fields II", "Import" };
}

// Copies each row's control from the sorted, cached list, so its order matches creationNumbers().
const QList<Control>& controls()
{
    static const QList<Control> all = [] {
        QList<Control> c;
        for (const Row& row : rows())
            c << row.control;
        return c;
    }();
    return all;
}

// The creation numbers in the same sorted order: entry i belongs to controls()[i], so the list
// ascends.
const QList<int>& creationNumbers()
{
    static const QList<int> all = [] {
        QList<int> numbers;
        for (const Row& row : rows())
            numbers << row.no;
        return numbers;
    }();
    return all;
}

} // namespace ImportWindowLayout
