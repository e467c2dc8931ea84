// selvane-report's Date line against the window's. On Windows both must take the short date and
// time forms of the user's regional settings; the window asks Qt's system locale, exactly as
// ui/ControlWnd does, and the command line must give the same texts without Qt.
#include "cli/LocalTime.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <array>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace selvane::test {
namespace {

struct Moment {
    const char* meaning;
    int year, month, day, hour, minute, second;
};

// Mornings and afternoons, one- and two-digit days, months and hours, midnight and noon.
constexpr std::array kMoments{
    Moment{"a morning in early January", 2027, 1, 5, 9, 7, 3},
    Moment{"an afternoon in December", 2026, 12, 14, 21, 29, 59},
    Moment{"midnight", 2026, 12, 14, 0, 55, 2},
    Moment{"noon on a leap day", 2028, 2, 29, 12, 0, 0},
};

std::tm LocalTm(const Moment& m)
{
    std::tm tm{};
    tm.tm_year = m.year - 1900;
    tm.tm_mon = m.month - 1;
    tm.tm_mday = m.day;
    tm.tm_hour = m.hour;
    tm.tm_min = m.minute;
    tm.tm_sec = m.second;
    return tm;
}

// What the window writes for the moment: ui/ControlWnd's two calls.
cli::DateTimeText WindowForms(const Moment& m)
{
    return {
        QLocale().toString(QDate(m.year, m.month, m.day), QLocale::ShortFormat).toStdString(),
        QLocale().toString(QTime(m.hour, m.minute, m.second), QLocale::ShortFormat).toStdString()};
}

void ExpectWindowForms()
{
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.meaning);
        const cli::DateTimeText window = WindowForms(m);
        const cli::DateTimeText report = cli::ShortDateTime(LocalTm(m));
        EXPECT_FALSE(window.date.empty());
        EXPECT_EQ(report.date, window.date);
        EXPECT_EQ(report.time, window.time);
    }
}

#ifdef _WIN32
bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Sets regional settings of the user for the test's length and puts the old ones back.
class RegionalSettings {
public:
    bool Set(LCTYPE type, const wchar_t* value)
    {
        wchar_t old[128] = {};
        if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, old, 128) == 0 ||
            !SetLocaleInfoW(LOCALE_USER_DEFAULT, type, value)) {
            return false;
        }
        m_saved.push_back({type, old});
        return true;
    }
    ~RegionalSettings()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            SetLocaleInfoW(LOCALE_USER_DEFAULT, it->first, it->second.c_str());
        }
    }

private:
    std::vector<std::pair<LCTYPE, std::wstring>> m_saved;
};
#endif

TEST(DateFormTest, ReportTakesTheWindowsShortDateAndTime)
{
#ifndef _WIN32
    GTEST_SKIP() << "On Linux the window takes its forms from Qt's own locale data and "
                    "selvane-report from the C library's; the man page says how they differ";
#endif
    ExpectWindowForms();
}

// Forms a user has set by hand, unlike any locale's own: a short time that is not the long time
// without its seconds, and a short date with words. Only under Wine, whose prefix belongs to the
// build: on a real Windows desktop the test would change the user's own settings.
TEST(DateFormTest, ReportFollowsTheUsersOwnForms)
{
#ifdef _WIN32
    if (!UnderWine()) {
        GTEST_SKIP() << "changes the regional settings, so it runs only in Wine's prefix";
    }
    RegionalSettings settings;
    ASSERT_TRUE(settings.Set(LOCALE_SSHORTDATE, L"dd'.' MMM yyyy"));
    ASSERT_TRUE(settings.Set(LOCALE_STIMEFORMAT, L"HH'h'mm:ss"));
    ASSERT_TRUE(settings.Set(LOCALE_SSHORTTIME, L"h:mm tt"));
    ExpectWindowForms();
    // The settings took: the comparison above is not between two default forms.
    const cli::DateTimeText set = cli::ShortDateTime(LocalTm(kMoments[1]));
    EXPECT_EQ(set.date, "14. Dec 2026");
    EXPECT_EQ(set.time, "21h29");
#else
    GTEST_SKIP() << "Windows' regional settings only";
#endif
}

} // namespace
} // namespace selvane::test
