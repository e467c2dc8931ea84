#pragma once

#include "analysis/run/AnalysisRun.h"

#include <QDateTime>
#include <QMainWindow>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace selvane {
class Canvas;
class WindowMenuBar;
} // namespace selvane

// The working window: the number of models, "Load Data File", the report and its
// clearing. It is the analysis run's host.
class ControlWnd : public QMainWindow, public selvane::AnalysisHost {
    Q_OBJECT
public:
    // The one main window; the first request creates and opens it.
    static ControlWnd* instance();
    // Whether the main window has been created (and not yet closed).
    static bool exists();

    std::string CountFieldText() override;
    void FocusCountField() override;
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> ChooseDataFile() override;
    bool FileExists(const std::string& file) override;
    selvane::OpenedLines OpenTextLines(const std::string& file) override;
    std::string ShortDateNow() override;
    std::string ShortTimeNow() override;
    std::string ResultsText() override;
    void SetResultsText(const std::string& text) override;
    void ShowResults() override;
    void SetResultsBold(int start, int length) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ControlWnd();

    // The build steps, the handlers and the controls below carry the names the design
    // gives them: a control's handler is the control's name and the event's.
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void AddMenuHandlers();

    bool pFld_KeyDown(const QString& key);
    void pFld_Open();
    bool clearBtn_MouseDown(int x, int y);
    bool helpBtn_MouseDown(int x, int y);
    bool calcBtn_MouseDown(int x, int y);
    bool ResultsFld_KeyDown(const QString& key);
    // Fixed by the design: it sets pFld's font again, and the report area keeps its own.
    void ResultsFld_Open();
    void Label1_Open();

    void Event_Close();
    bool _FileQuit_Action();
    bool _InfoItem_Action();
    bool _AboutItem_Action();

    QWidget* m_content = nullptr;
    selvane::WindowMenuBar* m_menuBar = nullptr;
    QLineEdit* pFld = nullptr;
    QPushButton* clearBtn = nullptr;
    QPushButton* helpBtn = nullptr;
    QPushButton* calcBtn = nullptr;
    QTextEdit* ResultsFld = nullptr;
    selvane::Canvas* Canvas1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* NumFld = nullptr;
    // The moment of the report being built: its date and its time come from it.
    QDateTime m_moment;
};
