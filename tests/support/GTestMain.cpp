#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Prints "Skipped: " and the reason on one line for every skip, the line from which the list of
// skipped tests after a CTest run (tests/summary/RunSummary.cmake) takes the reason.
class SkipLine : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.skipped()) {
            return;
        }
        std::string reason = result.message();
        for (char& c : reason) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        if (reason.empty()) {
            reason = "at " + std::string(result.file_name() ? result.file_name() : "?") + ":" +
                     std::to_string(result.line_number()) + ", with no reason given";
        }
        std::printf("Skipped: %s\n", reason.c_str());
        std::fflush(stdout);
    }
};

} // namespace

// GoogleTest's own main, with the skip line.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest owns and deletes its listeners.
    testing::UnitTest::GetInstance()->listeners().Append(new SkipLine);
    return RUN_ALL_TESTS();
}
