/*
 * Defines the application's menus once, in a single static MenuBar1, and builds a QMenuBar from
 * them for each window. WindowMenuBar makes an action per item and routes it to Choose, which
 * tries a handler registered under the item's name, then applies the item's Edit command to the
 * focused line edit or text area, then quits for the Quit item. IsShortcut lets key filters leave
 * the menus' shortcuts to the menu, and each bar carries a SelectionKeeper.
 */
#include "widgets/MenuBar1.h"

#include "widgets/Platform.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <type_traits>

namespace selvane {

namespace {

MenuItemDef Item(const char* name, const char* caption, const char* shortcut = "",
                 EditCommand edit = EditCommand::None)
{
    // PortableText reads "Ctrl+Z" alike on every platform; an empty shortcut gives an empty
    // sequence, which IsShortcut passes over.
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
        // Only QLineEdit has del(); a text area removes its selection through a cursor, so its
        // read-only flag is checked here.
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

// Opened from the keyboard, the bar takes the focus, and a text field drops its
// selection on losing the focus that way. The keeper holds the selection of the bar's
// window's field meanwhile and gives it back when the focus returns from the bar, so
// that an Edit item chosen by its letter acts on it, as one chosen with the mouse does.
// A text area keeps its selection by itself.
class SelectionKeeper : public QObject {
public:
    explicit SelectionKeeper(QMenuBar* bar) : QObject(bar), m_bar(bar)
    {
        // Focus events go to the widget itself, so the keeper watches the whole application and
        // picks out its bar's window.
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusOut || type == QEvent::FocusIn) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget != m_bar && widget->window() == m_bar->window()) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (type == QEvent::FocusOut) {
                    Keep(widget, reason);
                } else {
                    GiveBack(widget, reason);
                }
            }
        }
        // The event always goes on, so the field still gets its focus change.
        return QObject::eventFilter(watched, event);
    }

private:
    // Runs before the field's own focus-out, which deselects.
    void Keep(QWidget* losing, Qt::FocusReason reason)
    {
        auto* field = qobject_cast<QLineEdit*>(losing);
        // Only a field losing the focus to the bar with text selected is recorded; anything else
        // leaves the record as it was.
        if (reason != Qt::MenuBarFocusReason || !field || !field->hasSelectedText()) {
            return;
        }
        const int start = field->selectionStart();
        const int end = field->selectionEnd();
        // The direction is kept: a selection dragged rightwards from 2 to 7 has the cursor at 7,
        // giving anchor 2 and cursor 7; dragged leftwards, anchor 7 and cursor 2.
        const bool forwards = field->cursorPosition() == end;
        m_field = field;
        m_text = field->text();
        m_anchor = forwards ? start : end;
        m_cursor = forwards ? end : start;
    }

    // Only where the focus comes straight back from the bar to an unchanged field;
    // focus that goes anywhere else forgets the selection.
    void GiveBack(QWidget* gaining, Qt::FocusReason reason)
    {
        QLineEdit* const field = m_field;
        // Cleared first, so a kept selection is given back at most once.
        m_field = nullptr;
        if (field && field == gaining && reason == Qt::MenuBarFocusReason &&
            field->text() == m_text) {
            // A negative length selects backwards: anchor 7 and cursor 2 give setSelection(7, -5),
            // leaving the cursor at 2 as before.
            field->setSelection(m_anchor, m_cursor - m_anchor);
        }
    }

    QMenuBar* m_bar = nullptr;
    QPointer<QLineEdit> m_field;
    QString m_text;
    int m_anchor = 0;
    int m_cursor = 0;
};

} // namespace

WindowMenuBar::WindowMenuBar(QWidget* window) : QMenuBar(window)
{
    // Parented to the bar, so the keeper and its application-wide filter go with it.
    new SelectionKeeper(this);
    for (const MenuDef& menuDef : MenuBar1::instance().menus()) {
        QMenu* menu = addMenu(menuDef.caption);
        menu->setObjectName(menuDef.name);
        for (const MenuItemDef& item : menuDef.items) {
            QAction* action = item.kind == MenuItemKind::Separator ? menu->addSeparator()
                                                                   : menu->addAction(item.caption);
            action->setObjectName(item.name);
            if (item.kind == MenuItemKind::Separator) {
                continue;
            }
            action->setShortcut(item.shortcut);
            // Where the platform has an application menu, the two special kinds may go there.
            action->setMenuRole(item.kind == MenuItemKind::Quit    ? QAction::QuitRole
                                : item.kind == MenuItemKind::Prefs ? QAction::PreferencesRole
                                                                   : QAction::NoRole);
            // item refers into the single MenuBar1 instance, which is never changed after it is
            // built and lasts for the program.
            connect(action, &QAction::triggered, this, [this, &item] { Choose(item); });
        }
    }
}

void WindowMenuBar::AddHandler(const QString& itemName, MenuHandler handler)
{
    // One handler per item name; a later one replaces it.
    m_handlers[itemName] = std::move(handler);
}

void WindowMenuBar::Choose(const MenuItemDef& item)
{
    // A handler that returns true has done the work; one that returns false, or none at all,
    // leaves the item's default.
    if (const auto bound = m_handlers.find(item.name);
        bound != m_handlers.end() && bound->second()) {
        return;
    }
    if (item.edit != EditCommand::None) {
        // Any focus widget other than a line edit or a text area gets nothing.
        QWidget* focus = window()->focusWidget();
        if (auto* field = qobject_cast<QLineEdit*>(focus)) {
            Edit(*field, item.edit);
        } else if (auto* area = qobject_cast<QTextEdit*>(focus)) {
            Edit(*area, item.edit);
        }
        return;
    }
    // Only Quit has a default beyond editing; the Prefs item does nothing without a handler.
    if (item.kind == MenuItemKind::Quit) {
        QuitApplication(0);
    }
}

const MenuBar1& MenuBar1::instance()
{
    // Built on the first call and shared by every window's bar and the key filters.
    static const MenuBar1 bar;
    return bar;
}

MenuBar1::MenuBar1()
{
    // The call order is the menus' order on the bar: File, Edit, Window.
    Untitled0();
    Untitled1();
    Untitled2();
}

void MenuBar1::Untitled0()
{
    // The Quit and Prefs kinds set the menu role, letting a platform with an application menu move
    // these two items there.
    MenuItemDef quit = Item("FileQuit", "E&xit");
    quit.kind = MenuItemKind::Quit;
    MenuItemDef about = Item("AboutItem", "About Selvane");
    about.kind = MenuItemKind::Prefs;
    m_menus.push_back({QStringLiteral("FileMenu"), QStringLiteral("&File"), {quit, about}});
}

void MenuBar1::Untitled1()
{
    // Delete has no shortcut, so the Delete key stays with the focused control.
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
    // setMenuBar gives the bar to the window; the bar is returned so that handlers can be added.
    auto* bar = new WindowMenuBar(window);
    window->setMenuBar(bar);
    return bar;
}

bool MenuBar1::IsShortcut(const QKeyEvent& key) const
{
    // The pressed key with its modifiers, as a one-key sequence, is compared with every item's
    // shortcut.
    const QKeySequence pressed(key.keyCombination());
    for (const MenuDef& menu : m_menus) {
        for (const MenuItemDef& item : menu.items) {
            if (!item.shortcut.isEmpty() && item.shortcut == pressed) {
                return true;
            }
        }
    }
    return false;
}

} // namespace selvane
