#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QFont;
class QKeyEvent;
class QLabel;

namespace selvane {

// A transparent area that shows a backdrop picture at its own size from the top-left
// corner and does nothing else.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent);
    void SetBackdrop(const QPixmap& picture);
    const QPixmap& Backdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_backdrop;
};

// "System", the platform's user-interface font, at `pixelSize` pixels; 0 keeps the
// platform's default size. The design gives font sizes in points of its fixed layout,
// the unit of every position and size, and Qt places widgets in device-independent
// pixels: a design size as a pixel size keeps each text in proportion to its control.
QFont SystemFontAtPixelSize(int pixelSize, bool bold = false);

// Shrinks a label's font just enough that its whole text fits the label's fixed width:
// the fixed geometry suits a narrow user-interface font, and a wider one (DejaVu Sans
// on Linux) would cut the text off.
void FitFontToWidth(QLabel* label);

// Black text on white; the selection shows only while the control has the focus.
void SetTextControlColours(QWidget* control);

// Makes a window visible and brings it to the front without waiting for it.
void ShowWindow(QWidget* window);

// The character codes that the design gives the keys which type no character, as the
// key handlers receive them.
namespace keycode {
inline constexpr char32_t kHome = 1;
inline constexpr char32_t kEnd = 4;
inline constexpr char32_t kBackspace = 8;
inline constexpr char32_t kTab = 9;
inline constexpr char32_t kPageUp = 11;
inline constexpr char32_t kPageDown = 12;
inline constexpr char32_t kReturn = 13;
inline constexpr char32_t kEscape = 27;
inline constexpr char32_t kLeftArrow = 28;
inline constexpr char32_t kRightArrow = 29;
inline constexpr char32_t kUpArrow = 30;
inline constexpr char32_t kDownArrow = 31;
inline constexpr char32_t kDelete = 127;
} // namespace keycode

// The key as the windows' key handlers see it: one character whose code names the
// key (the codes in `keycode`, control codes 1 to 26 for Ctrl with a letter, otherwise
// the typed character). Nothing for a key that types nothing by itself, such as Shift.
std::optional<QString> KeyText(const QKeyEvent& event);

// The code of a key text from KeyText.
char32_t KeyCode(const QString& key);

// Runs `handler` with the key text before `control` sees a key; a true result drops
// the key. The Edit menu's shortcuts pass by: they are menu commands, not typing.
using KeyDownHandler = std::function<bool(const QString& key)>;
void OnKeyDown(QWidget* control, KeyDownHandler handler);

// Runs `handler` when the left mouse button goes down on `control`, before the
// control reacts; a true result claims the press.
using MouseDownHandler = std::function<bool(int x, int y)>;
void OnMouseDown(QWidget* control, MouseDownHandler handler);

} // namespace selvane
