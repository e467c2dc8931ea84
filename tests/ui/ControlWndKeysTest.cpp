/*
 * Sends single keys and shortcuts to the number field and the report area of the main window, then
 * checks the resulting text, whether one beep was counted, where focus ends and whether the report
 * stays visible. It also covers the Clear button, buttons that act only on mouse-down, copying and
 * paste filtering. The table tests share the seven columns set up by AddKeyColumns. Each test
 * builds a MainWindowUnderTest inside a TestScope, whose fake counts beeps and file dialogs, and
 * closes the window at the end.
 */
#include "UiTestSupport.h"
#include "ui/ControlWnd.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace selvane;

namespace {

using MainWindow = test::MainWindowUnderTest;

// Passes the event text explicitly instead of letting QTest derive it from the key. This lets a
// row decide exactly which character the widget sees, for example "A" with Shift or an empty text
// with Ctrl.
void PressKey(QWidget* target, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods)
{
    QTest::sendKeyEvent(QTest::Click, target, key, text, mods);
}

// Key code, its text, modifiers, the starting text, the cursor position before the key, the
// expected text, and whether exactly one beep is expected. Rows must supply the values in this
// order.
void AddKeyColumns()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("beep");
}

} // namespace

class ControlWndKeysTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void numberFieldKeys_data()
    {
        AddKeyColumns();
        const int none = Qt::NoModifier;
        QTest::newRow("digit typed") << int(Qt::Key_5) << "5" << none << "" << 0 << "5" << false;
        QTest::newRow("lowest digit typed")
            << int(Qt::Key_0) << "0" << none << "" << 0 << "0" << false;
        QTest::newRow("highest digit typed")
            << int(Qt::Key_9) << "9" << none << "" << 0 << "9" << false;
        QTest::newRow("second digit typed")
            << int(Qt::Key_7) << "7" << none << "5" << 1 << "57" << false;
        // Starting from "57" with the cursor at 2, the filter accepts the digit, so there is no
        // beep, but the field's two-character limit drops it and "57" is left.
        QTest::newRow("third digit passes but the limit holds it back")
            << int(Qt::Key_3) << "3" << none << "57" << 2 << "57" << false;
        QTest::newRow("letter refused") << int(Qt::Key_A) << "a" << none << "5" << 1 << "5" << true;
        QTest::newRow("capital letter refused")
            << int(Qt::Key_A) << "A" << int(Qt::ShiftModifier) << "5" << 1 << "5" << true;
        // Minus is refused even at position 0, where a sign would otherwise go.
        QTest::newRow("minus refused")
            << int(Qt::Key_Minus) << "-" << none << "5" << 0 << "5" << true;
        QTest::newRow("full stop refused")
            << int(Qt::Key_Period) << "." << none << "5" << 1 << "5" << true;
        QTest::newRow("space refused")
            << int(Qt::Key_Space) << " " << none << "5" << 1 << "5" << true;
        QTest::newRow("Return refused")
            << int(Qt::Key_Return) << "\r" << none << "5" << 1 << "5" << true;
        // Unlike Left and Right, the vertical arrows beep in the number field.
        QTest::newRow("up arrow refused")
            << int(Qt::Key_Up) << "" << none << "5" << 1 << "5" << true;
        QTest::newRow("down arrow refused")
            << int(Qt::Key_Down) << "" << none << "5" << 1 << "5" << true;
        QTest::newRow("Escape refused")
            << int(Qt::Key_Escape) << "" << none << "5" << 1 << "5" << true;
        // Ctrl+B carries no text and is still refused, unlike the menu shortcuts tested in
        // editShortcutsCopyTheReport.
        QTest::newRow("Ctrl with another letter refused")
            << int(Qt::Key_B) << "" << int(Qt::ControlModifier) << "5" << 1 << "5" << true;
        // With "57" and the cursor at 2, Backspace removes the 7 and leaves "5". Delete at 0
        // removes the 5 and leaves "7".
        QTest::newRow("Backspace deletes")
            << int(Qt::Key_Backspace) << "" << none << "57" << 2 << "5" << false;
        QTest::newRow("Delete deletes forward")
            << int(Qt::Key_Delete) << "" << none << "57" << 0 << "7" << false;
        QTest::newRow("left arrow moves")
            << int(Qt::Key_Left) << "" << none << "57" << 2 << "57" << false;
        QTest::newRow("right arrow moves")
            << int(Qt::Key_Right) << "" << none << "57" << 0 << "57" << false;
        QTest::newRow("Tab passes")
            << int(Qt::Key_Tab) << "\t" << none << "57" << 2 << "57" << false;
    }

    // Every key empties the report first, accepted or refused; the report area
    // keeps its visibility.
    void numberFieldKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, after);
        QFETCH(bool, beep);

        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        // Puts text in the report area and shows it, so the test can see each key empty it while
        // it stays visible.
        w.ShowReport(u"an earlier report"_qs);
        w.pFld->setText(before);
        w.pFld->setCursorPosition(cursor);

        PressKey(w.pFld, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(w.pFld->text(), after);
        // Exactly one beep for a refused key and none otherwise, so a key that beeps twice also
        // fails.
        QCOMPARE(scope.fake.beeps, beep ? 1 : 0);
        QVERIFY(w.results->toPlainText().isEmpty());
        QVERIFY(w.results->isVisible());
        QVERIFY(w.pFld->hasFocus()); // Tab finds no other tab stop
        w.window->close();
    }

    void keyInNumberFieldLeavesHiddenReportHidden()
    {
        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        // With no report shown the area starts hidden. A refused letter here must neither reveal
        // it nor put text in it.
        PressKey(w.pFld, Qt::Key_A, u"a"_qs, Qt::NoModifier);
        QVERIFY(!w.results->isVisible());
        QVERIFY(w.results->toPlainText().isEmpty());
        w.window->close();
    }

    void reportAreaKeys_data()
    {
        AddKeyColumns();
        const int none = Qt::NoModifier;
        // Each typed row starts from "ab" with the cursor at 2 and expects the character appended
        // with no beep, for example "x" gives "abx".
        const auto typed = [&](const char* tag, Qt::Key key, const char* ch) {
            QTest::newRow(tag) << int(key) << QString::fromUtf8(ch) << none << "ab" << 2
                               << QStringLiteral("ab") + QString::fromUtf8(ch) << false;
        };
        // Each refused row starts from "ab" with the cursor at 2 and expects "ab" unchanged and
        // one beep.
        const auto refused = [&](const char* tag, Qt::Key key, const char* ch) {
            QTest::newRow(tag) << int(key) << QString::fromUtf8(ch) << none << "ab" << 2 << "ab"
                               << true;
        };
        typed("letter", Qt::Key_X, "x");
        typed("digit", Qt::Key_4, "4");
        typed("space", Qt::Key_Space, " ");
        typed("full stop", Qt::Key_Period, ".");
        // The numbered rows probe the edges of the accepted set by character code. The codes 58,
        // 64, 91 and 96 are typed, while 33, 45, 47, 123 and 126 are refused.
        typed("colon (58)", Qt::Key_Colon, ":");
        typed("commercial at (64)", Qt::Key_At, "@");
        typed("left bracket (91)", Qt::Key_BracketLeft, "[");
        typed("grave accent (96)", Qt::Key_QuoteLeft, "`");
        // Return arrives as "\r" and appears in the plain text as a newline, giving "ab\n".
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << none << "ab" << 2 << "ab\n"
                                << false;
        QTest::newRow("Backspace")
            << int(Qt::Key_Backspace) << "" << none << "ab" << 2 << "a" << false;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "" << none << "ab" << 0 << "b" << false;
        refused("left arrow", Qt::Key_Left, "");
        refused("right arrow", Qt::Key_Right, "");
        refused("up arrow", Qt::Key_Up, "");
        refused("down arrow", Qt::Key_Down, "");
        refused("Escape", Qt::Key_Escape, "");
        refused("exclamation mark (33)", Qt::Key_Exclam, "!");
        refused("asterisk", Qt::Key_Asterisk, "*");
        refused("plus", Qt::Key_Plus, "+");
        refused("comma", Qt::Key_Comma, ",");
        refused("hyphen-minus (45)", Qt::Key_Minus, "-");
        refused("parenthesis", Qt::Key_ParenLeft, "(");
        refused("solidus (47)", Qt::Key_Slash, "/");
        refused("left brace (123)", Qt::Key_BraceLeft, "{");
        refused("tilde (126)", Qt::Key_AsciiTilde, "~");
        // é is refused even though letters below 128 are typed.
        refused("letter above 127", Qt::Key_Eacute, "\u00e9");
    }

    // The report stays editable within its filter, and a key there clears nothing.
    void reportAreaKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, after);
        QFETCH(bool, beep);

        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        w.ShowReport(before);
        // A value in the number field that must survive every key sent to the report area, as the
        // last check confirms.
        w.pFld->setText(u"42"_qs);
        w.results->setFocus();
        // textCursor() returns a copy, so the moved cursor has to be set back for the position to
        // take effect.
        QTextCursor at = w.results->textCursor();
        at.setPosition(cursor);
        w.results->setTextCursor(at);

        PressKey(w.results, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(w.results->toPlainText(), after);
        QCOMPARE(scope.fake.beeps, beep ? 1 : 0);
        // A refused key must also leave the cursor where it was, so the arrows are blocked, not
        // merely silent.
        if (beep) {
            QCOMPARE(w.results->textCursor().position(), cursor);
        }
        QCOMPARE(w.pFld->text(), u"42"_qs);
        w.window->close();
    }

    void tabInReportAreaMovesToNumberField()
    {
        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        w.ShowReport(u"report"_qs);
        w.results->setFocus();
        // Tab moves focus because tabChangesFocus is set, and the report keeps its text.
        PressKey(w.results, Qt::Key_Tab, u"\t"_qs, Qt::NoModifier);
        QCOMPARE(w.results->toPlainText(), u"report"_qs);
        QVERIFY(w.pFld->hasFocus());
        w.window->close();
    }

    void clear_data()
    {
        QTest::addColumn<bool>("reportShown");
        QTest::newRow("with a report on screen") << true;
        QTest::newRow("without a report") << false;
    }

    void clear()
    {
        QFETCH(bool, reportShown);
        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        w.pFld->setText(u"57"_qs);
        if (reportShown) {
            w.ShowReport(u"report"_qs);
            w.results->setFocus();
        }

        // The checks run between press and release, so they prove that the press alone cleared
        // both fields, hid the report and moved focus.
        QTest::mousePress(w.window->findChild<QPushButton*>(u"clearBtn"_qs), Qt::LeftButton);

        QVERIFY(w.pFld->text().isEmpty());
        QVERIFY(w.results->toPlainText().isEmpty());
        QVERIFY(!w.results->isVisible());
        QVERIFY(w.pFld->hasFocus());
        QTest::mouseRelease(w.window->findChild<QPushButton*>(u"clearBtn"_qs), Qt::LeftButton);
        w.window->close();
    }

    // The buttons act when the mouse button goes down, not on a click.
    void buttonsActOnMouseDownOnly()
    {
        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        w.pFld->setText(u"3"_qs);
        auto* calc = w.window->findChild<QPushButton*>(u"calcBtn"_qs);

        // Pressed, then dragged off and released outside: the press has done the work.
        QTest::mousePress(calc, Qt::LeftButton);
        // Counts file dialogs the fake was asked to show. One press opens one dialog, and the
        // release outside adds none.
        QCOMPARE(scope.fake.fileDialogs, 1);
        QTest::mouseRelease(calc, Qt::LeftButton, {}, QPoint(-40, -40));
        QCOMPARE(scope.fake.fileDialogs, 1);

        // Keyboard activation and a programmatic click do nothing.
        calc->setFocus();
        // Space on a focused push button would normally click it, yet the count must stay 1.
        PressKey(calc, Qt::Key_Space, u" "_qs, Qt::NoModifier);
        calc->click();
        QCOMPARE(scope.fake.fileDialogs, 1);
        w.window->close();
    }

    // Ctrl+A and Ctrl+C are menu commands: they copy the report and are not
    // filtered, refused or counted as typing.
    void editShortcutsCopyTheReport_data()
    {
        QTest::addColumn<bool>("fromNumberField");
        QTest::newRow("in the report area") << false;
        QTest::newRow("in the number field") << true;
    }

    void editShortcutsCopyTheReport()
    {
        QFETCH(bool, fromNumberField);
        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        const QString report = u"Date: 1/2/24\nFile: x\n"_qs;
        w.ShowReport(report);
        w.pFld->setText(u"57"_qs);
        QWidget* target = fromNumberField ? static_cast<QWidget*>(w.pFld) : w.results;
        target->setFocus();
        // Emptied first, so the compared text can only come from this copy.
        QApplication::clipboard()->clear();

        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);

        // Ctrl+A selects within the focused widget, so the number field copies its own "57" and
        // the report area copies the whole report. No beep is counted and the report is unchanged.
        QCOMPARE(QApplication::clipboard()->text(), fromNumberField ? u"57"_qs : report);
        QCOMPARE(scope.fake.beeps, 0);
        QCOMPARE(w.results->toPlainText(), report);
        w.window->close();
    }

    void pasteIntoNumberField_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::newRow("two digits") << "42"
                                    << "42";
        // Any refused character rejects the whole paste and leaves the field empty, while "123" is
        // cut to "12" by the two-character limit.
        QTest::newRow("digits with a letter") << "4x"
                                              << "";
        QTest::newRow("negative number") << "-5"
                                         << "";
        QTest::newRow("three digits") << "123"
                                      << "12";
    }

    // Whether by the shortcut or the menu, only digits get in, two at most.
    void pasteIntoNumberField()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        QApplication::clipboard()->setText(clipboard);

        QTest::keyClick(w.pFld, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.pFld->text(), after);
        // Emptied so the menu path is tested from the same empty starting point as the shortcut.
        w.pFld->clear();
        // The Edit menu's Paste goes to the focused number field and gets the same filtering as
        // Ctrl+V.
        w.window->findChild<QAction*>(u"EditPaste"_qs)->trigger();
        QCOMPARE(w.pFld->text(), after);
        w.window->close();
    }
};

QTEST_MAIN(ControlWndKeysTest)
#include "ControlWndKeysTest.moc"
