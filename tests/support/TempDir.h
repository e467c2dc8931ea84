#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace selvane::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes `bytes` unchanged to the file `name` in the folder and returns its path
    // as UTF-8; fails the current test when the file cannot be written.
    std::string Write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

// A path as the UTF-8 text that the analysis library takes.
std::string Utf8(const std::filesystem::path& path);

} // namespace selvane::test
