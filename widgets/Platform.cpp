/*
 * Implements the real desktop services with Qt's modal dialogs, clock, bell and event-loop exit,
 * and hands callers whichever platform is current: the one the newest live ScopedPlatform
 * installed, else a static real one. Each scope saves the previous pointer and restores it when
 * destroyed, so scopes nest in stack order.
 */
#include "widgets/Platform.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace selvane {

namespace {

Platform& RealPlatform()
{
    static Platform real;
    return real;
}

Platform* g_current = nullptr;
bool g_quitting = false;

} // namespace

void Platform::ShowMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

std::optional<QString> Platform::ChooseExistingFile(QWidget* parent)
{
    const QString file = QFileDialog::getOpenFileName(parent);
    // The dialog gives an empty string when cancelled, which becomes nullopt.
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file;
}

QDateTime Platform::Now()
{
    return QDateTime::currentDateTime();
}

void Platform::Beep()
{
    QApplication::beep();
}

void Platform::Quit(int status)
{
    QCoreApplication::exit(status);
}

Platform& platform()
{
    return g_current ? *g_current : RealPlatform();
}

ScopedPlatform::ScopedPlatform(Platform& replacement) : m_previous(g_current)
{
    g_current = &replacement;
    g_quitting = false;
}

ScopedPlatform::~ScopedPlatform()
{
    g_current = m_previous;
    g_quitting = false;
}

void QuitApplication(int status)
{
    // Only the first request since the last scope change reaches Quit, since closing windows
    // during the quit asks again.
    if (g_quitting) {
        return;
    }
    g_quitting = true;
    platform().Quit(status);
}

} // namespace selvane
