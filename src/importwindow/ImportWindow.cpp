#include "ImportWindow.h"

#include "addressbook/AddressBook.h"
#include "app/LaidOutFont.h"
#include "app/ProjectPictures.h"
#include "app/QuStandardEvent.h"
#include "import/ImportEngineWindows.h"
#include "import/ImportProgressWindow.h"
#include "import/TestFileProgressWindow.h"
#include "importwindow/DBMySQLBrowser.h"
#include "importwindow/FileDropButton.h"
#include "importwindow/ImportWindowLayout.h"
#include "importwindow/TabPageGeometry.h"
#include "platform/TextEncodings.h"
#include "platform/UiServices.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

using ImportWindowLayout::Control;
using ImportWindowLayout::Kind;

namespace {

constexpr int kErrorIconSize = 18;
constexpr int kMaxPopupListWidth = 640;

const QString kNoAtWarning
    = QStringLiteral("The field contains no '@' character. You may import the data, though.");
const QString kEmptyTypeWarning
    = QStringLiteral("An empty description might break the import. Please change.");

/// Where the label of a mapped detail comes from.
enum class LabelFrom { None, PhoneType, FieldType };

/// One mapping pop-up: which field, slot and label it sends, in the order the mapping is sent.
struct MappingPopup
{
    const char* name;
    int index; // array member, or ControlRegistry::NoIndex
    int fieldCode;
    LabelFrom labelFrom;
    const char* typePopup; // the type pop-up of the same row
};

QList<MappingPopup> mappingPopups()
{
    constexpr int single = ControlRegistry::NoIndex;
    QList<MappingPopup> popups {
        { "FirstNameDetail", single, 8, LabelFrom::None, nullptr },
        { "LastNameDetail", single, 11, LabelFrom::None, nullptr },
        { "MiddleNameDetail", single, 13, LabelFrom::None, nullptr },
        { "NicknameDetail", single, 14, LabelFrom::None, nullptr },
        { "TitleDetail", single, 19, LabelFrom::None, nullptr },
        { "MaidenDetail", single, 12, LabelFrom::None, nullptr },
        { "CompanyDetail", single, 5, LabelFrom::None, nullptr },
        { "CompanyDepartmentDetail", single, 21, LabelFrom::None, nullptr },
        { "CompanyJobTitleDetail", single, 22, LabelFrom::None, nullptr },
        { "HomepageDetail", single, 9, LabelFrom::None, nullptr },
    };
    for (int i = 0; i < 4; ++i)
        popups.append({ "PhoneDetail", i, 16, LabelFrom::PhoneType, "PhoneDetailType" });
    for (int i = 0; i < 2; ++i)
        popups.append({ "EmailDetail", i, 7, LabelFrom::FieldType, "EmailDetailType" });
    for (const char* chat : { "ChatDetail", "ICQDetail", "AIMDetail" }) {
        const int code = QByteArrayView(chat) == "ChatDetail" ? 3
            : QByteArrayView(chat) == "ICQDetail"             ? 10
                                                              : 1;
        for (int i = 0; i < 2; ++i)
            popups.append({ chat, i, code, LabelFrom::FieldType, "ChatDetailType" });
    }
    for (int block = 0; block < 4; ++block) {
        popups.append({ "AddressStreetDetail", block, 18, LabelFrom::FieldType, "AddressDetailType" });
        popups.append({ "AddressZIPDetail", block, 20, LabelFrom::FieldType, "AddressDetailType" });
        popups.append({ "AddressCityDetail", block, 4, LabelFrom::FieldType, "AddressDetailType" });
        popups.append({ "AddressCountryDetail", block, 6, LabelFrom::FieldType, "AddressDetailType" });
        popups.append({ "AddressStateDetail", block, 17, LabelFrom::FieldType, "AddressDetailType" });
    }
    popups.append({ "NoticesDetail", single, 15, LabelFrom::None, nullptr });
    return popups;
}

/// A detail row whose type pop-up must not be empty while one of its mapping pop-ups is set.
struct TypeWarning
{
    const char* icon;
    int count;
    QStringList details;
    const char* typePopup;
};

QList<TypeWarning> typeWarnings()
{
    return {
        { "PhoneTypeErrorIcon", 4, { "PhoneDetail" }, "PhoneDetailType" },
        { "EmailTypeErrorIcon", 2, { "EmailDetail" }, "EmailDetailType" },
        // One type pop-up serves the three chat columns, but only the first one is checked.
        { "ChatTypeErrorIcon", 2, { "ChatDetail" }, "ChatDetailType" },
        { "AddressTypeErrorIcon", 4,
            { "AddressCityDetail", "AddressCountryDetail", "AddressStateDetail", "AddressStreetDetail",
                "AddressZIPDetail" },
            "AddressDetailType" },
    };
}

// The window's warning picture: the project's warning icon with its own mask, which is
// white where the icon shows.
QPixmap makeErrorIcon()
{
    QPixmap icon = ProjectPictures::errroIcon().copy();
    const QPixmap& mask = ProjectPictures::errorIconMask();
    if (!icon.isNull() && mask.size() == icon.size())
        icon.setMask(mask.createMaskFromColor(Qt::black, Qt::MaskInColor));
    return icon;
}

QFont layoutFont(const QFont& base, int flags)
{
    QFont font = base;
    if (!(flags & ImportWindowLayout::DefaultFontSize))
        font = LaidOutFont::font(font);
    font.setBold(flags & ImportWindowLayout::Bold);
    font.setItalic(flags & ImportWindowLayout::Italic);
    return font;
}

} // namespace

ImportWindow::ImportWindow(QMenuBar* menuBar, QWidget* parent)
    : QMainWindow(parent)
{
    build(menuBar);
}

ImportWindow::ImportWindow(AddressBook* addressBook, QMenuBar* menuBar, QWidget* parent)
    : QMainWindow(parent)
    , myABImporter(addressBook, nullptr)
{
    build(menuBar);
}

ImportWindow::~ImportWindow()
{
    // The engine outlives this body; no late signal may reach a half-destroyed window, and its
    // GUI side goes before the engine it points to.
    disconnect(&myABImporter, nullptr, this, nullptr);
    myABImporter.CancelAndWait();
    delete myEngineWindows;
}

void ImportWindow::build(QMenuBar* menuBar)
{
    if (menuBar)
        setMenuBar(menuBar);
    setWindowTitle(ImportWindowLayout::windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("ImportWindowContent"));
    content->setFixedSize(ImportWindowLayout::windowSize);
    setCentralWidget(content);
    // The window keeps its size: the content is fixed, and the frame follows it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    TabPanel1 = new QTabWidget(content);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setFont(layoutFont(font(), 0));
    TabPanel1->setGeometry(ImportWindowLayout::tabPanelRect);
    for (const QString& title : ImportWindowLayout::tabTitles()) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabPage_") + QString(title).remove(' '));
        TabPanel1->addTab(page, title);
    }
    TabPanel1->setCurrentIndex(0);
    myTabGeometry = new TabPageGeometry(content, TabPanel1);

    mySkipDuplicatesOptions = new QButtonGroup(this);
    myGroupCreateRadios = new QButtonGroup(this);

    for (const Control& spec : ImportWindowLayout::controls()) {
        QWidget* page = TabPanel1->widget(spec.tab - 1);
        QWidget* widget = createControl(spec, page);
        myControls.add(spec.name, spec.index, widget);
        myTabGeometry->place(widget, spec.rect);
    }

    myErrorIcon = makeErrorIcon();

    bindEvents();
    open();
    show();
}

QWidget* ImportWindow::createControl(const Control& spec, QWidget* page)
{
    using namespace ImportWindowLayout;
    QWidget* widget = nullptr;
    switch (spec.kind) {
    case Kind::StaticText: {
        auto* label = new QLabel(spec.text, page);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(spec.flags & MultiLine);
        const Qt::Alignment horizontal = (spec.flags & RightAligned) ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(horizontal | ((spec.flags & MultiLine) ? Qt::AlignTop : Qt::AlignVCenter));
        widget = label;
        break;
    }
    case Kind::PopupMenu: {
        auto* popup = new QComboBox(page);
        popup->addItems(spec.rows);
        popup->setCurrentIndex(spec.selectedRow);
        widget = popup;
        break;
    }
    case Kind::EditField: {
        auto* field = new QLineEdit(page);
        field->setReadOnly(spec.flags & ReadOnly);
        widget = field;
        break;
    }
    case Kind::ComboBox: {
        auto* combo = new QComboBox(page);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        widget = combo;
        break;
    }
    case Kind::CheckBox: {
        auto* box = new QCheckBox(spec.text, page);
        box->setChecked(spec.flags & Checked);
        widget = box;
        break;
    }
    case Kind::RadioButton: {
        auto* radio = new QRadioButton(spec.text, page);
        QButtonGroup* group
            = spec.name == QLatin1String("GroupCreateRadio") ? myGroupCreateRadios : mySkipDuplicatesOptions;
        group->addButton(radio, spec.index);
        radio->setChecked(spec.flags & Checked);
        widget = radio;
        break;
    }
    case Kind::BevelButton: {
        auto* button = new FileDropButton(page);
        button->setText(spec.text);
        button->setFocusPolicy(Qt::NoFocus);
        widget = button;
        break;
    }
    case Kind::PushButton: {
        auto* button = new QPushButton(spec.text, page);
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case Kind::Separator: {
        auto* line = new QFrame(page);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        widget = line;
        break;
    }
    case Kind::Canvas: {
        auto* icon = new QLabel(page);
        icon->setAlignment(Qt::AlignCenter);
        icon->setFocusPolicy(Qt::NoFocus);
        widget = icon;
        break;
    }
    }
    widget->setObjectName(spec.name);
    if (spec.index != ControlRegistry::NoIndex)
        widget->setProperty("index", spec.index);
    widget->setFont(layoutFont(font(), spec.flags));
    if (!spec.helpTag.isEmpty())
        widget->setToolTip(spec.helpTag);
    widget->setEnabled(!(spec.flags & Disabled));
    if (spec.flags & Hidden)
        widget->hide();
    return widget;
}

void ImportWindow::bindEvents()
{
    // Mapping pop-ups: every change sends the whole mapping again.
    for (const MappingPopup& m : mappingPopups()) {
        auto* popup = control<QComboBox>(m.name, m.index);
        if (QLatin1String(m.name) == QLatin1String("EmailDetail")) {
            const int index = m.index;
            connect(
                popup, &QComboBox::currentIndexChanged, this, [this, index] { EmailDetail_Change(index); });
        } else {
            connect(popup, &QComboBox::currentIndexChanged, this, &ImportWindow::SaveFieldMapping);
        }
    }
    // A type is part of the mapping's keys: the label the user sees is the one the import uses.
    for (const char* types :
        { "PhoneDetailType", "EmailDetailType", "ChatDetailType", "AddressDetailType" }) {
        for (QWidget* type : myControls.members(QString::fromLatin1(types)))
            connect(qobject_cast<QComboBox*>(type), &QComboBox::currentIndexChanged, this,
                &ImportWindow::SaveFieldMapping);
    }

    // Options that change how a source is read: the chosen file or folder is read again.
    for (const char* name : { "TextEncodingPopupMenu", "SeparatorPopupMenu", "EnclosingPopupMenu" })
        connect(control<QComboBox>(name), &QComboBox::currentIndexChanged, this,
            [this] { UpdateImportSettings(true); });
    for (const char* name : { "WhiteSpaceCheckBox", "SkipHeadingsCheckBox" })
        connect(control<QCheckBox>(name), &QCheckBox::toggled, this, [this] { UpdateImportSettings(true); });
    // The scan options say nothing about a text file.
    for (const char* name : { "ScanFromCheckBox", "ScanToCheckBox", "ScanCCCheckBox", "ScanOtherCheckBox" })
        connect(control<QCheckBox>(name), &QCheckBox::toggled, this,
            [this] { UpdateImportSettings(mySourceKind == SourceKind::MailFolder); });

    // Duplicate options only change what the import does.
    auto* skipDuplicates = control<QCheckBox>("SkipDuplicatesCheckBox");
    connect(skipDuplicates, &QCheckBox::toggled, this, [this] { UpdateImportSettings(false); });
    connect(mySkipDuplicatesOptions, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            UpdateImportSettings(false);
    });
    // The options follow their check box.
    for (QAbstractButton* option : mySkipDuplicatesOptions->buttons()) {
        option->setEnabled(skipDuplicates->isChecked());
        connect(skipDuplicates, &QCheckBox::toggled, option, &QWidget::setEnabled);
    }

    // Target group, note, import.
    auto* groups = control<QComboBox>("ExistingGroupComboBox");
    connect(groups, &QComboBox::currentIndexChanged, this, &ImportWindow::ExistingGroupComboBox_Change);
    connect(groups, &QComboBox::editTextChanged, this, &ImportWindow::ExistingGroupComboBox_TextChanged);
    groups->installEventFilter(this);
    groups->lineEdit()->installEventFilter(this);
    connect(control<QLineEdit>("NewGroupNameField"), &QLineEdit::textChanged, this,
        &ImportWindow::NewGroupNameField_TextChange);
    connect(control<QCheckBox>("CheckBox1"), &QCheckBox::toggled, this, &ImportWindow::CheckBox1_Action);
    connect(control<QCheckBox>("CheckBox2"), &QCheckBox::toggled, this, &ImportWindow::CheckBox2_Action);
    connect(myGroupCreateRadios, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            GroupCreateRadio_Action(index);
    });
    connect(control<QPushButton>("RunImportButton"), &QPushButton::clicked, this,
        &ImportWindow::RunImportButton_Action);
    connect(control<QPushButton>("PreviewBevelButton"), &QPushButton::clicked, this,
        &ImportWindow::PreviewBevelButton_Action);
    connect(control<QPushButton>("PreviewButton2"), &QPushButton::clicked, this,
        &ImportWindow::PreviewButton2_Action);

    // Sources.
    auto* chooseFile = control<FileDropButton>("BevelButton1");
    connect(chooseFile, &QPushButton::clicked, this, &ImportWindow::BevelButton1_Action);
    connect(chooseFile, &FileDropButton::urlsDropped, this, &ImportWindow::BevelButton1_DropObject);
    auto* chooseFolder = control<FileDropButton>("BevelButton2");
    connect(chooseFolder, &QPushButton::clicked, this, &ImportWindow::BevelButton2_Action);
    connect(chooseFolder, &FileDropButton::urlsDropped, this, &ImportWindow::BevelButton2_DropObject);
    connect(control<QPushButton>("BevelButton3"), &QPushButton::clicked, this, &ImportWindow::BevelButton3_Action);

    // The engine reports back by signals only; its GUI side shows its progress and messages.
    myEngineWindows = new ImportEngineWindows(&myABImporter, this);
    connect(&myABImporter, &QuABImporter::testFinished, this, &ImportWindow::EnablePreview);
    connect(&myABImporter, &QuABImporter::jobFinished, this, &ImportWindow::clearExistingGroupText);
    connect(&myABImporter, &QuABImporter::busyChanged, this, &ImportWindow::updateRunImportButton);
}

void ImportWindow::open()
{
    // The controls' own open events come first, then the window's.
    BevelButton1_Open();
    TextEncodingPopupMenu_Open();
    SeparatorPopupMenu_Open();
    EnclosingPopupMenu_Open();
    WhiteSpaceCheckBox_Open();
    ExistingGroupComboBox_Open();
    BevelButton2_Open();

    UpdateImportSettings(true);
    myABImporter.SetParent(this);
}

QWidget* ImportWindow::control(const QString& name, int index) const
{
    return myControls.find(name, index);
}

bool ImportWindow::isChecked(const QString& name, int index) const
{
    auto* button = qobject_cast<QAbstractButton*>(control(name, index));
    return button && button->isChecked();
}

QString ImportWindow::popupText(const QString& name, int index) const
{
    auto* popup = control<QComboBox>(name, index);
    return popup ? popup->currentText() : QString();
}

// --- Sources -------------------------------------------------------------------------------

QString ImportWindow::itemPathText(const QString& path)
{
    const QFileInfo item(QDir::cleanPath(path));
    if (item.isRoot())
        return item.absoluteFilePath();
    const QDir parent = item.absoluteDir();
    if (parent.isRoot())
        return parent.absolutePath() + item.fileName();
    return QStringLiteral(".../") + parent.dirName() + QLatin1Char('/') + item.fileName();
}

void ImportWindow::BevelButton1_Open()
{
    control("BevelButton1")->setAcceptDrops(true);
}

void ImportWindow::BevelButton2_Open()
{
    control("BevelButton2")->setAcceptDrops(true);
}

void ImportWindow::BevelButton1_Action()
{
    myInFile.clear();
    myInFile = UiServices::instance().openFile(this, QString(), QString(), tr("All Files (*)"));
    myRefillKeepsColumns = false;
    CheckInFile();
}

void ImportWindow::BevelButton2_Action()
{
    myInFile.clear();
    myInFile = UiServices::instance().chooseFolder(this, QString(), QString());
    myRefillKeepsColumns = false;
    CheckTigerMailboxInFile();
}

namespace {

/// The local file or folder a drop's first item names, or an empty string; later items are
/// not looked at.
QString droppedItem(const QList<QUrl>& urls, bool wantFolder)
{
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() != wantFolder)
        return {};
    return path;
}

} // namespace

void ImportWindow::BevelButton3_Action()
{
    // One browser serves every import window; it feeds the engine of the one that asked last.
    DBMySQLBrowser* browser = DBMySQLBrowser::instance();
    browser->show();
    browser->raise();
    browser->activateWindow();
    browser->SetABImporter(&myABImporter);
}

void ImportWindow::BevelButton1_DropObject(const QList<QUrl>& urls)
{
    const QString file = droppedItem(urls, false);
    if (file.isEmpty()) {
        UiServices::instance().beep();
        return;
    }
    myInFile = file;
    myRefillKeepsColumns = false;
    CheckInFile();
}

void ImportWindow::BevelButton2_DropObject(const QList<QUrl>& urls)
{
    const QString folder = droppedItem(urls, true);
    if (folder.isEmpty()) {
        UiServices::instance().beep();
        return;
    }
    myInFile = folder;
    myRefillKeepsColumns = false;
    CheckTigerMailboxInFile();
}

void ImportWindow::CheckInFile()
{
    if (myInFile.isEmpty())
        return;
    mySourceKind = SourceKind::TextFile;
    control<QLineEdit>("MailScanFolderPathField")->clear();
    control<QLineEdit>("FilePathField")->setText(itemPathText(myInFile));
    if (myPreviewWindow)
        myPreviewWindow->close();
    myABImporter.SetSimpleInFile(myInFile);
    myABImporter.SetJob(QuABImporter::JobTestSource);
    myABImporter.Run();
}

void ImportWindow::CheckTigerMailboxInFile()
{
    if (myInFile.isEmpty())
        return;
    mySourceKind = SourceKind::MailFolder;
    control<QLineEdit>("FilePathField")->clear();
    control<QLineEdit>("MailScanFolderPathField")->setText(itemPathText(myInFile));
    if (myPreviewWindow)
        myPreviewWindow->close();
    myABImporter.SetSimpleTigerMailboxInFile(myInFile);
    myABImporter.SetJob(QuABImporter::JobTestMailFolder);
    myABImporter.Run();
}

// --- Options ---------------------------------------------------------------------------------

void ImportWindow::TextEncodingPopupMenu_Open()
{
    auto* popup = control<QComboBox>("TextEncodingPopupMenu");
    const QSignalBlocker blocker(popup);
    popup->clear();
    // Rows carry their encoding as item data: the separator lines take row indexes of their
    // own, so an index never names an encoding.
    int group = -1;
    for (const TextEncodingRow& row : TextEncodings::rows()) {
        if (group != -1 && row.group != group)
            popup->insertSeparator(popup->count());
        group = row.group;
        popup->addItem(row.text, row.encodingName);
    }
    popup->setCurrentIndex(popup->findData(QStringLiteral("macintosh")));
    myABImporter.SetProperty(ImportSetting::Encoding, popup->currentData().toString());
}

void ImportWindow::SeparatorPopupMenu_Open()
{
    myABImporter.SetProperty(ImportSetting::Separator, control<QComboBox>("SeparatorPopupMenu")->currentIndex());
}

void ImportWindow::EnclosingPopupMenu_Open()
{
    myABImporter.SetProperty(ImportSetting::Enclosure, control<QComboBox>("EnclosingPopupMenu")->currentIndex());
}

void ImportWindow::WhiteSpaceCheckBox_Open()
{
    myABImporter.SetProperty(ImportSetting::TrimData, isChecked("WhiteSpaceCheckBox") ? 1 : 0);
}

void ImportWindow::UpdateImportSettings(bool rescanSource)
{
    QuABImporter& e = myABImporter;
    e.SetProperty(ImportSetting::Encoding, control<QComboBox>("TextEncodingPopupMenu")->currentData().toString());
    e.SetProperty(ImportSetting::Separator, control<QComboBox>("SeparatorPopupMenu")->currentIndex());
    e.SetProperty(ImportSetting::Enclosure, control<QComboBox>("EnclosingPopupMenu")->currentIndex());
    int skipDup = 0;
    if (isChecked("SkipDuplicatesCheckBox")) {
        if (isChecked("SkipDuplicatesEmailMatchOption", 0))
            skipDup = 1;
        else if (isChecked("SkipDuplicatesEmailMatchOption", 1))
            skipDup = 2;
    }
    e.SetProperty(ImportSetting::SkipDup, skipDup);
    e.SetProperty(ImportSetting::TrimData, isChecked("WhiteSpaceCheckBox") ? 1 : 0);
    e.SetProperty(ImportSetting::HeaderSkip, isChecked("SkipHeadingsCheckBox") ? 1 : 0);
    e.SetProperty(ImportSetting::ScanFrom, isChecked("ScanFromCheckBox"));
    e.SetProperty(ImportSetting::ScanTo, isChecked("ScanToCheckBox"));
    e.SetProperty(ImportSetting::ScanCC, isChecked("ScanCCCheckBox"));
    e.SetProperty(ImportSetting::ScanOther, isChecked("ScanOtherCheckBox"));

    // A target group counts only while "Create new records in..." is ticked, and only the
    // one its chosen radio button names.
    const bool fileIntoGroup = isChecked("CheckBox2");
    QString exGroup;
    auto* groups = control<QComboBox>("ExistingGroupComboBox");
    if (fileIntoGroup && isChecked("GroupCreateRadio", 0) && groups->currentIndex() >= 0)
        exGroup = groups->currentData().toString();
    QString newGroup;
    if (fileIntoGroup && isChecked("GroupCreateRadio", 1))
        newGroup = control<QLineEdit>("NewGroupNameField")->text();
    e.SetProperty(ImportSetting::ExGroup, exGroup);
    e.SetProperty(ImportSetting::NewGroup, newGroup);

    if (!rescanSource || mySourceKind == SourceKind::None)
        return;
    // The same source read again: the user's columns stay where the new records still have them.
    myRefillKeepsColumns = true;
    if (mySourceKind == SourceKind::MailFolder)
        CheckTigerMailboxInFile();
    else
        CheckInFile();
}

// --- Field mapping ---------------------------------------------------------------------------

void ImportWindow::EnablePreview()
{
    control("PreviewBevelButton")->setEnabled(true);
    control("PreviewButton2")->setEnabled(true);
    mySourceRead = true;
    updateRunImportButton();
    control<QLabel>("FileLineNumber")->setText(myABImporter.GetRecordInfoString());
    // Keeping columns holds for the one read it was asked for; records that arrive any other
    // way (rows handed over from a database table) are a new source.
    const bool keepColumns = myRefillKeepsColumns;
    myRefillKeepsColumns = false;
    PopulateFields(keepColumns);
}

void ImportWindow::updateRunImportButton()
{
    // A second import of the same records must wait until the running job has ended.
    control("RunImportButton")->setEnabled(mySourceRead && !myABImporter.isBusy());
}

void ImportWindow::PopulateFields(bool keepColumns)
{
    const QuStringListRef sample = myABImporter.GetDataSample(0);
    if (!sample || sample->UBound() == -1)
        return;
    const QStringList lines = sample->items();
    // Some pop-ups are far narrower than their rows; their lists open wide enough to read.
    const QFontMetrics metrics(layoutFont(font(), 0));
    int listWidth = 0;
    for (const QString& line : lines)
        listWidth = std::max(listWidth, metrics.horizontalAdvance(line));
    listWidth += 2 * metrics.averageCharWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const MappingPopup& m : mappingPopups()) {
        auto* popup = control<QComboBox>(m.name, m.index);
        const int chosen = keepColumns ? ExtractFieldID(popup) : -1;
        const QSignalBlocker blocker(popup);
        popup->clear();
        popup->addItem(QString());
        // Each row carries its column, so no column number is ever read back from the text.
        for (int column = 0; column < lines.size(); ++column)
            popup->addItem(lines.at(column), column);
        popup->setCurrentIndex(chosen >= 0 && chosen < lines.size() ? chosen + 1 : 0);
        popup->view()->setMinimumWidth(std::min(listWidth, kMaxPopupListWidth));
    }
    // The engine's mapping and the e-mail warnings follow what the pop-ups now show.
    for (int row = 0; row < 2; ++row)
        updateEmailWarning(row);
    SaveFieldMapping();
}

int ImportWindow::ExtractFieldID(const QComboBox* popup)
{
    if (!popup || popup->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int column = popup->currentData().toInt(&ok);
    return ok ? column : -1;
}

QString ImportWindow::GetPhoneLabelForPhoneStringLabel(const QString& text)
{
    static const QStringList labels { "Home", "Home Fax", "Main", "Mobile", "Pager", "Work", "Work Fax" };
    for (const QString& label : labels) {
        if (text.compare(label, Qt::CaseInsensitive) == 0)
            return label;
    }
    return QStringLiteral("Other");
}

QString ImportWindow::GetFieldLabelForStringLabel(const QString& text)
{
    for (const char* label : { "Home", "Work" }) {
        if (text.compare(QLatin1String(label), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(label);
    }
    return QStringLiteral("Other");
}

void ImportWindow::SaveFieldMapping()
{
    myABImporter.BeginNewIn2OutMapping();
    for (const MappingPopup& m : mappingPopups()) {
        const int column = ExtractFieldID(control<QComboBox>(m.name, m.index));
        const int slot = m.index == ControlRegistry::NoIndex ? 0 : m.index;
        QString label = QStringLiteral("-");
        if (m.labelFrom == LabelFrom::PhoneType)
            label = GetPhoneLabelForPhoneStringLabel(popupText(m.typePopup, m.index));
        else if (m.labelFrom == LabelFrom::FieldType)
            label = GetFieldLabelForStringLabel(popupText(m.typePopup, m.index));
        myABImporter.SetIn2OutMapping(column, m.fieldCode, slot, label);
    }

    for (const TypeWarning& w : typeWarnings()) {
        for (int i = 0; i < w.count; ++i) {
            const bool mapped = std::any_of(w.details.cbegin(), w.details.cend(),
                [&](const QString& detail) { return !popupText(detail, i).isEmpty(); });
            QWidget* icon = control(w.icon, i);
            if (mapped && popupText(w.typePopup, i).isEmpty())
                showWarning(icon, kEmptyTypeWarning);
            else
                icon->hide();
        }
    }
}

void ImportWindow::EmailDetail_Change(int index)
{
    updateEmailWarning(index);
    SaveFieldMapping();
}

void ImportWindow::updateEmailWarning(int index)
{
    const QString text = popupText(QStringLiteral("EmailDetail"), index);
    QWidget* icon = control(QStringLiteral("EmailErrorIcom"), index);
    if (!text.isEmpty() && !text.contains(QLatin1Char('@'))) {
        showWarning(icon, kNoAtWarning);
    } else {
        icon->hide();
        icon->setToolTip(QString());
    }
}

void ImportWindow::showWarning(QWidget* icon, const QString& helpTag)
{
    qobject_cast<QLabel*>(icon)->setPixmap(myErrorIcon);
    icon->setToolTip(helpTag);
    icon->show();
}

// --- Target group, note and import -----------------------------------------------------------

void ImportWindow::ExistingGroupComboBox_Open()
{
    UpdateExistingGroups();
}

void ImportWindow::ExistingGroupComboBox_MouseDown()
{
    UpdateExistingGroups();
}

void ImportWindow::UpdateExistingGroups()
{
    AddressBook* book = myABImporter.addressBook();
    if (!book || !book->isAvailable())
        return;
    auto* combo = control<QComboBox>("ExistingGroupComboBox");
    const QString chosenUid = combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
    const QString shownText = combo->currentText();
    {
        // The refill itself is no choice of the user's: adding the first row would otherwise
        // select it.
        const QSignalBlocker blocker(combo);
        combo->clear();
        for (const ContactGroup& group : book->groups()) {
            // Nested groups and cards of other programs are members, but no contacts.
            combo->addItem(group.name + QStringLiteral(" [")
                    + QString::number(book->contactMemberCount(group.uid)) + QStringLiteral(" contacts]"),
                group.uid);
        }
        const int chosen = chosenUid.isEmpty() ? -1 : combo->findData(chosenUid);
        combo->setCurrentIndex(chosen);
        if (chosen < 0)
            combo->setEditText(shownText);
    }
    // The chosen group is gone: the settings must no longer name it.
    if (!chosenUid.isEmpty() && combo->currentIndex() < 0)
        UpdateImportSettings(false);
}

void ImportWindow::ExistingGroupComboBox_Change()
{
    if (control<QComboBox>("ExistingGroupComboBox")->currentIndex() != -1)
        control<QLineEdit>("NewGroupNameField")->clear();
    UpdateImportSettings(false);
}

void ImportWindow::ExistingGroupComboBox_TextChanged()
{
    auto* combo = control<QComboBox>("ExistingGroupComboBox");
    const QString text = combo->currentText();
    // Text typed over a chosen row names no group any more; keep what was typed.
    if (combo->currentIndex() >= 0 && text != combo->itemText(combo->currentIndex())) {
        const QSignalBlocker blocker(combo);
        const int cursor = combo->lineEdit()->cursorPosition();
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        combo->lineEdit()->setCursorPosition(cursor);
    }
    if (!text.isEmpty())
        control<QLineEdit>("NewGroupNameField")->clear();
    UpdateImportSettings(false);
}

void ImportWindow::clearExistingGroupText()
{
    control<QComboBox>("ExistingGroupComboBox")->clearEditText();
}

void ImportWindow::NewGroupNameField_TextChange()
{
    if (!control<QLineEdit>("NewGroupNameField")->text().isEmpty())
        control<QComboBox>("ExistingGroupComboBox")->setCurrentIndex(-1);
    UpdateImportSettings(false);
}

void ImportWindow::CheckBox2_Action()
{
    const bool ticked = isChecked("CheckBox2");
    control("GroupCreateRadio", 0)->setEnabled(ticked);
    control("GroupCreateRadio", 1)->setEnabled(ticked);
    control("ExistingGroupComboBox")->setEnabled(ticked && isChecked("GroupCreateRadio", 0));
    control("NewGroupNameField")->setEnabled(ticked && isChecked("GroupCreateRadio", 1));
    UpdateImportSettings(false);
}

void ImportWindow::GroupCreateRadio_Action(int index)
{
    control("ExistingGroupComboBox")->setEnabled(index == 0);
    control("NewGroupNameField")->setEnabled(index != 0);
    UpdateImportSettings(false);
}

void ImportWindow::CheckBox1_Action()
{
    myABImporter.setAddCfxNote(isChecked("CheckBox1"));
}

void ImportWindow::RunImportButton_Action()
{
    myABImporter.SetJob(QuABImporter::JobImport);
    myABImporter.Run();
}

// --- Preview -----------------------------------------------------------------------------------

void ImportWindow::PreviewBevelButton_Action()
{
    FillPreview();
}

void ImportWindow::PreviewButton2_Action()
{
    FillPreview();
}

void ImportWindow::FillPreview()
{
    // A preview opened earlier stays open on its own records; only the newest is closed
    // when another source is chosen.
    auto* preview = new PreviewWindow;
    myPreviewWindow = preview;
    control<QLabel>("FileLineNumber")->setText(myABImporter.GetRecordInfoString());
    // The records are the ones the pop-ups were filled from: the user's mapping stays.
    PopulateFields(true);
    preview->FillUsingStringList(myABImporter.GetAllData());
    preview->watchEngine(&myABImporter);
    preview->show();
}

// --- Window events -------------------------------------------------------------------------------

void ImportWindow::closeEvent(QCloseEvent* event)
{
    // A running job is cancelled and waited for, so the address book is never left half written.
    myABImporter.CancelAndWait();
    QMainWindow::closeEvent(event);
}

void ImportWindow::keyPressEvent(QKeyEvent* event)
{
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QMainWindow::keyPressEvent(event);
}

bool ImportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* combo = control<QComboBox>("ExistingGroupComboBox");
        if (watched == combo || watched == combo->lineEdit())
            ExistingGroupComboBox_MouseDown();
    }
    return QMainWindow::eventFilter(watched, event);
}
