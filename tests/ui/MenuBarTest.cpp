/*
 * Checks the shared menu bar that MenuBar1::instance attaches to a window. BarWindow builds a
 * QMainWindow with a line edit and a text area and attaches the bar to it, so the menus and items
 * can be found by object name under that window. The tests check the order and captions of the
 * menus and each item's place, name, caption, shortcut and role. Other tests bind a handler with
 * AddHandler, trigger items and read the TestScope fakes to see that unbound items and a handled
 * Quit cause no quit, message or beep. The Edit tests trigger items in turn and compare the
 * focused control's text and the clipboard.
 */
#include "UiTestSupport.h"
#include "widgets/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

using namespace selvane;

namespace {

// A bare window that shows the shared bar, with a text field and a text area.
struct BarWindow {
    BarWindow()
    {
        // Everything is parented to the window, so the field and area are destroyed with it. The
        // pointers kept here do not own them.
        auto* content = new QWidget(&window);
        field = new QLineEdit(content);
        area = new QTextEdit(content);
        // This moves the area down to y = 40 so that it does not cover the field at the top left.
        area->move(0, 40);
        window.setCentralWidget(content);
        // The bar is attached after the central widget is set. The returned bar is used to read
        // the menus and to bind handlers.
        bar = MenuBar1::instance().AttachTo(&window);
    }

    QAction* Item(const char* name) const
    {
        // Returns null if no action under the window has that name.
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }

    QMainWindow window;
    QLineEdit* field = nullptr;
    QTextEdit* area = nullptr;
    WindowMenuBar* bar = nullptr;
};

} // namespace

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void menusInOrder()
    {
        BarWindow w;
        QStringList names;
        QStringList captions;
        // Each top-level action of the bar carries one of the three menus.
        for (QAction* menu : w.bar->actions()) {
            names.append(menu->menu()->objectName());
            captions.append(menu->text());
        }
        QCOMPARE(names, (QStringList{u"FileMenu"_qs, u"EditMenu"_qs, u"InfoMenu"_qs}));
        // The third menu's caption has no ampersand, so it has no Alt mnemonic, and its caption
        // differs from its object name.
        QCOMPARE(captions, (QStringList{u"&File"_qs, u"&Edit"_qs, u"Window"_qs}));
    }

    void items_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<int>("role");

        // Items with no special role use this value. The -1 in later rows marks a separator, for
        // which caption and shortcut are not checked.
        const int none = QAction::NoRole;
        QTest::newRow("FileQuit") << "FileMenu" << 0 << "E&xit"
                                  << "" << int(QAction::QuitRole);
        QTest::newRow("AboutItem") << "FileMenu" << 1 << "About Selvane"
                                   << "" << int(QAction::PreferencesRole);
        QTest::newRow("EditUndo") << "EditMenu" << 0 << "&Undo"
                                  << "Ctrl+Z" << none;
        QTest::newRow("UntitledMenu1") << "EditMenu" << 1 << ""
                                       << "" << -1;
        QTest::newRow("EditCut") << "EditMenu" << 2 << "Cu&t"
                                 << "Ctrl+X" << none;
        QTest::newRow("EditCopy") << "EditMenu" << 3 << "&Copy"
                                  << "Ctrl+C" << none;
        QTest::newRow("EditPaste") << "EditMenu" << 4 << "&Paste"
                                   << "Ctrl+V" << none;
        QTest::newRow("EditClear") << "EditMenu" << 5 << "&Delete"
                                   << "" << none;
        QTest::newRow("UntitledMenu0") << "EditMenu" << 6 << ""
                                       << "" << -1;
        QTest::newRow("EditSelectAll") << "EditMenu" << 7 << "Select &All"
                                       << "Ctrl+A" << none;
        QTest::newRow("ControlItem") << "InfoMenu" << 0 << "Control"
                                     << "" << none;
        QTest::newRow("InfoItem") << "InfoMenu" << 1 << "Information"
                                  << "" << none;
    }

    // Each item found by its name, in its menu, at its place, with its settings;
    // role -1 marks a separator.
    void items()
    {
        QFETCH(QString, menu);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(int, role);

        BarWindow w;
        // Each row's data tag is also the object name the item must have.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        auto* owner = w.window.findChild<QMenu*>(menu);
        QVERIFY(owner);
        // This guards the at() call, so a menu with too few items fails the check instead of
        // indexing out of range.
        QVERIFY(position < owner->actions().size());
        QAction* item = owner->actions().at(position);
        QCOMPARE(item->objectName(), name);
        QCOMPARE(item->isSeparator(), role == -1);
        if (role != -1) {
            QCOMPARE(item->text(), caption);
            // PortableText writes shortcuts such as "Ctrl+X" the same way on every platform. An
            // item without a shortcut gives an empty string.
            QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
            QCOMPARE(int(item->menuRole()), role);
            QVERIFY(item->isEnabled());
            QVERIFY(item->isVisible());
        }
    }

    void menusHoldNothingElse()
    {
        BarWindow w;
        QCOMPARE(w.window.findChild<QMenu*>(u"FileMenu"_qs)->actions().size(), 2);
        // The Edit menu's eight entries include its two separators.
        QCOMPARE(w.window.findChild<QMenu*>(u"EditMenu"_qs)->actions().size(), 8);
        QCOMPARE(w.window.findChild<QMenu*>(u"InfoMenu"_qs)->actions().size(), 2);
    }

    void boundHandlerRunsAndUnboundItemsDoNothing()
    {
        test::TestScope scope;
        BarWindow w;
        int infoRuns = 0;
        w.bar->AddHandler(u"InfoItem"_qs, [&] {
            ++infoRuns;
            return true;
        });

        // Only InfoItem is bound. Triggering ControlItem and AboutItem, which have no handler,
        // must record no quit, message or beep.
        w.Item("InfoItem")->trigger();
        w.Item("ControlItem")->trigger();
        w.Item("AboutItem")->trigger();

        QCOMPARE(infoRuns, 1);
        QVERIFY(scope.fake.quits.isEmpty());
        QVERIFY(scope.fake.messages.isEmpty());
        QCOMPARE(scope.fake.beeps, 0);
    }

    void handledQuitGoesNoFurther()
    {
        test::TestScope scope;
        BarWindow w;
        int runs = 0;
        // The handler returns true, and after that no quit is recorded.
        w.bar->AddHandler(u"FileQuit"_qs, [&] {
            ++runs;
            return true;
        });

        w.Item("FileQuit")->trigger();

        QCOMPARE(runs, 1);
        QVERIFY(scope.fake.quits.isEmpty());
    }

    void mnemonicsChooseItems()
    {
        test::TestScope scope;
        BarWindow w;
        int exits = 0;
        w.bar->AddHandler(u"FileQuit"_qs, [&] {
            ++exits;
            return true;
        });
        w.window.show();
        w.window.activateWindow();
        // The window must be active for the Alt key events to reach its menu bar.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));

        // The & in "&File" makes Alt+F open the File menu, and the & in "E&xit" makes X choose
        // FileQuit.
        QTest::keyClick(&w.window, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), u"FileMenu"_qs);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X);

        QCOMPARE(exits, 1);
        w.window.close();
    }

    void editCommands_data()
    {
        QTest::addColumn<bool>("inArea");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");

        // Each row is added twice, once per control, with the control's name put in front of the
        // row name.
        for (const bool inArea : {false, true}) {
            const char* where = inArea ? "text area: " : "text field: ";
            const auto row = [&](const char* what) {
                // newRow returns a reference; the lambda returns its address so the caller can
                // stream values into the row through *.
                return &QTest::newRow(
                    qPrintable(QString::fromLatin1(where) + QString::fromLatin1(what)));
            };
            *row("select all and copy")
                << inArea << QStringList{u"EditSelectAll"_qs, u"EditCopy"_qs} << "abc"
                << "abc";
            *row("select all and cut")
                << inArea << QStringList{u"EditSelectAll"_qs, u"EditCut"_qs} << ""
                << "abc";
            *row("select all and delete")
                << inArea << QStringList{u"EditSelectAll"_qs, u"EditClear"_qs} << ""
                << "clip";
            *row("paste at the end") << inArea << QStringList{u"EditPaste"_qs} << "abcclip"
                                     << "clip";
            *row("undo a paste") << inArea << QStringList{u"EditPaste"_qs, u"EditUndo"_qs} << "abc"
                                 << "clip";
        }
    }

    // The Edit items work on whichever text control of the window has the focus,
    // through the control's own editing.
    void editCommands()
    {
        QFETCH(bool, inArea);
        QFETCH(QStringList, commands);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);

        BarWindow w;
        w.window.show();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setText(u"abc"_qs);
        w.area->setPlainText(u"abc"_qs);
        // setPlainText leaves the cursor at the start. Moving it to the end makes a paste append
        // "clip" to give "abcclip", as it does in the field, whose cursor setText leaves at the
        // end.
        w.area->moveCursor(QTextCursor::End);
        // The clipboard is seeded with "clip", so a delete leaves it unchanged while cut and copy
        // replace it with "abc".
        QApplication::clipboard()->setText(u"clip"_qs);
        // The cast gives both branches of the conditional the same type.
        QWidget* focus = inArea ? static_cast<QWidget*>(w.area) : w.field;
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());

        for (const QString& name : commands) {
            // Items are triggered in row order, so Undo after Paste restores "abc".
            w.window.findChild<QAction*>(name)->trigger();
        }

        QCOMPARE(inArea ? w.area->toPlainText() : w.field->text(), text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        // The other control is untouched.
        QCOMPARE(inArea ? w.field->text() : w.area->toPlainText(), u"abc"_qs);
        w.window.close();
    }
};

QTEST_MAIN(MenuBarTest)
#include "MenuBarTest.moc"
