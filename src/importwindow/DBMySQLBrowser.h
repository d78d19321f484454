#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

class BusyIndicator;
class DBBrowserSession;
class HeadedListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeView;
class QuABImporter;
struct DBHandOver;
struct DBListing;

/// The database browser: the user connects to a MySQL or MariaDB server, looks through its
/// tables (a chosen table's fields and rows) and hands one table's rows to the import engine
/// of the import window that opened the browser last.
///
/// The server is reached on a worker thread (DBBrowserSession), so the window stays
/// responsive; the busy indicator turns while it waits. There is one browser at a time
/// (instance()); closing it cancels what runs and ends its connection.
class DBMySQLBrowser : public QMainWindow
{
    Q_OBJECT

public:
    /// The open browser, or a new one when none is open.
    static DBMySQLBrowser* instance();

    /// The engine that receives the rows; the browser does not own it.
    void SetABImporter(QuABImporter* engine);
    QuABImporter* abImporter() const { return myABImporter; }

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QLineEdit* DBAddressField = nullptr;
        QLineEdit* DBDBNameField = nullptr;
        QLineEdit* DBAccountField = nullptr;
        QLineEdit* DBPasswordField = nullptr;
        QComboBox* PopupMenu1 = nullptr;
        QPushButton* DBConnectButton = nullptr;
        QTreeView* DBTablesListBox = nullptr;
        QLineEdit* DBPortField = nullptr;
        BusyIndicator* ChasingArrows1 = nullptr;
        QTreeView* DBFieldsListBox = nullptr;
        QPushButton* DBDisconnectButton = nullptr;
        QLabel* DBStatusText = nullptr;
        QTableView* DBValuesListBox = nullptr;
        QPushButton* UseValuesButton = nullptr;
    };

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DBMySQLBrowser();
    ~DBMySQLBrowser() override;

    void Layout();
    void CreateControls();

    // Control events.
    void DBConnectButton_Action();
    void DBTablesListBox_Change();
    void DBDisconnectButton_Action();
    void UseValuesButton_Action();
    void ForwardDataToABImporter();

    // Answers of the connection.
    void connected();
    void connectFailed(const QString& error);
    void tablesListed(const DBListing& tables);
    void fieldsRead(const DBListing& fieldRows);
    void rowsArrived(const QStringList& rowTexts);
    void rowsRead(const DBListing& result);
    void handOverRead(const DBHandOver& rows);

    /// Why the engine cannot take rows now; empty when it can.
    QString engineRefusal() const;
    QString selectedTable() const;
    void setBusy(bool busy);
    void setStatus(const QString& text);
    void finishTableRead();
    void dropPartialRows();
    void finishForwarding();
    enum class SessionEnd { Now, Later };
    void endSession(SessionEnd end);
    void setTables(const QStringList& names);
    void showMessage(const QString& text);

    DBBrowserSession* myMySQLDatabase = nullptr; // the connection of the last attempt
    QPointer<QuABImporter> myABImporter;
    QString myConnectionSummary;
    QString myStatusBeforeForwarding;
    bool myFillingTables = false;
    bool myReadingRows = false; // the values list shows the rows of a read still running
    bool myForwarding = false;
    bool myClosed = false;

    Controls myUi;

    HeadedListModel* myTables = nullptr;
    HeadedListModel* myFields = nullptr;
    HeadedListModel* myValues = nullptr;
};
