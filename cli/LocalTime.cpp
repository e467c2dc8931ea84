#include "cli/LocalTime.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace selvane::cli {

DateTimeText LocalDateTimeNow()
{
    std::locale locale = std::locale::classic();
    try {
        locale = std::locale("");
    } catch (const std::runtime_error&) {
        // A locale named in the environment but not installed: keep the classic one.
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::ostringstream date;
    date.imbue(locale);
    date << std::put_time(&local, "%x");
    std::ostringstream time;
    time.imbue(locale);
    time << std::put_time(&local, "%H:%M");
    return {date.str(), time.str()};
}

} // namespace selvane::cli
