#pragma once

#include "widgets/Platform.h"

#include <QApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

class ControlWnd;
class QByteArray;
class QLineEdit;
class QTemporaryDir;
class QTextEdit;
class QWidget;

namespace selvane::test {

// Stands in for the desktop: records messages, beeps and quits, answers the
// file dialog from a queue and tells a fixed time.
class FakePlatform : public Platform {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    std::optional<QString> ChooseExistingFile(QWidget* parent) override;
    QDateTime Now() override;
    void Beep() override { ++beeps; }
    void Quit(int status) override { quits.append(status); }
    bool TimersRun() override { return false; }

    QStringList messages;
    // What the file dialog answers, in order; nothing left means cancel.
    std::deque<std::optional<QString>> files;
    int fileDialogs = 0;
    int beeps = 0;
    QList<int> quits;
    QDateTime now{QDate(2024, 3, 5), QTime(14, 7, 30)};
    // Added to `now` after each reading, so that a second reading would show.
    qint64 stepSeconds = 0;
    int clockReads = 0;
};

// Installs a FakePlatform for the scope of one test.
struct TestScope {
    FakePlatform fake;
    ScopedPlatform scope{fake};
};

// The main window, opened and active, with the controls the tests work with.
struct MainWindowUnderTest {
    MainWindowUnderTest();
    // A report on screen, as an analysis leaves it.
    void ShowReport(const QString& text);
    // Presses "Load Data File" as a user does, with the mouse.
    void PressLoad();

    ControlWnd* window = nullptr;
    bool active = false;
    QLineEdit* pFld = nullptr;
    QTextEdit* results = nullptr;
};

// The top-level windows of class T, shown or hidden.
template <typename T> QList<T*> Windows()
{
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(w)) {
            found.append(window);
        }
    }
    return found;
}

template <typename T> T* FindWindow()
{
    const QList<T*> found = Windows<T>();
    return found.isEmpty() ? nullptr : found.first();
}

// Writes `bytes` to the file `name` in `dir`; its path, or nothing when it cannot be written.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// The names of the visible top-level windows.
QStringList OpenWindows();

// Deletes every top-level window, including those waiting for deferred deletion.
void DeleteAllWindows();

// The cleanup step of every widget test: no window may be left open. Deletes what
// is left, so that the next test starts without windows either way.
#define SELVANE_VERIFY_NO_WINDOW_LEFT()                                                            \
    do {                                                                                           \
        const QStringList left = ::selvane::test::OpenWindows();                                   \
        ::selvane::test::DeleteAllWindows();                                                       \
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left open: ") + left.join(u", ")));    \
    } while (false)

} // namespace selvane::test
