/*
 * Adapts Qt widgets to the design's conventions: a canvas that paints one backdrop, helpers for
 * fonts, colours and windows, and hooks for keys and mouse presses. OnKeyDown and OnMouseDown
 * install event filters, parented to the control, which give a handler the one-character key text
 * from KeyText or the press's coordinates before the control reacts; a true result consumes the
 * event. The key filter leaves the shortcuts that MenuBar1 lists to the menu.
 */
#include "widgets/Controls.h"

#include "widgets/MenuBar1.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace selvane {

namespace {

class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QObject* parent, KeyDownHandler handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShortcutOverride comes before the key press: ignoring it tells Qt the control does not
        // want the key, so the menu's action fires, and returning true keeps the control from
        // handling the override itself.
        if (event->type() == QEvent::ShortcutOverride) {
            // Text controls claim Ctrl+C and the like for themselves; leave them to
            // the menu, which edits through the same control.
            if (MenuBar1::instance().IsShortcut(*static_cast<QKeyEvent*>(event))) {
                event->ignore();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            // A key with no code, such as Shift alone, goes on to the control.
            if (const auto key = KeyText(*static_cast<QKeyEvent*>(event))) {
                return m_handler(*key);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    KeyDownHandler m_handler;
};

class MouseDownFilter : public QObject {
public:
    MouseDownFilter(QObject* parent, MouseDownHandler handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A quick second press arrives as a double-click; it is a press all the same.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Other buttons reach the control untouched; the point is in the control's own
            // coordinates, rounded from Qt's fractional position.
            if (mouse->button() == Qt::LeftButton) {
                const QPoint at = mouse->position().toPoint();
                return m_handler(at.x(), at.y());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MouseDownHandler m_handler;
};

} // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    // It never takes the focus, so keys stay with the controls.
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const QPixmap& picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (m_backdrop.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);
}

QFont SystemFontAtPixelSize(int pixelSize, bool bold)
{
    QFont font = QApplication::font();
    // Zero or a negative size keeps the application font's size.
    if (pixelSize > 0) {
        font.setPixelSize(pixelSize);
    }
    font.setBold(bold);
    return font;
}

void FitFontToWidth(QLabel* label)
{
    QFont font = label->font();
    const int available = label->contentsRect().width();
    // Steps down one pixel at a time until the text fits or the size reaches 1; a font sized in
    // points reports a pixel size of -1 and is left as it is.
    while (font.pixelSize() > 1 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > available) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
}

void SetTextControlColours(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    // In the inactive group the highlight is the same white as the base, so a selection in an
    // unfocused control cannot be seen.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    control->setPalette(palette);
}

void ShowWindow(QWidget* window)
{
    // Only the minimized flag is cleared, so a maximized window comes back maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

std::optional<QString> KeyText(const QKeyEvent& event)
{
    const auto code = [](char32_t c) {
        return std::optional(QString::fromUcs4(&c, 1));
    };
    switch (event.key()) {
    case Qt::Key_Home:
        return code(keycode::kHome);
    case Qt::Key_End:
        return code(keycode::kEnd);
    case Qt::Key_Backspace:
        return code(keycode::kBackspace);
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and gives the same code as Tab.
    case Qt::Key_Backtab:
        return code(keycode::kTab);
    case Qt::Key_PageUp:
        return code(keycode::kPageUp);
    case Qt::Key_PageDown:
        return code(keycode::kPageDown);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return code(keycode::kReturn);
    case Qt::Key_Escape:
        return code(keycode::kEscape);
    case Qt::Key_Left:
        return code(keycode::kLeftArrow);
    case Qt::Key_Right:
        return code(keycode::kRightArrow);
    case Qt::Key_Up:
        return code(keycode::kUpArrow);
    case Qt::Key_Down:
        return code(keycode::kDownArrow);
    case Qt::Key_Delete:
        return code(keycode::kDelete);
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Ctrl with Alt is AltGr on Windows, which types characters.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && event.key() >= Qt::Key_A &&
        event.key() <= Qt::Key_Z) {
        return code(static_cast<char32_t>(event.key() - Qt::Key_A + 1));
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Any other key is the first character it types; a key whose text is empty gives nothing.
    return code(KeyCode(text));
}

char32_t KeyCode(const QString& key)
{
    const QList<uint> ucs4 = key.toUcs4();
    return ucs4.isEmpty() ? 0 : static_cast<char32_t>(ucs4.front());
}

void OnKeyDown(QWidget* control, KeyDownHandler handler)
{
    // Each call adds another filter; Qt runs the one installed last first.
    control->installEventFilter(new KeyDownFilter(control, std::move(handler)));
}

void OnMouseDown(QWidget* control, MouseDownHandler handler)
{
    control->installEventFilter(new MouseDownFilter(control, std::move(handler)));
}

} // namespace selvane
