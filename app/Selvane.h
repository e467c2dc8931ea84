#pragma once

#include <QApplication>

// The application object. It adds nothing to QApplication: every event and
// command is served by a window.
class Selvane : public QApplication {
    Q_OBJECT
public:
    Selvane(int& argc, char** argv);
};
