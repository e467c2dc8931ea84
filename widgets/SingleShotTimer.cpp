/*
 * Wraps a single-shot QTimer whose timeout and a test's direct call both go through Fire, which
 * emits Action only while a Start is pending.
 */
#include "widgets/SingleShotTimer.h"

#include "widgets/Platform.h"

namespace selvane {

SingleShotTimer::SingleShotTimer(QObject* parent, std::chrono::milliseconds period)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(period);
    connect(&m_timer, &QTimer::timeout, this, &SingleShotTimer::Fire);
}

void SingleShotTimer::Start()
{
    m_pending = true;
    if (platform().TimersRun()) {
        m_timer.start();
    }
}

void SingleShotTimer::Fire()
{
    if (!m_pending) {
        return;
    }
    m_pending = false;
    // Stopping means a manual Fire is not followed by the QTimer's own timeout.
    m_timer.stop();
    emit Action();
}

} // namespace selvane
