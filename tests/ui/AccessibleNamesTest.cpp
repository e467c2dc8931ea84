/*
 * Checks the text a screen reader is given for chosen controls of the main window and the help
 * window. Each data row names the window, a control's object name, a kind of accessible text and
 * the expected string. controls() fetches the shared window of that kind, reads the text through
 * AccessibleText and closes the window so that cleanup finds none left open.
 */
#include "UiTestSupport.h"
#include "ui/ControlWnd.h"
#include "ui/helpWnd.h"

#include <QAccessible>
#include <QTest>

using namespace selvane;

namespace {

// Searches all descendants of the window by object name. When the control is missing or has no
// accessible interface, it returns a readable marker string instead, so a failing row shows the
// cause in the QCOMPARE output.
QString AccessibleText(QWidget* window, const QString& control, QAccessible::Text kind)
{
    auto* widget = window->findChild<QWidget*>(control);
    if (!widget) {
        return u"(no control "_qs + control + u")"_qs;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : u"(not accessible)"_qs;
}

} // namespace

// What a screen reader tells of each control of the two windows with a menu bar.
class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void controls_data()
    {
        QTest::addColumn<bool>("inHelp");
        QTest::addColumn<QString>("control");
        // Stored as int and cast back to QAccessible::Text in controls(), so one column can hold
        // both Name and Description rows.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");

        const int name = QAccessible::Name;
        QTest::newRow("number field named by its prompt")
            << false << "pFld" << name << "Number of Models (2-99):";
        QTest::newRow("report area") << false << "ResultsFld" << name << "Report";
        QTest::newRow("banner named") << false << "Canvas1" << name << "Banner";
        QTest::newRow("banner described") << false << "Canvas1" << int(QAccessible::Description)
                                          << "Selvane: model selection by BIC";
        QTest::newRow("button by its caption") << false << "calcBtn" << name << "Load Data File";
        QTest::newRow("help text area") << true << "EditField1" << name << "Help text";
    }

    void controls()
    {
        QFETCH(bool, inHelp);
        QFETCH(QString, control);
        QFETCH(int, kind);
        QFETCH(QString, expected);

        test::TestScope scope;
        // Both classes are used as shared instances, and the cast only picks one of them as a
        // plain QWidget.
        QWidget* window = inHelp ? static_cast<QWidget*>(helpWnd::instance())
                                 : static_cast<QWidget*>(ControlWnd::instance());

        QCOMPARE(AccessibleText(window, control, QAccessible::Text(kind)), expected);
        window->close();
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "AccessibleNamesTest.moc"
