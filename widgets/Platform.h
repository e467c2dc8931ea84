#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

namespace selvane {

// The services of the desktop that wait on the user, tell the time or end the
// program. Windows reach them only through platform(), so that a test can stand in
// for them and answer a dialog without a real modal loop.
class Platform {
public:
    virtual ~Platform() = default;

    // Modal: the text with a single OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text);
    // Modal: the open-file dialog for one existing file. Nothing when cancelled.
    virtual std::optional<QString> ChooseExistingFile(QWidget* parent);
    virtual QDateTime Now();
    virtual void Beep();
    // Ends the event loop with `status`.
    virtual void Quit(int status);
    // Whether single-shot timers run out by themselves; a test fires them by hand.
    virtual bool TimersRun() { return true; }
};

Platform& platform();

// Puts `replacement` in place of the real platform for its own lifetime.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform& replacement);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform* m_previous;
};

// Ends the application with `status`. Closing windows while quitting asks to quit
// again; such a request has no further effect.
void QuitApplication(int status);

} // namespace selvane
