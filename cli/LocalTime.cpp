#include "cli/LocalTime.h"

#ifdef _WIN32
#include "cli/WideText.h"
#include "cli/WindowsApi.h"
#else
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#endif

namespace selvane::cli {

#ifdef _WIN32

namespace {

// The native zero digit when the regional settings ask for native digits always ("2"),
// otherwise '0'. Some locales give that setting in their own digits.
wchar_t ZeroDigit(LCID locale)
{
    wchar_t substitution[8] = {};
    wchar_t digits[11] = {};
    if (GetLocaleInfoW(locale, LOCALE_IDIGITSUBSTITUTION, substitution, 8) == 0 ||
        GetLocaleInfoW(locale, LOCALE_SNATIVEDIGITS, digits, 11) == 0) {
        return L'0';
    }
    const bool always = substitution[0] == L'2' || substitution[0] == digits[0] + 2;
    return always ? digits[0] : L'0';
}

std::string WithDigits(wchar_t* text, wchar_t zero)
{
    for (wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c >= L'0' && *c <= L'9') {
            *c = static_cast<wchar_t>(zero + (*c - L'0'));
        }
    }
    return Utf8FromWide(text);
}

} // namespace

// The same calls as the window's toolkit makes for the user's short date and short time:
// the locale's short date, and its time form with the seconds left out.
DateTimeText ShortDateTime(const std::tm& local)
{
    const LCID locale = GetUserDefaultLCID();
    const wchar_t zero = ZeroDigit(locale);
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(local.tm_year + 1900);
    date.wMonth = static_cast<WORD>(local.tm_mon + 1);
    date.wDay = static_cast<WORD>(local.tm_mday);
    SYSTEMTIME time{};
    time.wHour = static_cast<WORD>(local.tm_hour);
    time.wMinute = static_cast<WORD>(local.tm_min);
    time.wSecond = static_cast<WORD>(local.tm_sec);

    DateTimeText text;
    wchar_t buffer[255];
    if (GetDateFormatW(locale, DATE_SHORTDATE, &date, nullptr, buffer, 255) != 0) {
        text.date = WithDigits(buffer, zero);
    }
    if (GetTimeFormatW(locale, TIME_NOSECONDS, &time, nullptr, buffer, 255) != 0) {
        text.time = WithDigits(buffer, zero);
    }
    return text;
}

#else

DateTimeText ShortDateTime(const std::tm& local)
{
    std::locale locale = std::locale::classic();
    try {
        locale = std::locale("");
    } catch (const std::runtime_error&) {
        // A locale named in the environment but not installed: keep the classic one.
    }
    std::ostringstream date;
    date.imbue(locale);
    date << std::put_time(&local, "%x");
    std::ostringstream time;
    time.imbue(locale);
    time << std::put_time(&local, "%H:%M");
    return {date.str(), time.str()};
}

#endif

DateTimeText LocalDateTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return ShortDateTime(local);
}

} // namespace selvane::cli
