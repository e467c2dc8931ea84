#include "ui/ControlWnd.h"

#include "analysis/Version.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/TextLines.h"
#include "ui/AboutWnd.h"
#include "ui/ControlWndGeometry.h"
#include "ui/helpWnd.h"
#include "widgets/Controls.h"
#include "widgets/MenuBar1.h"
#include "widgets/Pictures.h"
#include "widgets/Platform.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <QTextEdit>

using namespace selvane;
using selvane::controlwnd::PlaceOf;

namespace {

QPointer<ControlWnd> g_instance;

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
// Light sky blue: it reads on the dark banner and matches its tagline.
const QColor kByLineColour(0x65, 0xCC, 0xFD);

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(SystemFontAtPixelSize(12));
    button->setFocusPolicy(Qt::ClickFocus);
    button->setDefault(true);
    return button;
}

// The position in the report's document of the character at `offset`, counted in
// code points of the host's text. The document counts UTF-16 units and keeps a
// CR LF line end as one break.
int DocumentPosition(const QString& hostText, int offset)
{
    int position = 0;
    int codePoints = 0;
    for (qsizetype i = 0; i < hostText.size() && codePoints < offset; ++i) {
        ++codePoints;
        const QChar c = hostText.at(i);
        const bool crBeforeLf =
            c == u'\r' && i + 1 < hostText.size() && hostText.at(i + 1) == u'\n';
        if (crBeforeLf) {
            continue;
        }
        ++position;
        if (c.isHighSurrogate() && i + 1 < hostText.size() && hostText.at(i + 1).isLowSurrogate()) {
            ++i;
            ++position;
        }
    }
    return position;
}

} // namespace

ControlWnd* ControlWnd::instance()
{
    if (!g_instance) {
        g_instance = new ControlWnd;
    }
    return g_instance;
}

bool ControlWnd::exists()
{
    return !g_instance.isNull();
}

ControlWnd::ControlWnd()
{
    setObjectName(QStringLiteral("ControlWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    pFld_Open();
    ResultsFld_Open();
    Label1_Open();
    pFld->setFocus();
    show();
}

void ControlWnd::Layout()
{
    m_menuBar = MenuBar1::instance().AttachTo(this);
    setWindowTitle(QStringLiteral("Corvessa"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_content = new QWidget(this);
    m_content->setFixedSize(controlwnd::kContentSize);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, kWhite);
    m_content->setPalette(palette);
    m_content->setAutoFillBackground(true);
    setCentralWidget(m_content);
    // The content area keeps its size and the window follows it: not resizable.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ControlWnd::CreateControls()
{
    _CreateControls0();
}

void ControlWnd::_CreateControls0()
{
    pFld = new QLineEdit(m_content);
    pFld->setObjectName(QStringLiteral("pFld"));
    pFld->setGeometry(PlaceOf("pFld"));
    pFld->setFont(SystemFontAtPixelSize(12));
    pFld->setAlignment(Qt::AlignCenter);
    pFld->setMaxLength(2);
    // Two digits by every route, pasting included.
    pFld->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), pFld));
    pFld->setFocusPolicy(Qt::StrongFocus);
    SetTextControlColours(pFld);
    OnKeyDown(pFld, [this](const QString& key) { return pFld_KeyDown(key); });

    clearBtn = MakeButton(m_content, "clearBtn", "Clear", PlaceOf("clearBtn"));
    OnMouseDown(clearBtn, [this](int x, int y) { return clearBtn_MouseDown(x, y); });

    helpBtn = MakeButton(m_content, "helpBtn", "Information", PlaceOf("helpBtn"));
    OnMouseDown(helpBtn, [this](int x, int y) { return helpBtn_MouseDown(x, y); });

    calcBtn = MakeButton(m_content, "calcBtn", "Load Data File", PlaceOf("calcBtn"));
    OnMouseDown(calcBtn, [this](int x, int y) { return calcBtn_MouseDown(x, y); });

    ResultsFld = new QTextEdit(m_content);
    ResultsFld->setObjectName(QStringLiteral("ResultsFld"));
    ResultsFld->setAccessibleName(QStringLiteral("Report"));
    ResultsFld->setGeometry(PlaceOf("ResultsFld"));
    ResultsFld->setFont(SystemFontAtPixelSize(11));
    ResultsFld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResultsFld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ResultsFld->setTabChangesFocus(true);
    ResultsFld->setFocusPolicy(Qt::ClickFocus);
    ResultsFld->setAlignment(Qt::AlignLeft);
    SetTextControlColours(ResultsFld);
    ResultsFld->hide();
    OnKeyDown(ResultsFld, [this](const QString& key) { return ResultsFld_KeyDown(key); });

    Canvas1 = new Canvas(m_content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    // What the banner picture says, for a screen reader.
    Canvas1->setAccessibleName(QStringLiteral("Banner"));
    Canvas1->setAccessibleDescription(QStringLiteral("Selvane: model selection by BIC"));
    Canvas1->SetBackdrop(Selvanebanner());
    Canvas1->setGeometry(PlaceOf("Canvas1"));

    Label1 = new QLabel(QStringLiteral("by ") + QString::fromUtf8(version::kRightsHolder), Canvas1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Its place is in the window's coordinates, and the canvas starts left of the window's edge.
    Label1->setGeometry(PlaceOf("Label1").translated(-Canvas1->pos()));
    Label1->setFont(SystemFontAtPixelSize(11));
    Label1->setAlignment(Qt::AlignCenter);
    QPalette byLine = Label1->palette();
    byLine.setColor(QPalette::WindowText, kByLineColour);
    Label1->setPalette(byLine);

    NumFld = new QLabel(QStringLiteral("Number of Models (2-99):"), m_content);
    NumFld->setObjectName(QStringLiteral("NumFld"));
    // The prompt names the field for a screen reader; it has no mnemonic, so no key changes.
    NumFld->setBuddy(pFld);
    NumFld->setGeometry(PlaceOf("NumFld"));
    NumFld->setFont(SystemFontAtPixelSize(14, true));
    FitFontToWidth(NumFld);
    QPalette prompt = NumFld->palette();
    prompt.setColor(QPalette::WindowText, kBlack);
    NumFld->setPalette(prompt);
    NumFld->setAutoFillBackground(true);
}

void ControlWnd::AddMenuHandlers()
{
    m_menuBar->AddHandler(QStringLiteral("FileQuit"), [this] { return _FileQuit_Action(); });
    m_menuBar->AddHandler(QStringLiteral("InfoItem"), [this] { return _InfoItem_Action(); });
    m_menuBar->AddHandler(QStringLiteral("AboutItem"), [this] { return _AboutItem_Action(); });
}

bool ControlWnd::pFld_KeyDown(const QString& key)
{
    ResultsFld->clear();
    const char32_t c = KeyCode(key);
    if ((c >= U'0' && c <= U'9') || c == keycode::kBackspace || c == keycode::kTab ||
        c == keycode::kDelete || c == keycode::kLeftArrow || c == keycode::kRightArrow) {
        return false;
    }
    platform().Beep();
    return true;
}

void ControlWnd::pFld_Open()
{
    pFld->setFont(SystemFontAtPixelSize(12));
}

bool ControlWnd::clearBtn_MouseDown(int, int)
{
    pFld->clear();
    ResultsFld->clear();
    ResultsFld->hide();
    pFld->setFocus(Qt::OtherFocusReason);
    return false;
}

bool ControlWnd::helpBtn_MouseDown(int, int)
{
    ShowWindow(helpWnd::instance());
    return false;
}

bool ControlWnd::calcBtn_MouseDown(int, int)
{
    RunAndReport(*this);
    return false;
}

bool ControlWnd::ResultsFld_KeyDown(const QString& key)
{
    const char32_t c = KeyCode(key);
    // '0' to 'z' takes in the digits, the letters and the signs that lie between them.
    if ((c >= U'0' && c <= U'z') || c == U' ' || c == U'.' || c == keycode::kBackspace ||
        c == keycode::kTab || c == keycode::kReturn || c == keycode::kDelete) {
        return false;
    }
    platform().Beep();
    return true;
}

void ControlWnd::ResultsFld_Open()
{
    pFld_Open();
}

void ControlWnd::Label1_Open()
{
    QFont font = Label1->font();
    font.setPixelSize(9);
    Label1->setFont(font);
}

void ControlWnd::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

void ControlWnd::Event_Close()
{
    QuitApplication(0);
}

bool ControlWnd::_FileQuit_Action()
{
    QuitApplication(0);
    return true;
}

bool ControlWnd::_InfoItem_Action()
{
    ShowWindow(helpWnd::instance());
    return true;
}

bool ControlWnd::_AboutItem_Action()
{
    ShowWindow(AboutWnd::instance());
    return true;
}

std::string ControlWnd::CountFieldText()
{
    return pFld->text().toStdString();
}

void ControlWnd::FocusCountField()
{
    pFld->setFocus(Qt::OtherFocusReason);
}

void ControlWnd::ShowMessage(const std::string& text)
{
    platform().ShowMessage(this, FromUtf8(text));
}

std::optional<std::string> ControlWnd::ChooseDataFile()
{
    // Qt hands the choice over with forward slashes; the report names the file as the file
    // dialog showed it, with backslashes on Windows.
    if (const std::optional<QString> file = platform().ChooseExistingFile(this)) {
        return QDir::toNativeSeparators(*file).toStdString();
    }
    return std::nullopt;
}

bool ControlWnd::FileExists(const std::string& file)
{
    return QFileInfo::exists(FromUtf8(file));
}

OpenedLines ControlWnd::OpenTextLines(const std::string& file)
{
    return OpenDataFile(file);
}

std::string ControlWnd::ShortDateNow()
{
    m_moment = platform().Now();
    return QLocale().toString(m_moment.date(), QLocale::ShortFormat).toStdString();
}

std::string ControlWnd::ShortTimeNow()
{
    if (!m_moment.isValid()) {
        m_moment = platform().Now();
    }
    return QLocale().toString(m_moment.time(), QLocale::ShortFormat).toStdString();
}

std::string ControlWnd::ResultsText()
{
    QString text = ResultsFld->toPlainText();
    if (kLineEnd != "\n") {
        text.replace(u'\n', QString::fromLatin1(kLineEnd.data(), kLineEnd.size()));
    }
    return text.toStdString();
}

void ControlWnd::SetResultsText(const std::string& text)
{
    const std::string current = ResultsText();
    if (text == current) {
        return;
    }
    if (!current.empty() && text.starts_with(current)) {
        // Appending keeps the character formats of what is there, the bold header
        // among them; replacing the whole text would drop them.
        QTextCursor end(ResultsFld->document());
        end.movePosition(QTextCursor::End);
        end.insertText(FromUtf8(text.substr(current.size())), QTextCharFormat());
        return;
    }
    ResultsFld->setPlainText(FromUtf8(text));
}

void ControlWnd::ShowResults()
{
    ResultsFld->show();
}

void ControlWnd::SetResultsBold(int start, int length)
{
    const QString text = FromUtf8(ResultsText());
    const int last = ResultsFld->document()->characterCount() - 1;
    QTextCursor range(ResultsFld->document());
    range.setPosition(std::min(DocumentPosition(text, start), last));
    range.setPosition(std::min(DocumentPosition(text, start + length), last),
                      QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    range.mergeCharFormat(bold);
}
