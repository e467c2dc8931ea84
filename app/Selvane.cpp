/*
 * Passes the command line to QApplication and adds nothing else.
 */
#include "app/Selvane.h"

Selvane::Selvane(int& argc, char** argv) : QApplication(argc, argv) {}
