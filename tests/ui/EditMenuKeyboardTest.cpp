#include "UiTestSupport.h"
#include "ui/ControlWnd.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

using namespace selvane;

namespace {

using MainWindow = test::MainWindowUnderTest;

// The selected text of the number field or the report area.
QString SelectedText(QWidget* control)
{
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        return field->selectedText();
    }
    return qobject_cast<QTextEdit*>(control)->textCursor().selectedText();
}

QString Text(QWidget* control)
{
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        return field->text();
    }
    return qobject_cast<QTextEdit*>(control)->toPlainText();
}

} // namespace

// The Edit menu opened with Alt+E and an item chosen by its letter, as key events
// to the window: the item must act on the selection the user made before, as it
// does when chosen with the mouse or by its shortcut.
class EditMenuKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void itemChosenByLetter_data()
    {
        QTest::addColumn<bool>("inReport");
        QTest::addColumn<bool>("altAlone");   // Alt pressed and released, then E
        QTest::addColumn<QList<int>>("keys"); // pressed once the Edit menu is open
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("selection");

        const auto row = [](const char* name, bool inReport, bool altAlone, QList<int> keys,
                            const char* text, const char* clipboard, const char* selection) {
            QTest::newRow(name) << inReport << altAlone << keys << QString::fromUtf8(text)
                                << QString::fromUtf8(clipboard) << QString::fromUtf8(selection);
        };
        const QList<int> del{Qt::Key_D};
        const QList<int> cut{Qt::Key_T};
        const QList<int> copy{Qt::Key_C};
        // The first Escape closes the menu, the second leaves the menu bar.
        const QList<int> cancel{Qt::Key_Escape, Qt::Key_Escape};
        // name, in the report, Alt alone, keys, text after, clipboard after, selection after
        row("Delete in the number field", false, false, del, "", "clip", "");
        row("Cut in the number field", false, false, cut, "", "42", "");
        row("Copy in the number field", false, false, copy, "42", "42", "42");
        row("Cut in the number field, menu bar entered with Alt alone", false, true, cut, "", "42",
            "");
        row("menu cancelled in the number field", false, false, cancel, "42", "clip", "42");
        row("Copy in the report area", true, false, copy, "BIC report", "BIC report", "BIC report");
    }

    void itemChosenByLetter()
    {
        QFETCH(bool, inReport);
        QFETCH(bool, altAlone);
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QFETCH(QString, selection);

        test::TestScope scope;
        MainWindow w;
        QVERIFY(w.active);
        QWindow* window = w.window->windowHandle();
        QApplication::clipboard()->setText(u"clip"_qs);
        QWidget* control = w.pFld;
        if (inReport) {
            w.ShowReport(u"BIC report"_qs);
            control = w.results;
            QTest::mouseClick(w.results->viewport(), Qt::LeftButton);
        } else {
            QTest::keyClick(window, Qt::Key_4);
            QTest::keyClick(window, Qt::Key_2);
        }
        QTRY_VERIFY(control->hasFocus());
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(SelectedText(control), Text(control));

        if (altAlone) {
            QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
            QTest::keyClick(window, Qt::Key_E);
        } else {
            QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
        }
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), u"EditMenu"_qs);
        for (const int key : keys) {
            QTest::keyClick(window, Qt::Key(key));
        }

        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_VERIFY(control->hasFocus());
        QCOMPARE(Text(control), text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(SelectedText(control), selection);
        QCOMPARE(scope.fake.beeps, 0);
        w.window->close();
    }
};

QTEST_MAIN(EditMenuKeyboardTest)
#include "EditMenuKeyboardTest.moc"
