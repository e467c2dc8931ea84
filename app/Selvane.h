#pragma once

#include "analysis/Version.h"

#include <QApplication>
#include <string_view>

namespace selvane {

// Version data that Qt has no field for; the name and the short version go on
// the application object itself.
namespace version {
inline constexpr int kNonRelease = 0;
inline constexpr int kStageFinal = 3;
inline constexpr std::string_view kLong = kByLine;
inline constexpr std::string_view kPackageInfo = "Selvane";
} // namespace version

} // namespace selvane

// The application object. It adds nothing to QApplication: every event and
// command is served by a window.
class Selvane : public QApplication {
    Q_OBJECT
public:
    Selvane(int& argc, char** argv);
};
