/*
 * Creates a uniquely named folder under the system temporary folder, writes files into it, and
 * removes it with everything inside on destruction; file names go in, and paths come out, as
 * UTF-8.
 */
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <system_error>

namespace selvane::test {

TempDir::TempDir()
{
    std::random_device random;
    // Two random numbers are joined to make it unlikely that concurrently running test processes
    // pick the same folder.
    m_path = std::filesystem::temp_directory_path() /
             ("selvane-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path file =
        m_path / std::filesystem::path(std::u8string(name.begin(), name.end()));
    // Binary mode writes the bytes unchanged, with no line-end translation.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "could not write " << file;
    return Utf8(file);
}

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace selvane::test
