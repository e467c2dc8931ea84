#pragma once

#include <QMainWindow>
#include <QString>

class QTextEdit;

namespace selvane {
class WindowMenuBar;

// The help text, with CR LF line ends.
QString HelpText();
} // namespace selvane

// "Info": the explanatory text in one editable, scrolling text area. At most one
// exists; after a close the next request builds a fresh one.
class helpWnd : public QMainWindow {
    Q_OBJECT
public:
    // The open help window; when none is open, a new one opens at once.
    static helpWnd* instance();

private:
    helpWnd();

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void AddMenuHandlers();

    void EditField1_Open();
    bool _ControlItem_Action();

    selvane::WindowMenuBar* m_menuBar = nullptr;
    QTextEdit* EditField1 = nullptr;
};
