#pragma once

#include <string_view>

namespace selvane {

// The end of every line the program writes: the report's, the messages' and the
// command line's readable output. Windows programs end lines with CR LF.
#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

} // namespace selvane
