#pragma once

#include <QKeySequence>
#include <QMenuBar>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QKeyEvent;
class QMainWindow;

namespace selvane {

enum class MenuItemKind { Plain, Quit, Prefs, Separator };

// The standard editing operation of the focused text control that an item stands for.
enum class EditCommand { None, Undo, Cut, Copy, Paste, Delete, SelectAll };

struct MenuItemDef {
    QString name; // the object name, and the name windows bind handlers to
    QString caption;
    QKeySequence shortcut;
    MenuItemKind kind = MenuItemKind::Plain;
    EditCommand edit = EditCommand::None;
};

struct MenuDef {
    QString name;
    QString caption;
    std::vector<MenuItemDef> items;
};

// Runs when its item is chosen; true when the command has been carried out.
using MenuHandler = std::function<bool()>;

// One window's own menu bar, built from MenuBar1. A chosen item runs the handler
// that the window bound to the item's name; an Edit item without one edits the
// window's focused text control, and the quit kind quits.
class WindowMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit WindowMenuBar(QWidget* window);
    void AddHandler(const QString& itemName, MenuHandler handler);

private:
    void Choose(const MenuItemDef& item);

    std::map<QString, MenuHandler> m_handlers;
};

// The one definition of the menus and items that every window's bar shows.
class MenuBar1 {
public:
    static const MenuBar1& instance();

    const std::vector<MenuDef>& menus() const { return m_menus; }
    // Builds a bar for `window` and makes it the window's menu bar.
    WindowMenuBar* AttachTo(QMainWindow* window) const;
    // Whether the key is the shortcut of one of the items.
    bool IsShortcut(const QKeyEvent& key) const;

private:
    MenuBar1();
    // The File, Edit and Window menus, under the names the design gives their builders.
    void Untitled0();
    void Untitled1();
    void Untitled2();

    std::vector<MenuDef> m_menus;
};

} // namespace selvane
