#pragma once

#include <memory>

class Selvane;

namespace selvane {

// High-resolution support; must run before the application object exists.
void _EarlyStartup();
// Creates the application object with its version data and the shared menu bar.
std::unique_ptr<Selvane> _NewAppInstance(int& argc, char** argv);
// Runs once the event loop has started: opens the start-up window.
void _LateStartup();
// Opens the start-up window.
void _MakeDefaultView();

// Deletes every window that has no parent, shown or hidden.
void DeleteTopLevelWindows();

// The whole start-up, the event loop and the clean-up; returns the exit status.
int RunSelvane(int& argc, char** argv);

} // namespace selvane
