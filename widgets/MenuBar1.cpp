#include "widgets/MenuBar1.h"

#include "widgets/Platform.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <type_traits>

namespace selvane {

namespace {

MenuItemDef Item(const char* name, const char* caption, const char* shortcut = "",
                 EditCommand edit = EditCommand::None)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption),
            QKeySequence(QString::fromLatin1(shortcut), QKeySequence::PortableText),
            MenuItemKind::Plain, edit};
}

MenuItemDef Separator(const char* name)
{
    return {QString::fromLatin1(name),
            QStringLiteral("-"),
            {},
            MenuItemKind::Separator,
            EditCommand::None};
}

// QLineEdit and QTextEdit share the names of their editing slots; only deleting the
// selection differs.
template <typename TextControl> void Edit(TextControl& control, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo:
        control.undo();
        break;
    case EditCommand::Cut:
        control.cut();
        break;
    case EditCommand::Copy:
        control.copy();
        break;
    case EditCommand::Paste:
        control.paste();
        break;
    case EditCommand::Delete:
        if constexpr (std::is_same_v<TextControl, QLineEdit>) {
            control.del();
        } else if (!control.isReadOnly()) {
            control.textCursor().removeSelectedText();
        }
        break;
    case EditCommand::SelectAll:
        control.selectAll();
        break;
    case EditCommand::None:
        break;
    }
}

} // namespace

WindowMenuBar::WindowMenuBar(QWidget* window) : QMenuBar(window)
{
    for (const MenuDef& menuDef : MenuBar1::instance().menus()) {
        QMenu* menu = addMenu(menuDef.caption);
        menu->setObjectName(menuDef.name);
        for (const MenuItemDef& item : menuDef.items) {
            QAction* action = item.kind == MenuItemKind::Separator ? menu->addSeparator()
                                                                   : menu->addAction(item.caption);
            action->setObjectName(item.name);
            if (item.kind == MenuItemKind::Separator)
                continue;
            action->setShortcut(item.shortcut);
            // Where the platform has an application menu, the two special kinds may go there.
            action->setMenuRole(item.kind == MenuItemKind::Quit    ? QAction::QuitRole
                                : item.kind == MenuItemKind::Prefs ? QAction::PreferencesRole
                                                                   : QAction::NoRole);
            connect(action, &QAction::triggered, this, [this, &item] { Choose(item); });
        }
    }
}

void WindowMenuBar::AddHandler(const QString& itemName, MenuHandler handler)
{
    m_handlers[itemName] = std::move(handler);
}

void WindowMenuBar::Choose(const MenuItemDef& item)
{
    if (const auto bound = m_handlers.find(item.name); bound != m_handlers.end() && bound->second())
        return;
    if (item.edit != EditCommand::None) {
        QWidget* focus = window()->focusWidget();
        if (auto* field = qobject_cast<QLineEdit*>(focus))
            Edit(*field, item.edit);
        else if (auto* area = qobject_cast<QTextEdit*>(focus))
            Edit(*area, item.edit);
        return;
    }
    if (item.kind == MenuItemKind::Quit)
        QuitApplication(0);
}

const MenuBar1& MenuBar1::instance()
{
    static const MenuBar1 bar;
    return bar;
}

MenuBar1::MenuBar1()
{
    Untitled0();
    Untitled1();
    Untitled2();
}

void MenuBar1::Untitled0()
{
    MenuItemDef quit = Item("FileQuit", "E&xit");
    quit.kind = MenuItemKind::Quit;
    MenuItemDef about = Item("AboutItem", "About Selvane");
    about.kind = MenuItemKind::Prefs;
    m_menus.push_back({QStringLiteral("FileMenu"), QStringLiteral("&File"), {quit, about}});
}

void MenuBar1::Untitled1()
{
    m_menus.push_back(
        {QStringLiteral("EditMenu"),
         QStringLiteral("&Edit"),
         {Item("EditUndo", "&Undo", "Ctrl+Z", EditCommand::Undo), Separator("UntitledMenu1"),
          Item("EditCut", "Cu&t", "Ctrl+X", EditCommand::Cut),
          Item("EditCopy", "&Copy", "Ctrl+C", EditCommand::Copy),
          Item("EditPaste", "&Paste", "Ctrl+V", EditCommand::Paste),
          Item("EditClear", "&Delete", "", EditCommand::Delete), Separator("UntitledMenu0"),
          Item("EditSelectAll", "Select &All", "Ctrl+A", EditCommand::SelectAll)}});
}

void MenuBar1::Untitled2()
{
    m_menus.push_back({QStringLiteral("InfoMenu"),
                       QStringLiteral("Window"),
                       {Item("ControlItem", "Control"), Item("InfoItem", "Information")}});
}

WindowMenuBar* MenuBar1::AttachTo(QMainWindow* window) const
{
    auto* bar = new WindowMenuBar(window);
    window->setMenuBar(bar);
    return bar;
}

bool MenuBar1::IsShortcut(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (const MenuDef& menu : m_menus) {
        for (const MenuItemDef& item : menu.items) {
            if (!item.shortcut.isEmpty() && item.shortcut == pressed)
                return true;
        }
    }
    return false;
}

} // namespace selvane
