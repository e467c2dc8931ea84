#include "UiTestSupport.h"
#include "analysis/run/Report.h"
#include "analysis/text/LineEnd.h"
#include "ui/ControlWnd.h"

#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using namespace selvane;

namespace {

const QString kLineEndText = QString::fromLatin1(kLineEnd.data(), qsizetype(kLineEnd.size()));
const QString kEmptyMessage =
    u"Please enter the number of models in the set (2-99)."_qs + kLineEndText;
const QString kRangeMessage =
    u"Please enter a valid number of models in the set (2-99)."_qs + kLineEndText;
const QString kSorryMessage = u"Sorry, can't find low BIC value. Check the data."_qs;
const QString kZeroMessage = u"BIC value of zero. Results are probably invalid. Check the data."_qs;
const QByteArray kExample = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n";

// The bold stretches of the report area as a reader sees them. A stretch that runs on over a
// line end keeps it, as "\n".
QStringList BoldText(const QTextEdit* area)
{
    QStringList stretches;
    bool open = false; // the last text seen was bold
    QString breaks;    // the line ends since then
    const QTextDocument* document = area->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (open && block != document->begin()) {
            breaks += u'\n';
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool bold = fragment.charFormat().fontWeight() == QFont::Bold;
            if (bold && open) {
                stretches.last() += breaks + fragment.text();
            } else if (bold) {
                stretches.append(fragment.text());
            }
            open = bold;
            breaks.clear();
        }
    }
    return stretches;
}

// The `count` characters from `from` of the report as the analysis reads it back, with the
// platform's line ends and counting code points, in the text area's own line ends.
QString ReportCharacters(const QTextEdit* area, qsizetype from, qsizetype count)
{
    const QString text = area->toPlainText().replace(u'\n', kLineEndText);
    const QList<uint> characters = text.toUcs4().mid(from, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.data()),
                             characters.size())
        .replace(kLineEndText, u"\n"_qs);
}

} // namespace

class ControlWndRunTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void runsThatEndEarly_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("file"); // "-" cancels the dialog
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("dialogs");

        QTest::newRow("empty field") << ""
                                     << "-"
                                     << "" << QStringList{kEmptyMessage} << 0;
        QTest::newRow("one model") << "1"
                                   << "-"
                                   << "" << QStringList{kRangeMessage} << 0;
        QTest::newRow("zero models written 00") << "00"
                                                << "-"
                                                << "" << QStringList{kRangeMessage} << 0;
        QTest::newRow("dialog cancelled") << "3"
                                          << "-"
                                          << "" << QStringList{} << 1;
        QTest::newRow("file gone") << "3"
                                   << "gone.txt"
                                   << "" << QStringList{} << 1;
        QTest::newRow("no BIC low enough") << "2"
                                           << "high.txt"
                                           << "A\t99999999999\nB\t123456789012\n"
                                           << QStringList{kSorryMessage} << 1;
    }

    // A run that ends early leaves an earlier report as it was; a message puts the
    // focus back into the number field, a silent end leaves it where it was.
    void runsThatEndEarly()
    {
        QFETCH(QString, count);
        QFETCH(QString, file);
        QFETCH(QString, content);
        QFETCH(QStringList, messages);
        QFETCH(int, dialogs);

        QTemporaryDir dir;
        test::TestScope scope;
        if (file != u"-"_qs) {
            scope.fake.files.push_back(content.isEmpty()
                                           ? dir.filePath(file)
                                           : test::WriteFile(dir, file, content.toUtf8()));
        }
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        w.ShowReport(u"earlier report\n"_qs);
        w.pFld->setText(count);

        w.PressLoad();

        QCOMPARE(scope.fake.messages, messages);
        QCOMPARE(scope.fake.fileDialogs, dialogs);
        QCOMPARE(w.results->toPlainText(), u"earlier report\n"_qs);
        QVERIFY(w.results->isVisible());
        QCOMPARE(w.pFld->hasFocus(), !messages.isEmpty());
        QCOMPARE(w.pFld->text(), count);
        w.window->close();
    }

    // Two runs without a key in between: the second report follows the first one's
    // closing block, and the bold range stays where the first run put it.
    void reportsStack()
    {
        QTemporaryDir dir;
        test::TestScope scope;
        scope.fake.stepSeconds = 25 * 3600; // a second reading of the clock would show
        const QString path = test::WriteFile(dir, u"example.txt"_qs, kExample);
        scope.fake.files = {path, path};
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        w.pFld->setText(u"3"_qs);

        w.PressLoad();
        QVERIFY(w.results->isVisible());
        const QString first = w.results->toPlainText();
        w.PressLoad();
        const QString both = w.results->toPlainText();

        QVERIFY(scope.fake.messages.isEmpty());
        QCOMPARE(scope.fake.clockReads, 2);
        // Date and time of one reading of the clock, in the short forms of the locale.
        QVERIFY(first.startsWith(u"Date: 3/5/24  2:07 PM\nFile: "_qs +
                                 QDir::toNativeSeparators(path) + u'\n'));
        QVERIFY(first.endsWith(u"\n\n"_qs));
        QVERIFY(both.startsWith(first));
        QVERIFY(both.mid(first.size()).startsWith(u"Date: 3/6/24  3:07"_qs));
        QCOMPARE(both.count(u"NCM"_qs), 2);
        QCOMPARE(BoldText(w.results), QStringList{ReportCharacters(w.results, 1, 100)});
        w.window->close();
    }

    // Qt's file dialog answers with forward slashes on every system; the file line shows the
    // path as Windows writes it there (C:\Users\...\models.txt) and as it is elsewhere.
    void fileLineNamesThePathAsTheSystemWritesIt()
    {
        QTemporaryDir dir;
        test::TestScope scope;
        const QString path = test::WriteFile(dir, u"models.txt"_qs, kExample);
        QVERIFY(path.contains(u'/'));
        scope.fake.files = {path};
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        w.pFld->setText(u"3"_qs);

        w.PressLoad();

        const QString report = w.results->toPlainText();
        const QString fileLine = report.section(u'\n', 1, 1);
#ifdef Q_OS_WIN
        static const QRegularExpression windowsPath(
            u"^File: [A-Za-z]:\\\\[^/]+\\\\models\\.txt$"_qs);
        QVERIFY2(windowsPath.match(fileLine).hasMatch(), qPrintable(fileLine));
#else
        QCOMPARE(fileLine, u"File: "_qs + path);
#endif
        // The file was read under that name.
        QVERIFY(report.contains(u"CXM"_qs));
        w.window->close();
    }

    // Offsets count characters; one beyond the basic plane takes two places in the
    // text area's document, and the bold range must still end after 100 characters.
    void boldRangeCountsCharacters()
    {
        QTemporaryDir dir;
        test::TestScope scope;
        scope.fake.files = {test::WriteFile(dir, u"\U0001F600\U0001F600.txt"_qs, kExample)};
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        w.pFld->setText(u"3"_qs);

        w.PressLoad();

        QVERIFY(ReportCharacters(w.results, 1, 100).contains(u"\U0001F600"_qs));
        QCOMPARE(BoldText(w.results), QStringList{ReportCharacters(w.results, 1, 100)});
        w.window->close();
    }

    void zeroBicWarnsAndReports()
    {
        QTemporaryDir dir;
        test::TestScope scope;
        scope.fake.files = {test::WriteFile(dir, u"zero.txt"_qs, "A\t0\nB\t5\n")};
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        w.pFld->setText(u"2"_qs);

        w.PressLoad();

        QCOMPARE(scope.fake.messages, QStringList{kZeroMessage});
        QVERIFY(w.results->isVisible());
        QVERIFY(w.results->toPlainText().startsWith(u"Date: "_qs));
        w.window->close();
    }
};

QTEST_MAIN(ControlWndRunTest)
#include "ControlWndRunTest.moc"
