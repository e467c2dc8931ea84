#include "cli/ReportCli.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "cli/WideText.h"
#include "cli/WindowsApi.h" // before shellapi.h, which needs its types

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace {

// argv holds the ANSI code page; file names outside it need the wide command line.
std::vector<std::string> Utf8Arguments()
{
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 1; i < count; ++i) {
            args.push_back(selvane::cli::Utf8FromWide(wide[i]));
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
