#include "app/Startup.h"

#include "analysis/Version.h"
#include "app/Selvane.h"
#include "ui/AboutWnd.h"
#include "widgets/MenuBar1.h"
#include "widgets/Pictures.h"

#include <QGuiApplication>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace selvane {

void DeleteTopLevelWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->parent()) {
            windows.append(w);
        }
    }
    for (const QPointer<QWidget>& w : windows) {
        delete w.data();
    }
}

void _EarlyStartup()
{
    // Fractional scale factors as the screen reports them, so that 150 % stays 150 %.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

std::unique_ptr<Selvane> _NewAppInstance(int& argc, char** argv)
{
    auto app = std::make_unique<Selvane>(argc, argv);
    app->setApplicationName(QStringLiteral("Selvane"));
    app->setApplicationVersion(QString::fromUtf8(version::kShort));
    // The version data that Qt has no field for, as properties under the names the design
    // gives them; nothing reads them back, and they match the executable's version resource.
    app->setProperty("NonReleaseVersion", 0);
    app->setProperty("StageCode", 3); // final release
    app->setProperty("LongVersion", QString::fromUtf8(version::kByLine));
    // Qt has no menu bar shared by all windows; each window builds its own from this one.
    MenuBar1::instance();
    // The windows decide when the program ends: hiding the splash before the main
    // window shows must not end it.
    app->setQuitOnLastWindowClosed(false);
    if (const QPixmap icon = Icon256(); !icon.isNull()) {
        app->setWindowIcon(QIcon(icon));
    }
    return app;
}

void _LateStartup()
{
    _MakeDefaultView();
}

void _MakeDefaultView()
{
    AboutWnd::instance();
}

int RunSelvane(int& argc, char** argv)
{
    _EarlyStartup();
    const std::unique_ptr<Selvane> app = _NewAppInstance(argc, argv);
    QTimer::singleShot(0, app.get(), &_LateStartup);
    const int status = QApplication::exec();
    // The windows still open when the loop ends go with the application object.
    DeleteTopLevelWindows();
    return status;
}

} // namespace selvane
