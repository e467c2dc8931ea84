#include "cli/ReportCli.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// shellapi.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

namespace {

std::string Utf8FromWide(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size - 1));
    return utf8;
}

// argv holds the ANSI code page; file names outside it need the wide command line.
std::vector<std::string> Utf8Arguments()
{
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 1; i < count; ++i) {
            args.push_back(Utf8FromWide(wide[i]));
        }
        LocalFree(wide);
    }
    return args;
}

} // namespace
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
{
    std::ios::sync_with_stdio(false);
#ifdef _WIN32
    // The report carries its own CR LF line ends and the reader handles CR LF itself,
    // so no stream may translate them again.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const std::vector<std::string> args = Utf8Arguments();
#else
    const std::vector<std::string> args(argv + 1, argv + argc);
#endif
    return selvane::cli::Main(args, {std::cin, std::cout, std::cerr},
                              selvane::cli::LocalDateTimeNow);
}
