#pragma once

#include "addressbook/Contact.h"
#include "export/ExportResult.h"
#include "exportwindows/ExportTarget.h"
#include "platform/JobRunner.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <memory>

class ExportProgressRelay;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QuABExcelExporter;
class QuABExporter;
class WindowJobCloser;

/// An export window: the user picks all contacts or one group's members, sees how many they
/// are, and presses Export; the window asks for the file, runs the export on a worker thread
/// with the export progress window, and reports. One class serves the six export targets
/// (ExportTarget); its object name is the target's class name.
///
/// The export works on a copy of the chosen contacts taken as it starts. While it runs, the
/// window's controls wait disabled. Closing the window then is Cancel, done the way of every
/// window that runs jobs (WindowJobCloser): the window hides at once, the progress window stays
/// until the export has stopped, and the window says how many contacts were written. A
/// completed export closes the window; after a failure it stays open so that the user can
/// choose another file. The window deletes itself when closed.
class ExportWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ExportWindow(ExportTarget::Id target, QWidget* parent = nullptr);
    ~ExportWindow() override;

    const ExportTarget& target() const { return myTarget; }
    bool isExporting() const { return myRunner.isRunning(); }
    /// The progress of the running export; nullptr when none runs.
    ExportProgressRelay* progress() const { return myProgress; }

    /// Brings the range buttons, the group pop-up and the count in line with each other and
    /// with the address book; refills the pop-up, back on its first group.
    void UpdateControls();
    /// The members of the group with that unique ID (any letter case) that are contacts;
    /// none for an unknown ID.
    QList<Contact> FindContactsForUniqueGroupID(const QString& groupId) const;
    void UpdateCountField();

    /// The controls the window's code touches, bound from its target's layout table. Only the
    /// GMX window has the language pop-up, the last member.
    struct Controls
    {
        QRadioButton* ExportAllRecords = nullptr;
        QRadioButton* ExportGroup = nullptr;
        QComboBox* GroupPopUp = nullptr;
        QPushButton* PushButton1 = nullptr;
        QPushButton* PushButton2 = nullptr;
        QLabel* CountField = nullptr;
        QComboBox* LocaleSettings = nullptr;
    };

signals:
    /// An export has ended, before its outcome is shown.
    void exportEnded(const ExportResult& result);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void ExportAllRecords_Action();
    void ExportGroup_Action();
    void GroupPopUp_Change();
    void PushButton1_Action();
    void PushButton2_Action();
    void LocaleSettings_Open();

    /// Excel: false when the chosen contacts don't fit a worksheet and the user declines to
    /// export those that do.
    bool askToFitWorksheet();
    void startExport(const QString& fileName);
    /// \a fileWritten: false when the export stopped before it opened the file.
    void finishExport(const ExportResult& result, const QString& fileName, bool fileWritten,
        const QString& firstReplacedName, const QString& firstCutName);
    void setControlsEnabled(bool enabled);
    void message(QMessageBox::Icon icon, const QString& text);
    /// How many contacts the chosen range holds.
    int chosenCount() const;
    /// While the process' store is still opening: the count waits, busy, and everything that
    /// needs the store is done once it is open.
    void waitForAddressBook();

    const ExportTarget& myTarget;

    Controls myUi;

    // The text layout's exporter (made with the window, or at each Export press), or the
    // worksheet's.
    std::unique_ptr<QuABExporter> myExporter;
    std::unique_ptr<QuABExcelExporter> myExcelExporter;

    JobRunner myRunner;
    WindowJobCloser* myJobCloser = nullptr;
    ExportProgressRelay* myProgress = nullptr;
    QWidget* myBookBusy = nullptr; // shown while the store opens
    bool myExportWaitsForBook = false;
};
