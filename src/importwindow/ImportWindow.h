#pragma once

#include "import/QuABImporter.h"
#include "importwindow/ImportWindowControls.h"
#include "importwindow/PreviewWindow.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class ExistingGroupList;
class FileDropButton;
class ImportEngineWindows;
class MappingPopups;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QUrl;
class TabPageGeometry;
class WindowJobCloser;

namespace LaidOut {
struct Control;
}

/// The import window: the user chooses a source, sets its options, maps its columns onto
/// address book fields, picks the target group and starts the import. Records, headings,
/// settings and the field mapping live in the window's own engine, `myABImporter`; the
/// window writes them through the engine's operations and hears back through its signals.
///
/// The window is built from the layout table (ImportWindowLayout) and shows itself, and
/// deletes itself when closed. Closed while its engine runs a job, it does as every window
/// that runs jobs (WindowJobCloser): the job is cancelled (an import saves what it made), the
/// window hides at once, the job's progress window stays until the job has ended, and then
/// the window and its engine go.
class ImportWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// `menuBar`, when given, is installed before anything else (the window takes it over).
    explicit ImportWindow(QMenuBar* menuBar = nullptr, QWidget* parent = nullptr);
    /// Builds the window on an engine that writes into the given store (tests).
    ImportWindow(AddressBook* addressBook, QMenuBar* menuBar, QWidget* parent = nullptr);
    ~ImportWindow() override;

    /// A control by its layout name, or a control array's member by name and index;
    /// nullptr when there is none.
    QWidget* control(const QString& name, int index = -1) const;
    template <class T> T* control(const QString& name, int index = -1) const
    {
        return qobject_cast<T*>(control(name, index));
    }

    /// The window's engine; the database browser feeds it rows.
    QuABImporter& engine() { return myABImporter; }

    /// The engine has read a source (or received rows): enables the preview and import
    /// buttons, shows the engine's summary and refills the mapping pop-ups, keeping their
    /// columns when the read was of the same source (see PopulateFields).
    void EnablePreview(bool keepColumns = false);
    /// Refills every mapping pop-up from the engine's first record. With `keepColumns` (the
    /// same source, read again or previewed) each pop-up keeps its column while the new
    /// sample has it; otherwise every pop-up shows no column.
    void PopulateFields(bool keepColumns = false);
    /// Sends the engine the mapping the pop-ups show and refreshes the type warnings.
    void SaveFieldMapping();
    /// Writes every setting into the engine; with `rescanSource`, reads the chosen text file
    /// or mail folder again.
    void UpdateImportSettings(bool rescanSource);
    /// Makes the last chosen item the text-file source and starts its test; the request comes
    /// back with the test's end.
    void CheckInFile(QuABImporter::RunRequest request = {});
    /// Makes the last chosen item the mail-folder source and starts its test.
    void CheckTigerMailboxInFile(QuABImporter::RunRequest request = {});
    /// Refills the group combo box with the address book's groups.
    void UpdateExistingGroups();
    /// Opens a new preview window on the engine's records and refills the mapping pop-ups.
    void FillPreview();

    /// The source column the pop-up's selected row stands for; -1 for the empty row or none.
    static int ExtractFieldID(const QComboBox* popup);
    static QString GetPhoneLabelForPhoneStringLabel(const QString& text);
    static QString GetFieldLabelForStringLabel(const QString& text);
    /// ".../<parent folder>/<name>", or the name alone for an item without a parent folder.
    static QString itemPathText(const QString& path);

    /// The preview window opened last; a new source closes it.
    PreviewWindow* previewWindow() const { return myPreviewWindow; }

    /// The warning picture that the warning icons show.
    const QPixmap& errorIcon() const { return myErrorIcon; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class SourceKind { None, TextFile, MailFolder };

    using Controls = ImportWindowControls;

    void build(QMenuBar* menuBar);
    void placeControl(QWidget* control, const LaidOut::Control& row);
    void bindEvents();
    void open();

    // Control events.
    void BevelButton1_DropObject(const QList<QUrl>& urls);
    void BevelButton1_Open();
    void BevelButton1_Action();
    void BevelButton2_DropObject(const QList<QUrl>& urls);
    void BevelButton2_Open();
    void BevelButton2_Action();
    void BevelButton3_Action();
    void TextEncodingPopupMenu_Open();
    void SeparatorPopupMenu_Open();
    void EnclosingPopupMenu_Open();
    void WhiteSpaceCheckBox_Open();
    void EmailDetail_Change(int index);
    void ExistingGroupComboBox_Change();
    void ExistingGroupComboBox_TextChanged();
    void ExistingGroupComboBox_Open();
    void ExistingGroupComboBox_MouseDown();
    void NewGroupNameField_TextChange();
    void CheckBox1_Action();
    void CheckBox2_Action();
    void GroupCreateRadio_Action(int index);
    void RunImportButton_Action();
    void PreviewBevelButton_Action();
    void PreviewButton2_Action();
    void clearExistingGroupText();
    void updateRunImportButton();
    void testEnded(const JobOutcome& outcome, const QuABImporter::RunRequest& request);

    QuABImporter myABImporter;
    ImportEngineWindows* myEngineWindows = nullptr; // progress windows and message boxes of the engine
    QPixmap myErrorIcon;
    QString myInFile; // empty: none
    QPointer<PreviewWindow> myPreviewWindow;
    // Which kind of source was chosen last decides whether an option change reads it again.
    SourceKind mySourceKind = SourceKind::None;
    // A source has been read: from then on Import is on whenever no job runs.
    bool mySourceRead = false;
    WindowJobCloser* myJobCloser = nullptr;

    QList<QWidget*> myControls; // in layout table order
    Controls myUi;
    std::unique_ptr<MappingPopups> myMappingPopups;
    std::unique_ptr<ExistingGroupList> myExistingGroups;
    QWidget* myBookBusy = nullptr; // beside the group list while the store opens
    QTabWidget* TabPanel1 = nullptr;
    TabPageGeometry* myTabGeometry = nullptr;
    QButtonGroup* myGroupCreateRadios = nullptr;
    QButtonGroup* mySkipDuplicatesOptions = nullptr;
};
