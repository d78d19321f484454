/*
 * Builds the process's single set of menus and actions from the static row table, then lets
 * windows show them and other code attach commands to them. build walks rows() in order, creating
 * each top-level menu, then adding separators, the export submenu and items to the menu that their
 * parent name finds in m_entries. Each entry keeps its action, submenu, flags and handler. bind
 * and setUnavailable change an entry and recompute its action's enabled state through
 * updateEnabled. A triggered action runs Quit through OrderlyQuit, the five edit items against the
 * focused text widget, and any other item through its bound handler.
 */
#include "MenuBar1.h"

#include "base/AppSettings.h"
#include "widgets/OrderlyQuit.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
using Kind = MenuBar1::Kind;

// Shortcuts name the Command key; Ctrl stands in for it here.
QKeySequence shortcutFor(const char* text)
{
    // Only the "Cmd+" prefix is rewritten, so "Cmd+Q" becomes "Ctrl+Q"; on macOS Qt maps Ctrl in a
    // key sequence to the Command key, so the shortcut still lands there.
    QString sequence = QString::fromLatin1(text);
    sequence.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    return QKeySequence(sequence);
}

bool isEditItem(const QString& name)
{
    // Built once on the first call; these five names are routed to runEditCommand instead of to a
    // bound handler.
    static const QStringList names { QStringLiteral("EditUndo"), QStringLiteral("EditCut"),
        QStringLiteral("EditCopy"), QStringLiteral("EditPaste"), QStringLiteral("EditClear") };
    return names.contains(name);
}
} // namespace

const QList<MenuBar1::Row>& MenuBar1::rows()
{
    // A parent row must come before its children, since build finds the parent menu by name among
    // the entries already built; the export items follow their "FileNewExport" row for the same
    // reason. Separators carry a nullptr shortcut, which build treats like an empty one. The Plaxo
    // row's text is read from AppSettings once, when the table is first built.
    static const QList<Row> table = {
        { "FileMenu", Kind::Menu, nullptr, QStringLiteral("&File"), "", true },
        { "FileNewImport", Kind::Item, "FileMenu", QStringLiteral("New Import..."), "", true },
        { "FileNewImportfromDB", Kind::Item, "FileMenu", QStringLiteral("New Import from Database..."), "",
            false },
        { "UntitledMenu5", Kind::Separator, "FileMenu", QStringLiteral("-"), nullptr, false },
        { "FileNewExport", Kind::Item, "FileMenu", QStringLiteral("New Export"), nullptr, true },
        { "NewExportAsCSV", Kind::Item, "FileNewExport", QStringLiteral("As CSV (most fields)..."), "",
            false },
        { "NewExportAcCSVforPlaxo", Kind::Item, "FileNewExport",
            QStringLiteral("As CSV for ") + AppSettings::plaxoDomain() + QStringLiteral("..."), "", true },
        { "NewExportForWEB", Kind::Item, "FileNewExport", QStringLiteral("As CSV for WEB.DE..."), "", true },
        { "NewExportAsCSVforGMX", Kind::Item, "FileNewExport", QStringLiteral("As CSV for GMX..."), "",
            true },
        { "UntitledMenu4", Kind::Separator, "FileNewExport", QStringLiteral("-"), nullptr, false },
        { "NewExportAsTSVforYahooMail", Kind::Item, "FileNewExport",
            QStringLiteral("As TSV for Yahoo Mail..."), "", false },
        { "UntitledMenu3", Kind::Separator, "FileNewExport", QStringLiteral("-"), nullptr, false },
        { "NewExportAsExcelFile", Kind::Item, "FileNewExport", QStringLiteral("As Excel File..."), "", true },
        { "UntitledMenu2", Kind::Separator, "FileMenu", QStringLiteral("-"), nullptr, true },
        { "FileQuit", Kind::QuitItem, "FileMenu", QStringLiteral("Quit"), "Cmd+Q", true },
        { "EditMenu", Kind::Menu, nullptr, QStringLiteral("&Edit"), "", true },
        { "EditUndo", Kind::Item, "EditMenu", QStringLiteral("&Undo"), "Cmd+Z", true },
        { "UntitledMenu1", Kind::Separator, "EditMenu", QStringLiteral("-"), nullptr, true },
        { "EditCut", Kind::Item, "EditMenu", QStringLiteral("Cu&t"), "Cmd+X", true },
        { "EditCopy", Kind::Item, "EditMenu", QStringLiteral("&Copy"), "Cmd+C", true },
        { "EditPaste", Kind::Item, "EditMenu", QStringLiteral("&Paste"), "Cmd+V", true },
        { "EditClear", Kind::Item, "EditMenu", QStringLiteral("Clear"), "", true },
        { "HelpoMenu", Kind::Menu, nullptr, QStringLiteral("Help"), "", true },
        { "HelpABBrowserAccessWeb", Kind::Item, "HelpoMenu", QStringLiteral("Pagelet - Browser's AB..."), "",
            true },
        { "HelpABIntranetSharingWeb", Kind::Item, "HelpoMenu", QStringLiteral("Mirrorlist - Synced ABs..."),
            "", true },
        { "HelpWebAnalytics", Kind::Item, "HelpoMenu", QStringLiteral("Statsquill - Web Analytics..."), "",
            true },
        { "UntitledMenu0", Kind::Separator, "HelpoMenu", QStringLiteral("-"), nullptr, true },
        { "HelpSystemProfile", Kind::Item, "HelpoMenu", QStringLiteral("System Profile..."), "", true },
        { "HelpKeepmeInformed", Kind::Item, "HelpoMenu", QStringLiteral("Keep me Informed..."), "", true },
        { "AppleAboutContaflux", Kind::ApplicationItem, "HelpoMenu", QStringLiteral("About Contaflux..."), "",
            true },
        { "UntitledMenu8", Kind::ApplicationSeparator, "HelpoMenu", QStringLiteral("-"), nullptr, true },
        { "AppleCheckVersion", Kind::ApplicationItem, "HelpoMenu", QStringLiteral("Find Update..."), "",
            true },
        { "UntitledMenu7", Kind::ApplicationSeparator, "HelpoMenu", QStringLiteral("-"), nullptr, true },
    };
    return table;
}

MenuBar1& MenuBar1::instance()
{
    // Parented to the application object, so it is deleted with it; the first call therefore needs
    // the application to exist already.
    static MenuBar1* menuBar = new MenuBar1(qApp);
    return *menuBar;
}

MenuBar1::MenuBar1(QObject* parent)
    : QObject(parent)
{
    build();
}

MenuBar1::~MenuBar1()
{
    // The menus have no parent widget: every window's menu bar only shows them.
    qDeleteAll(m_menus);
}

void MenuBar1::build()
{
    for (const Row& row : rows()) {
        const QString name = QString::fromLatin1(row.name);
        Entry entry;
        entry.autoEnable = row.autoEnable;
        // A top-level menu has no parent widget and no separate item: its own menuAction stands
        // for it in the entry, and m_menus keeps it for createMenuBar and the destructor.
        if (row.kind == Kind::Menu) {
            auto* menu = new QMenu(row.text);
            menu->setObjectName(name);
            m_menus.append(menu);
            entry.submenu = menu;
            entry.action = menu->menuAction();
            entry.action->setObjectName(name);
            m_entries.insert(name, entry);
            continue;
        }
        const QString parentName = QString::fromLatin1(row.parent);
        // A row naming an unknown parent or a plain item gets a default entry here, whose submenu
        // is nullptr.
        QMenu* parentMenu = m_entries.value(parentName).submenu;
        Q_ASSERT(parentMenu);
        QAction* action = nullptr;
        if (row.kind == Kind::Separator || row.kind == Kind::ApplicationSeparator) {
            action = parentMenu->addSeparator();
        } else if (name == QLatin1String("FileNewExport")) {
            // The export submenu: its items are children of this entry.
            QMenu* submenu = parentMenu->addMenu(row.text);
            submenu->setObjectName(name);
            entry.submenu = submenu;
            action = submenu->menuAction();
        } else {
            action = parentMenu->addAction(row.text);
            // QuitRole and ApplicationSpecificRole let Qt move these items into the application
            // menu on macOS; elsewhere they stay where the table puts them.
            if (row.kind == Kind::QuitItem)
                action->setMenuRole(QAction::QuitRole);
            else if (row.kind == Kind::ApplicationItem)
                action->setMenuRole(QAction::ApplicationSpecificRole);
        }
        action->setObjectName(name);
        // A null or empty shortcut leaves the action without one; ApplicationShortcut lets the key
        // work whichever of the program's windows is active.
        if (row.shortcut && *row.shortcut) {
            action->setShortcut(shortcutFor(row.shortcut));
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        entry.action = action;
        // The entry must be in m_entries before updateEnabled runs, because updateEnabled finds it
        // again through the action's object name.
        m_entries.insert(name, entry);
        if (row.kind == Kind::QuitItem) {
            connect(action, &QAction::triggered, this, [] { OrderlyQuit::request(0); });
        } else if (isEditItem(name)) {
            // name is captured by value because this loop's string is gone by the time the action
            // fires.
            connect(action, &QAction::triggered, this, [this, name] { runEditCommand(name); });
        } else {
            connect(action, &QAction::triggered, this, [this, name] {
                // The entry is looked up when the item fires, so a handler bound after build is
                // the one that runs; the handler's bool result is not used.
                const Entry& bound = m_entries[name];
                if (bound.handler && !bound.unavailable)
                    bound.handler();
            });
        }
        updateEnabled(action);
    }
}

void MenuBar1::updateEnabled(QAction* action)
{
    // Separators get an entry too, so this lookup finds one before the early return.
    const Entry& entry = m_entries[action->objectName()];
    if (action->isSeparator())
        return;
    // Example: "FileNewImportfromDB" has autoEnable false and stays disabled until bind gives it a
    // handler, while the edit items are enabled from the start unless marked unavailable.
    action->setEnabled(!entry.unavailable && (entry.autoEnable || bool(entry.handler)));
}

QMenuBar* MenuBar1::createMenuBar(QWidget* parent) const
{
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    // Every bar gets the same QMenu objects; a menu bar does not take ownership of an added menu,
    // which is why the destructor deletes them.
    for (QMenu* menu : m_menus)
        bar->addMenu(menu);
    return bar;
}

QAction* MenuBar1::item(const QString& name) const
{
    // An unknown name yields a default Entry, so nullptr.
    return m_entries.value(name).action;
}

void MenuBar1::bind(const QString& name, std::function<bool()> handler)
{
    auto it = m_entries.find(name);
    // An unknown name is ignored. Binding an empty function to an item whose autoEnable is false
    // disables it again.
    if (it == m_entries.end())
        return;
    it->handler = std::move(handler);
    updateEnabled(it->action);
}

void MenuBar1::setUnavailable(const QString& name, bool unavailable)
{
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return;
    it->unavailable = unavailable;
    updateEnabled(it->action);
}

void MenuBar1::attachShortcuts(QWidget* window) const
{
    // Real windows only: a menu's popup is a top-level widget too, and an action added to a
    // menu shows as one of its items.
    if (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog)
        return;
    for (const Entry& entry : m_entries) {
        // The contains check stops a repeated call on the same window from adding an action twice;
        // top-level menu actions have no shortcut and are passed over.
        if (entry.action && !entry.action->shortcut().isEmpty() && !window->actions().contains(entry.action))
            window->addAction(entry.action);
    }
}

void MenuBar1::runEditCommand(const QString& name)
{
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget, or one that is not a line edit, text edit or plain text edit, the
    // command does nothing.
    if (!focus)
        return;
    if (auto* field = qobject_cast<QLineEdit*>(focus)) {
        if (name == QLatin1String("EditUndo"))
            field->undo();
        else if (name == QLatin1String("EditCut"))
            field->cut();
        else if (name == QLatin1String("EditCopy"))
            field->copy();
        else if (name == QLatin1String("EditPaste"))
            field->paste();
        else if (name == QLatin1String("EditClear"))
            field->del();
        return;
    }
    // A generic lambda, because QTextEdit and QPlainTextEdit share these method names but no
    // common base declares them. Here Clear removes only selected text, so with no selection it
    // does nothing.
    auto runOnText = [&name](auto* edit) {
        if (name == QLatin1String("EditUndo"))
            edit->undo();
        else if (name == QLatin1String("EditCut"))
            edit->cut();
        else if (name == QLatin1String("EditCopy"))
            edit->copy();
        else if (name == QLatin1String("EditPaste"))
            edit->paste();
        else if (name == QLatin1String("EditClear"))
            edit->textCursor().removeSelectedText();
    };
    if (auto* edit = qobject_cast<QTextEdit*>(focus))
        runOnText(edit);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        runOnText(plain);
}
