#include "ImportWindow.h"

#include "addressbook/AddressBook.h"
#include "base/ShownText.h"
#include "import/ImportEngineWindows.h"
#include "import/ImportProgressWindow.h"
#include "import/TestFileProgressWindow.h"
#include "importwindow/DBMySQLBrowser.h"
#include "importwindow/ExistingGroupList.h"
#include "importwindow/FileDropButton.h"
#include "importwindow/ImportWindowLayout.h"
#include "importwindow/MappingPopups.h"
#include "importwindow/TabPageGeometry.h"
#include "platform/TextEncodings.h"
#include "platform/UiServices.h"
#include "widgets/BusyIndicator.h"
#include "widgets/LaidOutFont.h"
#include "widgets/ProjectPictures.h"
#include "widgets/QuStandardEvent.h"
#include "widgets/WindowJobCloser.h"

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

namespace {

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
    if (!(flags & LaidOut::DefaultFontSize))
        font = LaidOutFont::font(font);
    font.setBold(flags & LaidOut::Bold);
    font.setItalic(flags & LaidOut::Italic);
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

    myControls = LaidOut::build(
        ImportWindowLayout::controls(),
        [this](const LaidOut::Control& row) { return TabPanel1->widget(row.page - 1); }, myUi,
        [this](QWidget* control, const LaidOut::Control& row) { placeControl(control, row); });

    myErrorIcon = makeErrorIcon();
    myMappingPopups = std::make_unique<MappingPopups>(myUi, myErrorIcon);
    myExistingGroups = std::make_unique<ExistingGroupList>(myUi.ExistingGroupComboBox);

    bindEvents();
    open();
    show();
}

void ImportWindow::placeControl(QWidget* control, const LaidOut::Control& row)
{
    myTabGeometry->place(control, row.rect);
    // A radio button joins its group as it is made, before the next one is ticked: until then
    // it would untick every ungrouped radio button of its page.
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        const bool groupCreate
            = std::ranges::find(myUi.GroupCreateRadio, radio) != myUi.GroupCreateRadio.end();
        (groupCreate ? myGroupCreateRadios : mySkipDuplicatesOptions)->addButton(radio, row.slot.index());
    }
}

void ImportWindow::bindEvents()
{
    const Controls& ui = myUi;
    // Mapping pop-ups: every change sends the whole mapping again.
    for (const MappingPopups::Popup& m : myMappingPopups->popups()) {
        int emailRow = 0;
        if (myMappingPopups->isEmailPopup(m.popup, &emailRow)) {
            connect(m.popup, &QComboBox::currentIndexChanged, this,
                [this, emailRow] { EmailDetail_Change(emailRow); });
        } else {
            connect(m.popup, &QComboBox::currentIndexChanged, this, &ImportWindow::SaveFieldMapping);
        }
    }
    // A type is part of the mapping's keys: the label the user sees is the one the import uses.
    for (QComboBox* type : myMappingPopups->typePopups())
        connect(type, &QComboBox::currentIndexChanged, this, &ImportWindow::SaveFieldMapping);

    // Options that change how a source is read: the chosen file or folder is read again.
    for (QComboBox* popup : { ui.TextEncodingPopupMenu, ui.SeparatorPopupMenu, ui.EnclosingPopupMenu })
        connect(popup, &QComboBox::currentIndexChanged, this, [this] { UpdateImportSettings(true); });
    for (QCheckBox* box : { ui.WhiteSpaceCheckBox, ui.SkipHeadingsCheckBox })
        connect(box, &QCheckBox::toggled, this, [this] { UpdateImportSettings(true); });
    // The scan options say nothing about a text file.
    for (QCheckBox* box : { ui.ScanFromCheckBox, ui.ScanToCheckBox, ui.ScanCCCheckBox, ui.ScanOtherCheckBox })
        connect(box, &QCheckBox::toggled, this,
            [this] { UpdateImportSettings(mySourceKind == SourceKind::MailFolder); });

    // Duplicate options only change what the import does.
    QCheckBox* skipDuplicates = ui.SkipDuplicatesCheckBox;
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
    QComboBox* groups = ui.ExistingGroupComboBox;
    connect(groups, &QComboBox::currentIndexChanged, this, &ImportWindow::ExistingGroupComboBox_Change);
    connect(groups, &QComboBox::editTextChanged, this, &ImportWindow::ExistingGroupComboBox_TextChanged);
    groups->installEventFilter(this);
    groups->lineEdit()->installEventFilter(this);
    connect(ui.NewGroupNameField, &QLineEdit::textChanged, this, &ImportWindow::NewGroupNameField_TextChange);
    connect(ui.CheckBox1, &QCheckBox::toggled, this, &ImportWindow::CheckBox1_Action);
    connect(ui.CheckBox2, &QCheckBox::toggled, this, &ImportWindow::CheckBox2_Action);
    connect(myGroupCreateRadios, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            GroupCreateRadio_Action(index);
    });
    connect(ui.RunImportButton, &QPushButton::clicked, this, &ImportWindow::RunImportButton_Action);
    connect(ui.PreviewBevelButton, &QPushButton::clicked, this, &ImportWindow::PreviewBevelButton_Action);
    connect(ui.PreviewButton2, &QPushButton::clicked, this, &ImportWindow::PreviewButton2_Action);

    // Sources.
    connect(ui.BevelButton1, &QPushButton::clicked, this, &ImportWindow::BevelButton1_Action);
    connect(ui.BevelButton1, &FileDropButton::urlsDropped, this, &ImportWindow::BevelButton1_DropObject);
    connect(ui.BevelButton2, &QPushButton::clicked, this, &ImportWindow::BevelButton2_Action);
    connect(ui.BevelButton2, &FileDropButton::urlsDropped, this, &ImportWindow::BevelButton2_DropObject);
    connect(ui.BevelButton3, &QPushButton::clicked, this, &ImportWindow::BevelButton3_Action);

    // The engine reports back by signals only; its GUI side shows its progress and messages.
    myEngineWindows = new ImportEngineWindows(&myABImporter, this);
    myJobCloser = new WindowJobCloser(this, myABImporter.jobRunner(), [this] { myABImporter.CancelAll(); });
    connect(&myABImporter, &QuABImporter::testFinished, this, &ImportWindow::testEnded);
    connect(&myABImporter, &QuABImporter::jobFinished, this, &ImportWindow::clearExistingGroupText);
    connect(&myABImporter, &QuABImporter::busyChanged, this, &ImportWindow::updateRunImportButton);

    // The store may still be opening: the group list waits for it, busy, and fills in then;
    // an import asked for meanwhile starts then too.
    if (myABImporter.isOpeningAddressBook()) {
        myBookBusy = new BusyIndicator(ui.ExistingGroupComboBox->parentWidget());
        myBookBusy->setObjectName(QStringLiteral("AddressBookBusy"));
        const QRect groups = myTabGeometry->placedRect(ui.ExistingGroupComboBox);
        const QSize size = myBookBusy->sizeHint();
        myTabGeometry->place(
            myBookBusy, QRect(QPoint(groups.right() + 8, groups.center().y() - size.height() / 2), size));
        myBookBusy->show();
        connect(&myABImporter, &QuABImporter::addressBookOpened, this, [this] {
            delete std::exchange(myBookBusy, nullptr);
            UpdateExistingGroups();
        });
    }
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
    const QList<LaidOut::Control>& rows = ImportWindowLayout::controls();
    for (qsizetype i = 0; i < rows.size() && i < myControls.size(); ++i) {
        if (QLatin1String(rows[i].name) == name && rows[i].slot.index() == index)
            return myControls[i];
    }
    return nullptr;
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
    myUi.BevelButton1->setAcceptDrops(true);
}

void ImportWindow::BevelButton2_Open()
{
    myUi.BevelButton2->setAcceptDrops(true);
}

void ImportWindow::BevelButton1_Action()
{
    myInFile.clear();
    myInFile = UiServices::instance().openFile(this, QString(), QString(), tr("All Files (*)"));
    CheckInFile();
}

void ImportWindow::BevelButton2_Action()
{
    myInFile.clear();
    myInFile = UiServices::instance().chooseFolder(this, QString(), QString());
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
    CheckTigerMailboxInFile();
}

void ImportWindow::CheckInFile(QuABImporter::RunRequest request)
{
    if (myInFile.isEmpty())
        return;
    mySourceKind = SourceKind::TextFile;
    myUi.MailScanFolderPathField->clear();
    myUi.FilePathField->setText(itemPathText(myInFile));
    if (myPreviewWindow)
        myPreviewWindow->close();
    myABImporter.SetSimpleInFile(myInFile);
    myABImporter.SetJob(QuABImporter::JobTestSource);
    myABImporter.Run(request);
}

void ImportWindow::CheckTigerMailboxInFile(QuABImporter::RunRequest request)
{
    if (myInFile.isEmpty())
        return;
    mySourceKind = SourceKind::MailFolder;
    myUi.FilePathField->clear();
    myUi.MailScanFolderPathField->setText(itemPathText(myInFile));
    if (myPreviewWindow)
        myPreviewWindow->close();
    myABImporter.SetSimpleTigerMailboxInFile(myInFile);
    myABImporter.SetJob(QuABImporter::JobTestMailFolder);
    myABImporter.Run(request);
}

// --- Options ---------------------------------------------------------------------------------

void ImportWindow::TextEncodingPopupMenu_Open()
{
    QComboBox* popup = myUi.TextEncodingPopupMenu;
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
    myABImporter.SetProperty(ImportSetting::Separator, myUi.SeparatorPopupMenu->currentIndex());
}

void ImportWindow::EnclosingPopupMenu_Open()
{
    myABImporter.SetProperty(ImportSetting::Enclosure, myUi.EnclosingPopupMenu->currentIndex());
}

void ImportWindow::WhiteSpaceCheckBox_Open()
{
    myABImporter.SetProperty(ImportSetting::TrimData, myUi.WhiteSpaceCheckBox->isChecked() ? 1 : 0);
}

void ImportWindow::UpdateImportSettings(bool rescanSource)
{
    const Controls& ui = myUi;
    QuABImporter& e = myABImporter;
    e.SetProperty(ImportSetting::Encoding, ui.TextEncodingPopupMenu->currentData().toString());
    e.SetProperty(ImportSetting::Separator, ui.SeparatorPopupMenu->currentIndex());
    e.SetProperty(ImportSetting::Enclosure, ui.EnclosingPopupMenu->currentIndex());
    int skipDup = 0;
    if (ui.SkipDuplicatesCheckBox->isChecked()) {
        if (ui.SkipDuplicatesEmailMatchOption[0]->isChecked())
            skipDup = 1;
        else if (ui.SkipDuplicatesEmailMatchOption[1]->isChecked())
            skipDup = 2;
    }
    e.SetProperty(ImportSetting::SkipDup, skipDup);
    e.SetProperty(ImportSetting::TrimData, ui.WhiteSpaceCheckBox->isChecked() ? 1 : 0);
    e.SetProperty(ImportSetting::HeaderSkip, ui.SkipHeadingsCheckBox->isChecked() ? 1 : 0);
    e.SetProperty(ImportSetting::ScanFrom, ui.ScanFromCheckBox->isChecked());
    e.SetProperty(ImportSetting::ScanTo, ui.ScanToCheckBox->isChecked());
    e.SetProperty(ImportSetting::ScanCC, ui.ScanCCCheckBox->isChecked());
    e.SetProperty(ImportSetting::ScanOther, ui.ScanOtherCheckBox->isChecked());

    // A target group counts only while "Create new records in..." is ticked, and only the
    // one its chosen radio button names.
    const bool fileIntoGroup = ui.CheckBox2->isChecked();
    QString exGroup;
    if (fileIntoGroup && ui.GroupCreateRadio[0]->isChecked())
        exGroup = myExistingGroups->chosenUid();
    QString newGroup;
    if (fileIntoGroup && ui.GroupCreateRadio[1]->isChecked())
        newGroup = ui.NewGroupNameField->text();
    e.SetProperty(ImportSetting::ExGroup, exGroup);
    e.SetProperty(ImportSetting::NewGroup, newGroup);

    if (!rescanSource || mySourceKind == SourceKind::None)
        return;
    // The same source read again: the user's columns stay where the new records still have them.
    const QuABImporter::RunRequest sameSource { .keepColumns = true };
    if (mySourceKind == SourceKind::MailFolder)
        CheckTigerMailboxInFile(sameSource);
    else
        CheckInFile(sameSource);
}

// --- Field mapping ---------------------------------------------------------------------------

void ImportWindow::testEnded(const JobOutcome& outcome, const QuABImporter::RunRequest& request)
{
    // A test that was stopped left the records as they were; a superseded one is followed by
    // the read that took its place, which brings its own request.
    if (outcome.kind() == JobOutcome::Kind::Superseded || outcome.kind() == JobOutcome::Kind::Cancelled)
        return;
    EnablePreview(request.keepColumns);
}

void ImportWindow::EnablePreview(bool keepColumns)
{
    myUi.PreviewBevelButton->setEnabled(true);
    myUi.PreviewButton2->setEnabled(true);
    mySourceRead = true;
    updateRunImportButton();
    myUi.FileLineNumber->setText(myABImporter.GetRecordInfoString());
    PopulateFields(keepColumns);
}

void ImportWindow::updateRunImportButton()
{
    // A second import of the same records must wait until the running job has ended.
    myUi.RunImportButton->setEnabled(mySourceRead && !myABImporter.isBusy());
}

void ImportWindow::PopulateFields(bool keepColumns)
{
    const QuStringListRef sample = myABImporter.GetDataSample(0);
    if (!sample || sample->UBound() == -1)
        return;
    // The pop-ups show each column by the start of its sample value.
    QStringList lines = sample->items();
    for (QString& line : lines)
        line = ShownText::cut(line);
    // Some pop-ups are far narrower than their rows; their lists open wide enough to read.
    const QFontMetrics metrics(layoutFont(font(), 0));
    int listWidth = 0;
    for (const QString& line : lines)
        listWidth = std::max(listWidth, metrics.horizontalAdvance(line));
    listWidth += 2 * metrics.averageCharWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    myMappingPopups->refill(lines, keepColumns, listWidth);
    // The engine's mapping and the e-mail warnings follow what the pop-ups now show.
    for (int row = 0; row < myMappingPopups->emailRowCount(); ++row)
        myMappingPopups->updateEmailWarning(row);
    SaveFieldMapping();
}

int ImportWindow::ExtractFieldID(const QComboBox* popup)
{
    return MappingPopups::columnOf(popup);
}

QString ImportWindow::GetPhoneLabelForPhoneStringLabel(const QString& text)
{
    return MappingPopups::phoneLabelFor(text);
}

QString ImportWindow::GetFieldLabelForStringLabel(const QString& text)
{
    return MappingPopups::fieldLabelFor(text);
}

void ImportWindow::SaveFieldMapping()
{
    myMappingPopups->send(myABImporter);
}

void ImportWindow::EmailDetail_Change(int index)
{
    myMappingPopups->updateEmailWarning(index);
    SaveFieldMapping();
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
    // The chosen group is gone: the settings must no longer name it.
    if (myExistingGroups->refill(*book))
        UpdateImportSettings(false);
}

void ImportWindow::ExistingGroupComboBox_Change()
{
    if (myUi.ExistingGroupComboBox->currentIndex() != -1)
        myUi.NewGroupNameField->clear();
    UpdateImportSettings(false);
}

void ImportWindow::ExistingGroupComboBox_TextChanged()
{
    myExistingGroups->dropTypedOverChoice();
    if (!myUi.ExistingGroupComboBox->currentText().isEmpty())
        myUi.NewGroupNameField->clear();
    UpdateImportSettings(false);
}

void ImportWindow::clearExistingGroupText()
{
    myUi.ExistingGroupComboBox->clearEditText();
}

void ImportWindow::NewGroupNameField_TextChange()
{
    if (!myUi.NewGroupNameField->text().isEmpty())
        myUi.ExistingGroupComboBox->setCurrentIndex(-1);
    UpdateImportSettings(false);
}

void ImportWindow::CheckBox2_Action()
{
    const Controls& ui = myUi;
    const bool ticked = ui.CheckBox2->isChecked();
    ui.GroupCreateRadio[0]->setEnabled(ticked);
    ui.GroupCreateRadio[1]->setEnabled(ticked);
    ui.ExistingGroupComboBox->setEnabled(ticked && ui.GroupCreateRadio[0]->isChecked());
    ui.NewGroupNameField->setEnabled(ticked && ui.GroupCreateRadio[1]->isChecked());
    UpdateImportSettings(false);
}

void ImportWindow::GroupCreateRadio_Action(int index)
{
    myUi.ExistingGroupComboBox->setEnabled(index == 0);
    myUi.NewGroupNameField->setEnabled(index != 0);
    UpdateImportSettings(false);
}

void ImportWindow::CheckBox1_Action()
{
    myABImporter.setAddCfxNote(myUi.CheckBox1->isChecked());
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
    myUi.FileLineNumber->setText(myABImporter.GetRecordInfoString());
    // The records are the ones the pop-ups were filled from: the user's mapping stays.
    PopulateFields(true);
    preview->FillUsingStringList(myABImporter.GetAllData());
    preview->watchEngine(&myABImporter);
    preview->show();
}

// --- Window events -------------------------------------------------------------------------------

void ImportWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (myJobCloser->closing())
        myEngineWindows->windowClosed();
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
        QComboBox* combo = myUi.ExistingGroupComboBox;
        if (watched == combo || watched == combo->lineEdit())
            ExistingGroupComboBox_MouseDown();
    }
    return QMainWindow::eventFilter(watched, event);
}
