#pragma once

#include "import/RecordSet.h"

#include <QPointer>
#include <QWidget>

class PreviewRecordModel;
class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;
class QuABImporter;
class QuShiftControl;

/// The record preview: one row per record of the engine's record set, with a tick that is
/// the record's own selected flag, and the selected record field by field beside it. The
/// window keeps the set it was filled with; once its engine reads another source or takes
/// other rows, the window turns read-only, so a tick never lands on a record the import no
/// longer reads.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWindow(QWidget* parent = nullptr);

    /// Shows the records and their headings (the set's own, not copies) and refreshes the
    /// rest of the window. An empty set empties both lists and leaves the texts alone.
    void FillUsingStringList(const RecordSetPtr& records);
    /// The engine whose records the window shows. When the engine replaces its record set
    /// (or goes away) the window turns read-only.
    void watchEngine(QuABImporter* engine);
    bool isReadOnly() const;

    /// Shows the selected record in the detail list, the record's info and the help text,
    /// then the counter.
    void UpdateAll();
    /// Recounts the ticked rows into RecordInfoField.
    void UpdateCounters();

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QTableView* RecordsListBox = nullptr;
        QTreeWidget* DetailListBox = nullptr;
        QLabel* HelpDetailStaticText = nullptr;
        QLabel* RecordInfoField = nullptr;
        QLabel* DetailInfoField = nullptr;
        QPushButton* BevelButton1 = nullptr;
        QuShiftControl* QuShiftControl1 = nullptr;
    };

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void setDetailColumns();
    /// The selected row of the records list; -1 for none.
    int selectedRow() const;
    void selectRow(int row);
    void checkStillCurrent();
    void turnReadOnly();

    // Control events.
    void RecordsListBox_KeyDown(int key);
    void RecordsListBox_DoubleClick();
    void RecordsListBox_CellAction(int row);
    void RecordsListBox_Change();
    void DetailListBox_DoubleClick();
    void BevelButton1_Open();
    void BevelButton1_Action(QAction* action);
    void QuShiftControl1_Open();

    RecordSetPtr mySList;
    QuStringListRef myHeading;
    QPointer<QuABImporter> myEngine;
    bool myWatching = false;
    PreviewRecordModel* myModel = nullptr;
    // The window width the bar and the controls beside it are placed for.
    int myBarPlacedForWidth = 0;

    Controls myUi;
};
