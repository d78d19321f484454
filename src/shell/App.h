#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <memory>

class ImportWindow;
class QuLogManager;
class QuPreferences;

/// The program's application object: it starts the program, handles the menu commands
/// bound to it, and owns the preferences store, the log manager and the logo from the
/// open event to the end of the process. One per process.
class App : public QObject
{
    Q_OBJECT

public:
    explicit App(QObject* parent = nullptr);
    ~App() override;

    /// The one application object, or nullptr before it is made.
    static App* instance();

    /// Registers the file types, builds the menu bar, binds the menu commands and opens the
    /// first import window; the open event follows once the event loop runs.
    void startUp();

    void Event_Open();
    void Event_Close() { }
    /// Creates the preferences store, the log manager and the logo.
    void Init();

    bool _AppleAboutContaflux_Action();
    bool _FileNewImport_Action();
    bool _HelpSystemProfile_Action();
    bool _HelpKeepmeInformed_Action();
    bool _HelpABBrowserAccessWeb_Action();
    bool _HelpABIntranetSharingWeb_Action();
    bool _NewExportForWEB_Action();
    bool _NewExportAsCSVforGMX_Action();
    bool _NewExportAsExcelFile_Action();
    bool _NewExportAcCSVforPlaxo_Action();
    bool _AppleCheckVersion_Action();
    bool _NewExportAsCSV_Action();
    bool _NewExportAsTSVforYahooMail_Action();
    bool _HelpWebAnalytics_Action();

    /// Kind 1: whether a record preview window is open. Any other kind: false.
    bool IsWindowOpen(int kind) const;

    /// The 80 by 80 logo with its mask; nullptr before the open event.
    const QPixmap* GetAppIcon() const { return myAppLogo.get(); }
    /// The preferences store; nullptr before the open event.
    QuPreferences* GetPreferences() const { return myPreferences.get(); }
    QuLogManager* GetLogManager() const { return theLogManager.get(); }

    static int MajorVersion();
    static int MinorVersion();
    static int BugVersion();
    static int NonReleaseVersion();

    /// Opens a further import window with its own engine and the shared menus.
    ImportWindow* newImportWindow();

    /// Ends the program after an error escaped an event handler: tells the user, cancels
    /// running jobs by closing every window, and leaves the event loop with a failure code.
    static void endAfterEscapedError(const QString& what);

    /// Shows the single export window of the target (an ExportTarget::Id), made when none is open.
    QWidget* showExportWindow(int target);

private:
    void bindMenuCommands();

    std::unique_ptr<QuLogManager> theLogManager;
    std::unique_ptr<QuPreferences> myPreferences;
    std::unique_ptr<QPixmap> myAppLogo;
    QHash<int, QPointer<QWidget>> myExportWindows;
};
