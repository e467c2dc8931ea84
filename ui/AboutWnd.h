#pragma once

#include <QWidget>

class QLabel;

namespace selvane {
class Canvas;
class SingleShotTimer;
} // namespace selvane

// The picture and the rights notice: the splash at start-up, and the About
// command's window later. It hides itself and brings up the main window after
// four seconds (once per window), on a mouse press or on a key.
class AboutWnd : public QWidget {
    Q_OBJECT
public:
    // The one About window; when none exists, a new one opens at once.
    static AboutWnd* instance();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AboutWnd();

    void Layout();
    void CreateControls();
    void _CreateControls0();

    void StaticText2_Open();
    void Timer1_Action();
    bool Event_MouseDown(int x, int y);
    bool Event_KeyDown(const QString& key);
    static void HandOver();

    QLabel* StaticText2 = nullptr;
    selvane::Canvas* Canvas2 = nullptr;
    selvane::SingleShotTimer* Timer1 = nullptr;
};
