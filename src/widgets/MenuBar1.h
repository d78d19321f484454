#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

/// The program's one set of menus and menu commands. Built from its table at the first
/// request; every import window shows a menu bar of its own made from these same menus
/// and actions (createMenuBar), so one set of actions serves the whole process.
/// Commands are bound by item name; a bound command works from any window of the program.
class MenuBar1 : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Menu, Item, Separator, QuitItem, ApplicationItem, ApplicationSeparator };

    struct Row
    {
        const char* name;
        Kind kind;
        const char* parent; // nullptr for a top-level menu
        QString text;
        const char* shortcut; // nullptr: unset
        bool autoEnable;
    };

    /// The menu bar's table, in build order.
    static const QList<Row>& rows();

    /// The one instance, built at the first call.
    static MenuBar1& instance();

    /// A new menu bar showing the shared menus; the caller (a window) takes it over.
    QMenuBar* createMenuBar(QWidget* parent = nullptr) const;

    /// The item (action) of that name, or nullptr.
    QAction* item(const QString& name) const;
    /// The top-level menus in order.
    QList<QMenu*> menus() const { return m_menus; }

    /// Binds a command to the item of that name; it then is enabled and runs the handler.
    void bind(const QString& name, std::function<bool()> handler);
    /// Marks an item whose window is not available in this build: shown, but disabled even
    /// where it would otherwise be enabled.
    void setUnavailable(const QString& name, bool unavailable = true);

    /// Adds every item with a shortcut to the window, so the shortcuts work while it is in
    /// front even when it shows no menu bar. Popups (menus, lists, tool tips) get none.
    void attachShortcuts(QWidget* window) const;

private:
    explicit MenuBar1(QObject* parent);
    ~MenuBar1() override;
    void build();
    void updateEnabled(QAction* action);
    void runEditCommand(const QString& name);

    struct Entry
    {
        QAction* action = nullptr;
        QMenu* submenu = nullptr;
        bool autoEnable = false;
        bool unavailable = false;
        std::function<bool()> handler;
    };
    QHash<QString, Entry> m_entries;
    QList<QMenu*> m_menus;
};
