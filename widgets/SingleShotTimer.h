#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace selvane {

// A timer that runs out once. While the platform lets timers run it is a QTimer;
// otherwise it waits for Fire(), so that a test decides when the time is up.
class SingleShotTimer : public QObject {
    Q_OBJECT
public:
    SingleShotTimer(QObject* parent, std::chrono::milliseconds period);

    void Start();
    bool IsPending() const { return m_pending; }
    // Runs out now, if it has not run out yet.
    void Fire();

signals:
    void Action();

private:
    QTimer m_timer;
    bool m_pending = false;
};

} // namespace selvane
