#include "ui/helpWnd.h"

#include "ui/ControlWnd.h"
#include "widgets/Controls.h"
#include "widgets/MenuBar1.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>

// The help text is compiled into the library; a static library needs to be told.
static void InitHelpResource()
{
    Q_INIT_RESOURCE(help);
}

using namespace selvane;

namespace {

QPointer<helpWnd> g_instance;

// The program's name on the first line.
constexpr int kTitleLength = 7;

} // namespace

QString selvane::HelpText()
{
    static const bool initialised = (InitHelpResource(), true);
    Q_UNUSED(initialised);
    QFile file(QStringLiteral(":/help.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\n', u"\r\n"_qs);
    return text;
}

helpWnd* helpWnd::instance()
{
    if (!g_instance) {
        g_instance = new helpWnd;
    }
    return g_instance;
}

helpWnd::helpWnd()
{
    setObjectName(QStringLiteral("helpWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    EditField1_Open();
    EditField1->setFocus();
    show();
}

void helpWnd::Layout()
{
    m_menuBar = MenuBar1::instance().AttachTo(this);
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(new QWidget(this));
    // The content area is 550 x 500; the menu bar comes on top of it.
    resize(550, 500);
    layout()->activate();
    const int menuHeight = 500 - centralWidget()->height();
    setMinimumSize(64, 64 + menuHeight);
    setMaximumSize(32000, 32000 + menuHeight);
    resize(550, 500 + menuHeight);

    // Centred on the screen of the window in front.
    const QWidget* front = QApplication::activeWindow();
    const QScreen* screen = front ? front->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    }
}

void helpWnd::CreateControls()
{
    _CreateControls0();
}

void helpWnd::_CreateControls0()
{
    // Placed, not laid out: it keeps its place and size when the window is resized.
    EditField1 = new QTextEdit(centralWidget());
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setAccessibleName(QStringLiteral("Help text"));
    EditField1->setGeometry(-1, -1, 551, 498);
    EditField1->setFont(SystemFontAtPixelSize(12));
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditField1->setTabChangesFocus(true);
    SetTextControlColours(EditField1);
    // The only control of the window: Tab has nowhere else to go, but must not type.
    OnKeyDown(EditField1, [](const QString& key) { return KeyCode(key) == keycode::kTab; });
    EditField1->setPlainText(HelpText());
}

void helpWnd::AddMenuHandlers()
{
    m_menuBar->AddHandler(QStringLiteral("ControlItem"), [this] { return _ControlItem_Action(); });
}

void helpWnd::EditField1_Open()
{
    EditField1->setFont(SystemFontAtPixelSize(0));
    QTextCursor title(EditField1->document());
    title.setPosition(kTitleLength, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    title.mergeCharFormat(bold);
}

bool helpWnd::_ControlItem_Action()
{
    ShowWindow(ControlWnd::instance());
    return true;
}
