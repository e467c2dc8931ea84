#pragma once

#include <string>

namespace selvane::cli {

struct DateTimeText {
    std::string date;
    std::string time;
};

// The user's short date and the time as hours and minutes, both of one moment. An
// environment whose locale cannot be loaded gets the classic locale's forms.
DateTimeText LocalDateTimeNow();

} // namespace selvane::cli
