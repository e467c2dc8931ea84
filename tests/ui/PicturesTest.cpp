#include "widgets/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

using namespace selvane;

namespace {

using Accessor = QPixmap (*)();

QString Beside(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

bool WritePicture(const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(Beside(name));
}

} // namespace

// Runs once at scale 1 and once at scale 2 (QT_SCALE_FACTOR), in a folder of its own.
class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void loadsOnceWhenPresent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<void*>("accessor");
        QTest::newRow("banner") << "Selvanebanner" << reinterpret_cast<void*>(&Selvanebanner);
        QTest::newRow("About picture") << "Icon256" << reinterpret_cast<void*>(&Icon256);
    }

    // Missing: nothing, and nothing is kept. Present: loaded, at double size on a
    // high-resolution screen. Removed afterwards: the kept picture, not read again.
    void loadsOnceWhenPresent()
    {
        QFETCH(QString, name);
        QFETCH(void*, accessor);
        const auto picture = reinterpret_cast<Accessor>(accessor);
        const QString plain = name + u".png"_qs;
        const QString doubled = name + u"@2x.png"_qs;
        QFile::remove(Beside(plain));
        QFile::remove(Beside(doubled));

        QVERIFY(picture().isNull());

        QVERIFY(WritePicture(plain, {4, 3}));
        QVERIFY(WritePicture(doubled, {8, 6}));
        const QPixmap loaded = picture();
        QFile::remove(Beside(plain));
        QFile::remove(Beside(doubled));

        QVERIFY(!loaded.isNull());
        const qreal ratio = qGuiApp->devicePixelRatio() > 1.0 ? 2.0 : 1.0;
        QCOMPARE(loaded.devicePixelRatio(), ratio);
        QCOMPARE(loaded.size(), QSize(4, 3) * ratio);
        QCOMPARE(loaded.deviceIndependentSize(), QSizeF(4, 3));
        QCOMPARE(picture().cacheKey(), loaded.cacheKey());
    }
};

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
