/*
 * Checks the fixed appearance and start-up settings of the main window. This covers its title,
 * content size and background, window buttons, and the place, parent, font, visibility and tab
 * stop of each named control. Each control's place is compared with the table that
 * controlwnd::FindPlace looks up by object name. OpenMainWindow takes the shared instance and
 * waits for it to become active, so focus checks hold. Each test closes the window for cleanup.
 */
#include "UiTestSupport.h"
#include "ui/ControlWnd.h"
#include "ui/ControlWndGeometry.h"
#include "widgets/Controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace selvane;

namespace {

// Returns null when the window does not become active in time, so callers check it with QVERIFY
// before using it.
ControlWnd* OpenMainWindow()
{
    ControlWnd* window = ControlWnd::instance();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

// findChild casts to T, so a missing name or a control of another type both give null.
template <typename T> T* Control(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

class ControlWndLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void windowProperties()
    {
        test::TestScope scope;
        ControlWnd* window = OpenMainWindow();
        QVERIFY(window);

        QCOMPARE(window->windowTitle(), u"Corvessa"_qs);
        QWidget* content = window->centralWidget();
        QCOMPARE(content->size(), controlwnd::kContentSize);
        QCOMPARE(content->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(content->autoFillBackground());
        // Neither resizable nor maximisable; it can be minimised.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(window->menuBar()->findChild<QMenu*>(u"FileMenu"_qs));
        window->close();
    }

    void sharedInstance()
    {
        test::TestScope scope;
        ControlWnd* first = ControlWnd::instance();
        QCOMPARE(ControlWnd::instance(), first);
        first->close();
    }

    // Each control of the layout's table where the table puts it, in the content area's
    // coordinates, with its parent, font, visibility and tab stop.
    void controls_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("tabStop");

        // Each row tag is a control's object name. It is used both to find the control and to look
        // up its place, so a tag must match the name exactly. An empty parent column expects a
        // parent with no object name.
        QTest::newRow("pFld") << "" << 12 << false << true << true;
        QTest::newRow("clearBtn") << "" << 12 << false << true << false;
        QTest::newRow("helpBtn") << "" << 12 << false << true << false;
        QTest::newRow("calcBtn") << "" << 12 << false << true << false;
        QTest::newRow("ResultsFld") << "" << 11 << false << false << false;
        // A font size of 0 skips the font checks, since the canvas shows no text of its own.
        QTest::newRow("Canvas1") << "" << 0 << false << true << false;
        QTest::newRow("Label1") << "Canvas1" << 9 << false << true << false;
        QTest::newRow("NumFld") << "" << 14 << true << true << false;
    }

    void controls()
    {
        QFETCH(QString, parent);
        QFETCH(int, fontSize);
        QFETCH(bool, bold);
        QFETCH(bool, visible);
        QFETCH(bool, tabStop);

        test::TestScope scope;
        ControlWnd* window = OpenMainWindow();
        QVERIFY(window);
        QWidget* content = window->centralWidget();
        auto* control = Control<QWidget>(window, QTest::currentDataTag());
        QVERIFY(control);
        const std::optional<QRect> place = controlwnd::FindPlace(QTest::currentDataTag());
        QVERIFY(place);

        QCOMPARE(control->parentWidget()->objectName(), parent.isEmpty() ? QString() : parent);
        // Label1 sits inside Canvas1, so its position is mapped into the content area's
        // coordinates before being compared with the table.
        QCOMPARE(QRect(control->mapTo(content, QPoint(0, 0)), control->size()), *place);
        if (fontSize > 0) {
            // The prompt may shrink to fit a wide platform font; see promptFitsItsWidth.
            if (control->objectName() == u"NumFld"_qs) {
                QVERIFY(control->font().pixelSize() <= fontSize);
            } else {
                QCOMPARE(control->font().pixelSize(), fontSize);
            }
            // Size 0 is passed here only to get the system family, since the size is checked
            // separately.
            QCOMPARE(control->font().family(), SystemFontAtPixelSize(0).family());
            QCOMPARE(control->font().bold(), bold);
            QVERIFY(!control->font().italic());
            QVERIFY(!control->font().underline());
        }
        QCOMPARE(control->isVisible(), visible);
        // Only pFld accepts Tab focus, which is why Tab in the report area can only land there.
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), tabStop);
        window->close();
    }

    void promptFitsItsWidth()
    {
        test::TestScope scope;
        ControlWnd* window = OpenMainWindow();
        QVERIFY(window);
        auto* prompt = Control<QLabel>(window, "NumFld");
        // The prompt's text, measured in the font it actually has, must fit inside the label's
        // contents width.
        QVERIFY(QFontMetrics(prompt->font()).horizontalAdvance(prompt->text()) <=
                prompt->contentsRect().width());
        // Shrunk no further than needed: one pixel more would not fit.
        if (prompt->font().pixelSize() < 14) {
            QFont larger = prompt->font();
            larger.setPixelSize(larger.pixelSize() + 1);
            // At the chosen size plus one pixel the text overflows, so shrinking stopped at the
            // largest size that fits. The check is skipped when the prompt kept the full 14.
            QVERIFY(QFontMetrics(larger).horizontalAdvance(prompt->text()) >
                    prompt->contentsRect().width());
        }
        window->close();
    }

    void controlSettings()
    {
        test::TestScope scope;
        ControlWnd* window = OpenMainWindow();
        QVERIFY(window);

        auto* pFld = Control<QLineEdit>(window, "pFld");
        QVERIFY(pFld->hasFocus());
        QVERIFY(pFld->text().isEmpty());
        QCOMPARE(pFld->maxLength(), 2);
        QCOMPARE(pFld->alignment(), Qt::AlignCenter);
        QCOMPARE(pFld->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(pFld->palette().color(QPalette::Base), QColor(Qt::white));

        auto* results = Control<QTextEdit>(window, "ResultsFld");
        QVERIFY(results->toPlainText().isEmpty());
        // Tab leaves the report area instead of inserting a tab, which the keys test relies on.
        QVERIFY(results->tabChangesFocus());
        QVERIFY(!results->isReadOnly());
        QCOMPARE(results->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(results->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        const QStringList captions = {u"Clear"_qs, u"Information"_qs, u"Load Data File"_qs};
        const char* buttons[] = {"clearBtn", "helpBtn", "calcBtn"};
        // All three buttons report isDefault, and their captions are matched by index against the
        // list above.
        for (int i = 0; i < 3; ++i) {
            auto* button = Control<QPushButton>(window, buttons[i]);
            QCOMPARE(button->text(), captions[i]);
            QVERIFY(button->isDefault());
        }

        auto* byLine = Control<QLabel>(window, "Label1");
        QVERIFY(byLine->text().startsWith(u"by "_qs));
        QCOMPARE(byLine->alignment(), Qt::AlignCenter);
        QCOMPARE(byLine->palette().color(QPalette::WindowText), QColor(0x65, 0xCC, 0xFD));
        QVERIFY(!byLine->autoFillBackground());

        auto* prompt = Control<QLabel>(window, "NumFld");
        QCOMPARE(prompt->text(), u"Number of Models (2-99):"_qs);
        QCOMPARE(prompt->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(prompt->autoFillBackground());

        // No banner file beside the test: the canvas is empty and the window works.
        QVERIFY(Control<Canvas>(window, "Canvas1")->Backdrop().isNull());
        window->close();
    }
};

QTEST_MAIN(ControlWndLayoutTest)
#include "ControlWndLayoutTest.moc"
