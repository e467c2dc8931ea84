// The application object as start-up makes it, before any window exists.

#include "app/Startup.h"

#include "analysis/Version.h"
#include "app/Selvane.h"

#include <QTest>
#include <memory>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void theApplicationObjectIsSelvane()
    {
        QVERIFY(qobject_cast<Selvane*>(QCoreApplication::instance()));
    }

    void applicationProperties_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");

        const QString shortVersion = QString::fromUtf8(selvane::version::kShort);
        QTest::newRow("package information: the program's name")
            << QByteArray("applicationName") << QVariant(u"Selvane"_qs);
        QTest::newRow("short version")
            << QByteArray("applicationVersion") << QVariant(shortVersion);
        QTest::newRow("the windows, not the last one closed, end the program")
            << QByteArray("quitOnLastWindowClosed") << QVariant(false);
    }

    void applicationProperties()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QCOMPARE(QCoreApplication::instance()->property(property.constData()), value);
    }
};

// Start-up's own steps make the application object that the test runs in.
int main(int argc, char** argv)
{
    selvane::_EarlyStartup();
    const std::unique_ptr<Selvane> app = selvane::_NewAppInstance(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
