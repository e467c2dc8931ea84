// Files that are not good model files, picked in the main window: each ends in its
// message or its report, and a good file picked next still gives its report.

#include "UiTestSupport.h"
#include "ui/ControlWnd.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace selvane;

namespace {

const QString kEarlier = u"earlier report\n"_qs;

// A file of the kind `kind` names ("folder", "device", "pipe"), else a file of `bytes`.
QString Make(const QTemporaryDir& dir, const QString& kind, const QByteArray& bytes)
{
    if (kind == u"folder") {
        return dir.path();
    }
    if (kind == u"device") {
        return u"/dev/zero"_qs;
    }
#ifndef Q_OS_WIN
    if (kind == u"pipe") {
        const QString path = dir.filePath(u"pipe"_qs);
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    }
#endif
    return test::WriteFile(dir, u"models.txt"_qs, bytes);
}

} // namespace

class BadFilesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { SELVANE_VERIFY_NO_WINDOW_LEFT(); }

    void badFileThenGoodFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // %1 is the file's path; empty: a report follows
        QTest::addColumn<QString>("row");     // the start of a row the report must show

        QTest::newRow("folder")
            << u"folder"_qs << QByteArray()
            << u"The file \"%1\" cannot be read: it is a folder, not a data file."_qs << QString();
#ifndef Q_OS_WIN
        QTest::newRow("endless device")
            << u"device"_qs << QByteArray()
            << u"The file \"%1\" cannot be read: it is a device, not a data file."_qs << QString();
        QTest::newRow("pipe without a writer")
            << u"pipe"_qs << QByteArray()
            << u"The file \"%1\" cannot be read: it is a pipe, not a data file."_qs << QString();
#endif
        QTest::newRow("every BIC too high")
            << u"file"_qs << QByteArray("A\t99999999999\nB\t1" + QByteArray(400, '0') + "\n")
            << u"Sorry, can't find low BIC value. Check the data."_qs << QString();
        // The report area shows what the reader made of the bytes, NUL included.
        QTest::newRow("invalid UTF-8 and NUL bytes")
            << u"file"_qs
            << QByteArray("\xFF"
                          "A\0B\t2\nC\t1\n",
                          11)
            << QString() << u"\uFFFDA"_qs + QChar(0) + u"B"_qs + QString(12, u' ') + u"+2.0"_qs;
    }

    void badFileThenGoodFile()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, row);

        QTemporaryDir dir;
        test::TestScope scope;
        const QString bad = Make(dir, kind, bytes);
        QVERIFY(!bad.isEmpty());
        const QString good =
            test::WriteFile(dir, u"good.txt"_qs, "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n");
        scope.fake.files = {bad, good};
        test::MainWindowUnderTest w;
        QVERIFY(w.active);
        w.ShowReport(kEarlier);
        w.pFld->setText(u"2"_qs);

        w.PressLoad();
        if (message.isEmpty()) {
            QVERIFY(scope.fake.messages.isEmpty());
            QVERIFY(w.results->toPlainText().startsWith(kEarlier + u"Date: "_qs));
            QVERIFY(w.results->toPlainText().contains(u'\n' + row));
        } else {
            // The message names the file as the report would, in the system's own form.
            QCOMPARE(scope.fake.messages, QStringList{QString(message).replace(
                                              u"%1"_qs, QDir::toNativeSeparators(bad))});
            QCOMPARE(w.results->toPlainText(), kEarlier);
        }

        const QString before = w.results->toPlainText();
        scope.fake.messages.clear();
        w.pFld->setText(u"3"_qs); // a key press would empty the report area
        w.PressLoad();
        QVERIFY(scope.fake.messages.isEmpty());
        const QString after = w.results->toPlainText();
        QVERIFY(after.startsWith(before));
        QVERIFY(after.mid(before.size()).contains(u"\nNCM"_qs + QString(14, u' ') + u"+67.82"_qs));
        w.window->close();
    }
};

QTEST_MAIN(BadFilesWindowTest)
#include "BadFilesWindowTest.moc"
