#include "cli/ReportCli.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <streambuf>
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

namespace {

// Standard output in pieces of 64 KiB. The records of many models are megabytes, and
// std::cout hands them to the system a few KiB at a time (it takes no buffer of ours once
// open): ten times the system calls. A failed write fails the stream, as std::cout's would.
class OutputBuffer final : public std::streambuf {
public:
    OutputBuffer() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }

protected:
    int_type overflow(int_type c) override
    {
        if (Empty() != 0) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            sputc(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return Empty() == 0 && std::fflush(stdout) == 0 ? 0 : -1; }

private:
    int Empty()
    {
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return std::fwrite(m_buffer.data(), 1, size, stdout) == size ? 0 : -1;
    }

    std::array<char, std::size_t{64} * 1024> m_buffer{};
};

} // namespace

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
    // The buffer is ours: stdio's own would only cut each piece again.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    static OutputBuffer buffer;
    std::ostream out(&buffer);
    return selvane::cli::Main(args, {std::cin, out, std::cerr}, selvane::cli::LocalDateTimeNow);
}
