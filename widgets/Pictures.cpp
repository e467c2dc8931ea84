#include "widgets/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>

namespace selvane {

namespace {

// Beside the executable (the build tree, and the Windows install), then where the install puts
// them: SELVANE_PICTURES_FROM_PROGRAM, relative to the program's folder, comes from CMake.
QStringList PictureFolders()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString installed = QStringLiteral(SELVANE_PICTURES_FROM_PROGRAM);
    if (installed.isEmpty()) {
        return {exeDir};
    }
    return {exeDir, QDir(exeDir).filePath(installed)};
}

QPixmap Load(const QString& baseName)
{
    // The double-size file keeps the picture sharp on a high-resolution screen.
    const bool highResolution = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    for (const QString& folder : PictureFolders()) {
        const QDir dir(folder);
        if (highResolution) {
            QPixmap doubled;
            if (doubled.load(dir.filePath(baseName + QStringLiteral("@2x.png")))) {
                doubled.setDevicePixelRatio(2.0);
                return doubled;
            }
        }
        QPixmap plain;
        if (plain.load(dir.filePath(baseName + QStringLiteral(".png")))) {
            return plain;
        }
    }
    return {};
}

struct Caches {
    QPixmap banner;
    QPixmap icon;
};

Caches& caches()
{
    static Caches held;
    return held;
}

// Pixmaps must not outlive the application object.
void ClearCaches()
{
    caches() = {};
}

QPixmap Cached(QPixmap& cache, const char* baseName)
{
    if (cache.isNull()) {
        cache = Load(QString::fromLatin1(baseName));
        static const bool cleared = (qAddPostRoutine(ClearCaches), true);
        Q_UNUSED(cleared);
    }
    return cache;
}

} // namespace

QPixmap Selvanebanner()
{
    return Cached(caches().banner, "Selvanebanner");
}

QPixmap Icon256()
{
    return Cached(caches().icon, "Icon256");
}

} // namespace selvane
