#include "ui/AboutWnd.h"

#include "analysis/Version.h"
#include "ui/ControlWnd.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"
#include "widgets/Platform.h"
#include "widgets/SingleShotTimer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

using namespace selvane;

namespace {

QPointer<AboutWnd> g_instance;

constexpr std::chrono::milliseconds kSplashTime{4000};

} // namespace

AboutWnd* AboutWnd::instance()
{
    if (!g_instance) {
        g_instance = new AboutWnd;
    }
    return g_instance;
}

AboutWnd::AboutWnd()
{
    setObjectName(QStringLiteral("AboutWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    StaticText2_Open();
    show();
    Timer1->Start();
}

void AboutWnd::Layout()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QString());
    resize(450, 350);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
}

void AboutWnd::CreateControls()
{
    _CreateControls0();
}

void AboutWnd::_CreateControls0()
{
    StaticText2 = new QLabel(
        QString::fromUtf8(version::kCopyright) + QStringLiteral(" \u00B7 GNU GPL v3+"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setGeometry(98, 297, 258, 15);
    StaticText2->setFont(SystemFontAtPixelSize(10));
    StaticText2->setAlignment(Qt::AlignCenter);
    StaticText2->setWordWrap(true);
    QPalette notice = StaticText2->palette();
    notice.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
    StaticText2->setPalette(notice);
    StaticText2->setAutoFillBackground(true);

    Canvas2 = new Canvas(this);
    Canvas2->setObjectName(QStringLiteral("Canvas2"));
    Canvas2->SetBackdrop(Icon256());
    Canvas2->setGeometry(96, 37, 258, 258);

    Timer1 = new SingleShotTimer(this, kSplashTime);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &SingleShotTimer::Action, this, &AboutWnd::Timer1_Action);
}

void AboutWnd::StaticText2_Open()
{
    StaticText2->setFont(SystemFontAtPixelSize(9));
}

void AboutWnd::HandOver()
{
    AboutWnd::instance()->hide();
    ShowWindow(ControlWnd::instance());
}

void AboutWnd::Timer1_Action()
{
    HandOver();
}

bool AboutWnd::Event_MouseDown(int, int)
{
    HandOver();
    return false;
}

bool AboutWnd::Event_KeyDown(const QString&)
{
    HandOver();
    return false;
}

void AboutWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!Event_MouseDown(at.x(), at.y())) {
        QWidget::mousePressEvent(event);
    }
}

void AboutWnd::keyPressEvent(QKeyEvent* event)
{
    const std::optional<QString> key = KeyText(*event);
    if (!key || !Event_KeyDown(*key)) {
        QWidget::keyPressEvent(event);
    }
}

void AboutWnd::closeEvent(QCloseEvent* event)
{
    // Closed before it ever handed over: no window would be left, so the program ends.
    if (!ControlWnd::exists()) {
        QuitApplication(0);
    }
    event->accept();
}
