#pragma once

#include <ctime>
#include <string>

namespace selvane::cli {

struct DateTimeText {
    std::string date;
    std::string time;
};

// The report's date and time of a local moment (only its date and its hours, minutes and
// seconds are read). On Windows these are the window's own forms: the short date and the
// time without seconds of the user's regional settings, with the settings' native digits.
// Elsewhere the C library's short date (%x) of the environment's locale, and hours and
// minutes; an environment whose locale is not installed gets the classic locale's forms.
DateTimeText ShortDateTime(const std::tm& local);

// ShortDateTime of the present moment.
DateTimeText LocalDateTimeNow();

} // namespace selvane::cli
