/*
 * Drives the menu commands and buttons of the main window, the help window and the about window,
 * and checks which windows are open, which one is active and how often a quit is asked for.
 * Windows are found by type through test helpers, and menu items are found by their action object
 * names. Quit requests are recorded in scope.fake.quits as their status codes. Each test closes
 * every window it leaves open, so the cleanup check passes.
 */
#include "UiTestSupport.h"
#include "app/Startup.h"
#include "ui/AboutWnd.h"
#include "ui/ControlWnd.h"
#include "ui/helpWnd.h"
#include "widgets/SingleShotTimer.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace selvane;

namespace {

// Triggers the action with this object name as if it were picked from the window's menu. The
// action must exist under that name.
void Choose(QWidget* window, const char* item)
{
    window->findChild<QAction*>(QString::fromLatin1(item))->trigger();
}

// Asks for the window to be activated, then waits until the window system reports it active. It
// returns false on timeout, so callers wrap it in QVERIFY before sending anything that depends on
// the active window.
bool Activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    // "Information" acts when the button goes down, even when the press is then
    // dragged off; however often it is asked for, there is one help window, in front.
    void informationOpensOneHelpWindow()
    {
        test::TestScope scope;
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        auto* info = w.window->findChild<QPushButton*>(u"helpBtn"_qs);

        QTest::mousePress(info, Qt::LeftButton);
        // The release lands at (-30, -30) relative to the button, outside it, so no click follows.
        // The help window must already exist because of the press alone.
        QTest::mouseRelease(info, Qt::LeftButton, {}, QPoint(-30, -30));
        QVERIFY(test::FindWindow<helpWnd>());
        // Polls, because activation arrives asynchronously from the window system.
        QTRY_COMPARE(QApplication::activeWindow(), test::FindWindow<helpWnd>());

        QVERIFY(Activate(w.window));
        QTest::mouseClick(info, Qt::LeftButton);
        QTRY_COMPARE(QApplication::activeWindow(), test::FindWindow<helpWnd>());
        QVERIFY(Activate(w.window));
        Choose(w.window, "InfoItem");
        QTRY_COMPARE(QApplication::activeWindow(), test::FindWindow<helpWnd>());

        // A press, a click and the menu item together still leave exactly one help window.
        QCOMPARE(test::Windows<helpWnd>().size(), 1);
        QVERIFY(w.pFld->text().isEmpty());
        test::FindWindow<helpWnd>()->close();
        w.window->close();
    }

    void controlBringsTheMainWindowForward()
    {
        test::TestScope scope;
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        Choose(w.window, "InfoItem");
        helpWnd* help = test::FindWindow<helpWnd>();
        QVERIFY(Activate(help));

        Choose(help, "ControlItem");

        QTRY_COMPARE(QApplication::activeWindow(), w.window);
        QVERIFY(help->isVisible());
        QCOMPARE(test::Windows<ControlWnd>().size(), 1);
        help->close();
        w.window->close();
    }

    void aboutShowsTheSameAboutWindow()
    {
        test::TestScope scope;
        // Builds the start-up state, which includes an about window. Firing its Timer1 by hand
        // hides that window at once instead of waiting for the timer.
        _MakeDefaultView();
        AboutWnd* about = test::FindWindow<AboutWnd>();
        about->findChild<SingleShotTimer*>(u"Timer1"_qs)->Fire();
        QVERIFY(!about->isVisible());

        Choose(ControlWnd::instance(), "AboutItem");

        // The About item must show that same hidden window again, not a second one, and the window
        // has no menu bar.
        QCOMPARE(test::Windows<AboutWnd>(), QList<AboutWnd*>{about});
        QVERIFY(about->isVisible());
        QVERIFY(!about->findChild<QMenuBar*>());
        about->close();
        ControlWnd::instance()->close();
    }

    void commandsTheWindowDoesNotServe_data()
    {
        QTest::addColumn<bool>("inHelp");
        QTest::addColumn<QString>("item");
        QTest::newRow("Control in the main window") << false << "ControlItem";
        QTest::newRow("Information in the help window") << true << "InfoItem";
        QTest::newRow("About in the help window") << true << "AboutItem";
    }

    // Nothing opens, closes, comes forward or quits.
    void commandsTheWindowDoesNotServe()
    {
        QFETCH(bool, inHelp);
        QFETCH(QString, item);
        test::TestScope scope;
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        QWidget* active = w.window;
        if (inHelp) {
            Choose(w.window, "InfoItem");
            active = test::FindWindow<helpWnd>();
            QVERIFY(Activate(active));
        }
        // Names of the open windows, compared after the trigger to show that nothing opened or
        // closed.
        const QStringList before = test::OpenWindows();

        active->findChild<QAction*>(item)->trigger();

        QCOMPARE(test::OpenWindows(), before);
        QVERIFY(!test::FindWindow<AboutWnd>());
        // The window that received the command stays the active one.
        QCOMPARE(QApplication::activeWindow(), active);
        QVERIFY(scope.fake.quits.isEmpty());
        if (inHelp) {
            active->close();
        }
        w.window->close();
    }

    void quitting_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("left"); // the windows open after it (the fake quits alone)

        const QStringList main{u"ControlWnd"_qs};
        QTest::newRow("Exit in the main window") << "Exit in main" << main;
        QTest::newRow("Exit in the help window, the menu bar's own")
            << "Exit in help" << QStringList{u"ControlWnd"_qs, u"helpWnd"_qs};
        QTest::newRow("Exit by its mnemonics, Alt+F then X") << "Alt+F X" << main;
        QTest::newRow("closing the main window") << "close main" << QStringList{};
        QTest::newRow("closing the start-up window before it hands over")
            << "close start-up" << QStringList{};
    }

    // However the program is ended, it quits once, with status 0, and no window opens for it.
    // Closing the windows that are left asks to quit again, to no further effect.
    void quitting()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, left);
        test::TestScope scope;

        if (how == u"close start-up") {
            _MakeDefaultView();
            test::FindWindow<AboutWnd>()->close();
        } else {
            test::MainWindowUnderTest w;
            QVERIFY(w.active);
            if (how == u"Exit in main") {
                Choose(w.window, "FileQuit");
            } else if (how == u"Exit in help") {
                Choose(w.window, "InfoItem");
                Choose(test::FindWindow<helpWnd>(), "FileQuit");
            } else if (how == u"Alt+F X") {
                // Alt+F opens the File menu as a popup. The test waits for the popup, then sends X
                // to it.
                QTest::keyClick(w.window, Qt::Key_F, Qt::AltModifier);
                QTRY_VERIFY(QApplication::activePopupWidget());
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X);
            } else if (how == u"close main") {
                w.window->close();
            }
        }
        // Runs pending deferred deletions, so widgets already scheduled for deletion are gone
        // before the open windows are listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QStringList open = test::OpenWindows();
        open.sort();
        // Sorted because the order of top-level widgets is not fixed, while the expected lists are
        // given in name order.
        QCOMPARE(open, left);
        QCOMPARE(scope.fake.quits, QList<int>{0});
        // QPointer entries turn null if closing one window deletes another, so the second loop
        // skips those.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            windows.append(window);
        }
        for (const QPointer<QWidget>& window : windows) {
            if (window && window->isVisible()) {
                window->close();
            }
        }
        // Closing the remaining windows must not add a second entry.
        QCOMPARE(scope.fake.quits, QList<int>{0});
    }
};

QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
