/*
 * Tests the start-up About window that _MakeDefaultView opens: its fixed layout and look, and how
 * presses, keys, its Timer1 single-shot timer, the About command and closing hand over to the
 * single main ControlWnd. Helpers find the windows and reduce each to a short state text. Do
 * performs one named step and then flushes deferred deletes, so a closed window is gone before
 * states are read. Every test closes what it opened, because cleanup verifies that no window is
 * left.
 */
#include "ui/AboutWnd.h"

#include "UiTestSupport.h"
#include "app/Startup.h"
#include "ui/ControlWnd.h"
#include "widgets/Controls.h"
#include "widgets/SingleShotTimer.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QTest>

using namespace selvane;

namespace {

// Returns null when there is no About window; AboutState checks for that before using the timer.
SingleShotTimer* Timer(AboutWnd* about)
{
    return about ? about->findChild<SingleShotTimer*>(u"Timer1"_qs) : nullptr;
}

AboutWnd* FindAbout()
{
    return test::FindWindow<AboutWnd>();
}

ControlWnd* FindMain()
{
    return test::FindWindow<ControlWnd>();
}

// "absent", or "shown"/"hidden" and "pending"/"spent".
QString AboutState()
{
    AboutWnd* about = FindAbout();
    if (!about) {
        return u"absent"_qs;
    }
    // For example, a visible window whose timer has not fired reads "shown pending".
    return (about->isVisible() ? u"shown "_qs : u"hidden "_qs) +
           (Timer(about)->IsPending() ? u"pending"_qs : u"spent"_qs);
}

// "none", "in front" or "behind".
QString MainState()
{
    ControlWnd* main = FindMain();
    if (!main || !main->isVisible()) {
        return u"none"_qs;
    }
    // "behind" means the main window is visible but is not the active window.
    return QApplication::activeWindow() == main ? u"in front"_qs : u"behind"_qs;
}

void Do(const QString& step)
{
    AboutWnd* about = FindAbout();
    if (step == u"press") {
        // (10, 10) lies inside the window, so the click reaches it.
        QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(10, 10));
    } else if (step == u"key") {
        QTest::keyClick(about, Qt::Key_Q);
    } else if (step == u"timer") {
        Timer(about)->Fire();
    } else if (step == u"about command") {
        FindMain()->findChild<QAction*>(u"AboutItem"_qs)->trigger();
    } else if (step == u"close") {
        about->close();
    }
    // Windows closed with deferred deletion are destroyed here, so FindAbout sees "absent" right
    // after a close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class AboutWndTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void startUpWindow()
    {
        test::TestScope scope;
        _MakeDefaultView();

        AboutWnd* about = FindAbout();
        QVERIFY(about);
        QCOMPARE(test::OpenWindows(), QStringList{u"AboutWnd"_qs});
        // The main window does not exist until the About window hands over.
        QVERIFY(!ControlWnd::exists());
        QCOMPARE(AboutState(), u"shown pending"_qs);

        QVERIFY(about->windowTitle().isEmpty());
        QCOMPARE(about->windowType(), Qt::Dialog);
        QCOMPARE(about->size(), QSize(450, 350));
        QCOMPARE(about->minimumSize(), QSize(64, 64));
        QCOMPARE(about->maximumSize(), QSize(32000, 32000));
        QCOMPARE(about->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(about->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() == 2);

        auto* notice = about->findChild<QLabel*>(u"StaticText2"_qs);
        QCOMPARE(notice->geometry(), QRect(98, 297, 258, 15));
        QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(0x66, 0x66, 0x66));
        QCOMPARE(notice->alignment(), Qt::AlignCenter);
        QCOMPARE(notice->font().pixelSize(), 9);
        QCOMPARE(notice->font().family(), SystemFontAtPixelSize(0).family());
        QVERIFY(!notice->font().bold());
        QVERIFY(notice->wordWrap());
        QVERIFY(notice->autoFillBackground());
        QCOMPARE(notice->text(), u"\u00A9 2020 the Selvane authors \u00B7 GNU GPL v3+"_qs);
        auto* canvas = about->findChild<Canvas*>(u"Canvas2"_qs);
        QCOMPARE(canvas->geometry(), QRect(96, 37, 258, 258));
        // No picture beside the test: an empty canvas, and the window works as usual.
        QVERIFY(canvas->Backdrop().isNull());

        // Enlarging the window leaves the notice and canvas exactly where they were: their
        // geometry is fixed, not laid out.
        about->resize(700, 600);
        QCOMPARE(notice->geometry(), QRect(98, 297, 258, 15));
        QCOMPARE(canvas->geometry(), QRect(96, 37, 258, 258));

        // Firing the timer creates the main window, which must be closed for cleanup to find no
        // window left.
        Do(u"timer"_qs);
        FindMain()->close();
    }

    // On one line: the box is one line high, so a wrapped notice would lose its end.
    void rightsNoticeFitsItsBox()
    {
        if (QFontDatabase::families().isEmpty()) {
            QSKIP("This platform has no fonts to measure with (a static Qt's offscreen platform).");
        }
        test::TestScope scope;
        _MakeDefaultView();
        const auto* notice = FindAbout()->findChild<QLabel*>(u"StaticText2"_qs);
        // The text's width in pixels must not exceed the label's width, or it would wrap.
        QVERIFY(notice->fontMetrics().horizontalAdvance(notice->text()) <= notice->width());
        Do(u"timer"_qs);
        FindMain()->close();
    }

    void transitions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("about");
        QTest::addColumn<QStringList>("main");

        const auto list = [](std::initializer_list<const char*> items) {
            QStringList out;
            for (const char* item : items) {
                out.append(QString::fromLatin1(item));
            }
            return out;
        };
        QTest::newRow("the timer hands over")
            << list({"timer"}) << list({"hidden spent"}) << list({"in front"});
        QTest::newRow("a press hands over at once; the timer later brings the main window forward")
            << list({"press", "timer"}) << list({"hidden pending", "hidden spent"})
            << list({"in front", "in front"});
        QTest::newRow("a key hands over at once")
            << list({"key", "timer"}) << list({"hidden pending", "hidden spent"})
            << list({"in front", "in front"});
        // For example, a press hides the window while the timer is still pending; the About
        // command shows it again with the main window behind; the still-pending timer then hides
        // it.
        QTest::newRow("shown again before the timer, it still hides when the timer fires")
            << list({"press", "about command", "timer"})
            << list({"hidden pending", "shown pending", "hidden spent"})
            << list({"in front", "behind", "in front"});
        QTest::newRow("shown again after the timer, it stays until a press")
            << list({"timer", "about command", "timer", "press"})
            << list({"hidden spent", "shown spent", "shown spent", "hidden spent"})
            << list({"in front", "behind", "behind", "in front"});
        QTest::newRow("a key in the window shown again hands over")
            << list({"timer", "about command", "key"})
            << list({"hidden spent", "shown spent", "hidden spent"})
            << list({"in front", "behind", "in front"});
        QTest::newRow("closed, then a fresh window with a fresh timer")
            << list({"timer", "about command", "close", "about command", "timer"})
            << list({"hidden spent", "shown spent", "absent", "shown pending", "hidden spent"})
            << list({"in front", "behind", "behind", "behind", "in front"});
    }

    // From the start-up window, each step and the states it leaves: the About
    // window's and the main window's.
    void transitions()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, about);
        QFETCH(QStringList, main);

        test::TestScope scope;
        _MakeDefaultView();
        // The About window is activated first, so the main window's "in front" or "behind" is
        // measured from a known active window.
        FindAbout()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FindAbout()));
        for (qsizetype i = 0; i < steps.size(); ++i) {
            Do(steps[i]);
            const QString where = u"after step "_qs + QString::number(i + 1) + u": "_qs + steps[i];
            // Activation and visibility change asynchronously, so each state is polled for up to
            // 1000 ms before failing with the step named.
            QTRY_VERIFY2_WITH_TIMEOUT(AboutState() == about[i],
                                      qPrintable(where + u": About window "_qs + AboutState() +
                                                 u", expected "_qs + about[i]),
                                      1000);
            QTRY_VERIFY2_WITH_TIMEOUT(MainState() == main[i],
                                      qPrintable(where + u": main window "_qs + MainState() +
                                                 u", expected "_qs + main[i]),
                                      1000);
        }
        QCOMPARE(FindMain(), ControlWnd::instance()); // one main window throughout
        // No step may ask the application to quit.
        QVERIFY(scope.fake.quits.isEmpty());

        if (AboutWnd* left = FindAbout()) {
            left->close();
        }
        FindMain()->close();
    }

    void modifierAloneIsNoKey()
    {
        test::TestScope scope;
        _MakeDefaultView();
        // Shift alone is not a key: the window stays shown with its timer pending, and no main
        // window appears.
        QTest::keyClick(FindAbout(), Qt::Key_Shift);
        QCOMPARE(AboutState(), u"shown pending"_qs);
        QVERIFY(!ControlWnd::exists());
        FindAbout()->close();
    }
};

QTEST_MAIN(AboutWndTest)
#include "AboutWndTest.moc"
