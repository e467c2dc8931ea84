/*
 * Checks the fixed help text and the help window that shows it. The text tests split HelpText on
 * CRLF into lines and check its line ends, its length, the order of its sections, the sorted
 * references and that its example table matches what BuildReport prints for the same three models.
 * The window tests get the window from helpWnd::instance and find its text area by object name.
 * They then check the window's size, flags, centring, font, colours and bold runs, that Tab moves
 * the focus, and that closing it makes the next request build a new window. Each window test runs
 * inside a test::TestScope, and cleanup checks that no window is left open.
 */
#include "ui/helpWnd.h"

#include "UiTestSupport.h"
#include "analysis/Version.h"
#include "analysis/run/Report.h"
#include "analysis/run/Statistics.h"
#include "analysis/text/LineEnd.h"
#include "widgets/Controls.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>

using namespace selvane;

namespace {

// A text that ends in CRLF splits into an empty last piece, which is dropped so that only real
// lines are counted: "a\r\nb\r\n" gives ["a", "b", ""], then ["a", "b"]. Only that one trailing
// piece is removed.
QStringList HelpLines()
{
    QStringList lines = HelpText().split(u"\r\n"_qs);
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

QTextEdit* TextArea(helpWnd* help)
{
    // findChild searches all descendants of the window, not only its direct children.
    return help->findChild<QTextEdit*>(u"EditField1"_qs);
}

// The text of every bold run in the text area, in order.
QStringList BoldRuns(const QTextEdit* area)
{
    QStringList runs;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Each bold fragment is its own entry, so a bold stretch split over two blocks or two
            // formats gives two runs.
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold) {
                runs.append(it.fragment().text());
            }
        }
    }
    return runs;
}

} // namespace

class HelpWndTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void helpTextShape()
    {
        const QString text = HelpText();
        // Together, these two checks mean that every \n and every \r belongs to a CRLF pair.
        QCOMPARE(text.count(u'\n'), text.count(u"\r\n"_qs));
        QCOMPARE(text.count(u'\r'), text.count(u"\r\n"_qs));
        const QStringList lines = HelpLines();
        // This counts lines after the empty piece that follows the final CRLF is dropped.
        QCOMPARE(lines.size(), 87);
        QCOMPARE(lines.at(0), u"Selvane"_qs);
        QVERIFY(lines.at(1).isEmpty());
        QVERIFY(text.size() > 9000);
        QVERIFY(text.endsWith(u"\r\n"_qs));
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), "the help text is valid UTF-8");
        // Trailing whitespace is trimmed first, so a closing line end does not hide that text.
        QVERIFY(!text.trimmed().endsWith(u"Error message"_qs));
        // The rights notice before the disclaimer carries the program's version and licence.
        const QString notice = lines.at(lines.size() - 2);
        QVERIFY2(notice.startsWith(u"Selvane "_qs + QString::fromUtf8(version::kShort) +
                                   u" \u00A9 2020 the Selvane authors."_qs),
                 qPrintable(notice));
        QVERIFY(notice.contains(u"GNU General Public License, version 3 or later"_qs));
    }

    // The headings in order between three rules, then one line of bullets before the
    // references, each followed by an empty line, and last the rights notice and the
    // disclaimer.
    void helpTextSections()
    {
        const QStringList lines = HelpLines();
        // Starting at -1 lets the first heading sit at index 0. A missing heading gives indexOf
        // -1, which fails the check.
        qsizetype previous = -1;
        for (const QString& heading :
             {u"Bayes Factor"_qs, u"Input"_qs, u"Example"_qs, u"Cautions"_qs}) {
            const qsizetype at = lines.indexOf(heading);
            QVERIFY2(at > previous, qPrintable(heading + u" is missing or out of order"_qs));
            previous = at;
        }
        // A rule is a line of exactly 66 en dashes, and there must be exactly three of them.
        QCOMPARE(lines.count(QString(66, u'\u2013')), 3);
        const QString bullets = QString(5, u' ') + QString(62, u'\u2022');
        QCOMPARE(lines.count(bullets), 1);

        constexpr qsizetype kReferences = 15;
        // Everything after the single bullet line: 15 references each followed by an empty line
        // make 30 lines, plus the notice and the disclaimer make 32.
        const QStringList tail = lines.mid(lines.indexOf(bullets) + 1);
        QCOMPARE(tail.size(), 2 * kReferences + 2);
        QStringList references;
        for (qsizetype i = 0; i < kReferences; ++i) {
            QVERIFY2(!tail.at(2 * i).isEmpty(), qPrintable(QString::number(i + 1)));
            QVERIFY2(tail.at(2 * i + 1).isEmpty(), qPrintable(tail.at(2 * i)));
            references.append(tail.at(2 * i));
        }
        // The references must be in order when case is ignored.
        QVERIFY(std::is_sorted(references.begin(), references.end(),
                               [](const QString& a, const QString& b) {
                                   return a.compare(b, Qt::CaseInsensitive) < 0;
                               }));
        // Index 30 is the first line after the last reference's empty line, so it is the rights
        // notice.
        QVERIFY(tail.at(2 * kReferences).contains(u'\u00A9'));
    }

    // The example's output in the help text is what the report prints for the
    // same three models.
    void exampleMatchesTheReport()
    {
        const std::vector<ModelRecord> records = {{"NCM", 67.82}, {"DUM", 74.15}, {"CXM", 72.03}};
        const ReportText report = BuildReport(records, CompareModels(records), "f", "d", "t");
        QStringList reportLines = QString::fromStdString(report.body)
                                      .split(QString::fromLatin1(kLineEnd.data(), kLineEnd.size()));
        const QStringList help = HelpLines();

        const QString header = reportLines.at(4);
        QVERIFY(header.startsWith(u"Model"_qs));
        const qsizetype at = help.indexOf(header);
        // Requiring more than 0 also rejects index 0, which holds the title.
        QVERIFY2(at > 0, "the report's header line is in the help text");
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(help.at(at + 2 + row), reportLines.at(6 + row));
        }
        QCOMPARE(help.at(at + 6), reportLines.at(10));
        QCOMPARE(help.at(at + 7), reportLines.at(11));
    }

    void window()
    {
        test::TestScope scope;
        helpWnd* help = helpWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTextEdit* area = TextArea(help);

        QCOMPARE(help->windowTitle(), u"Info"_qs);
        // The size checked is that of the central widget, not of the frame.
        QCOMPARE(help->centralWidget()->size(), QSize(550, 500));
        QVERIFY(!(help->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(help->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Different minimum and maximum sizes mean the window can be resized.
        QVERIFY(help->minimumSize() != help->maximumSize());
        const QPoint offCentre =
            help->geometry().center() - help->screen()->availableGeometry().center();
        // The window's centre may be off the screen's available centre by at most one pixel in x
        // plus y.
        QVERIFY(offCentre.manhattanLength() <= 1); // a rounding of odd sizes

        // The area starts one pixel above and to the left of the client area.
        QCOMPARE(area->geometry(), QRect(-1, -1, 551, 498));
        QVERIFY(!area->isReadOnly());
        QVERIFY(area->tabChangesFocus());
        QCOMPARE(area->lineWrapMode(), QTextEdit::WidgetWidth);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(area->font().family(), SystemFontAtPixelSize(0).family());
        QCOMPARE(area->font().pointSizeF(), SystemFontAtPixelSize(0).pointSizeF());
        QCOMPARE(area->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(area->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(BoldRuns(area), QStringList{u"Selvane"_qs});
        // toPlainText joins blocks with \n, so the CRLF line ends are replaced before the texts
        // are compared.
        QCOMPARE(area->toPlainText(), HelpText().replace(u"\r\n"_qs, u"\n"_qs));

        // Not anchored: resizing the window leaves the text area as it is.
        help->resize(800, 700);
        QCOMPARE(area->geometry(), QRect(-1, -1, 551, 498));
        help->resize(300, 200);
        QCOMPARE(area->geometry(), QRect(-1, -1, 551, 498));
        help->close();
    }

    void tabMovesTheFocusAndTypesNothing()
    {
        test::TestScope scope;
        helpWnd* help = helpWnd::instance();
        QTextEdit* area = TextArea(help);
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        area->setFocus();
        const QString before = area->toPlainText();

        // Because tabChangesFocus is set, Tab leaves the area instead of inserting a tab
        // character.
        QTest::keyClick(area, Qt::Key_Tab);

        QCOMPARE(area->toPlainText(), before);
        help->close();
    }

    // After a close, the next request builds a new window: the fixed text again,
    // unedited, scrolled to the top, with the title bold.
    void freshWindowAfterClose()
    {
        test::TestScope scope;
        // QPointer clears itself when the window is destroyed, which is what the check after close
        // waits for.
        QPointer<helpWnd> first = helpWnd::instance();
        first->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(first));
        QTextEdit* area = TextArea(first);
        area->setFocus();
        QTest::keyClicks(area, u"edited "_qs);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QVERIFY(area->verticalScrollBar()->value() > 0);
        // While the window is open, the same window is returned.
        QCOMPARE(helpWnd::instance(), first.data());

        first->close();
        // QTRY_VERIFY polls the event loop, so the window may be destroyed some time after close
        // returns.
        QTRY_VERIFY(first.isNull());
        helpWnd* second = helpWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(second));

        QTextEdit* fresh = TextArea(second);
        QCOMPARE(fresh->toPlainText(), HelpText().replace(u"\r\n"_qs, u"\n"_qs));
        // A new window starts scrolled to the top, unlike the first window, which was scrolled to
        // the bottom.
        QCOMPARE(fresh->verticalScrollBar()->value(), 0);
        QCOMPARE(BoldRuns(fresh), QStringList{u"Selvane"_qs});
        second->close();
    }
};

QTEST_MAIN(HelpWndTest)
#include "HelpWndTest.moc"
