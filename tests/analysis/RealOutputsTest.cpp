// The careful reader against real outputs of R's tools, made by
// tests/fixtures/r/make-fixtures.R with R's own BIC() of every model: each gives the right
// table, every model with its BIC within the printed precision, or a refusal in words. None
// gives a wrong table.
#include "analysis/reading/TableReader.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace selvane {
namespace {

const std::string kFixtures = std::string(SELVANE_FIXTURE_DIR) + "/r/";

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The options of a case, as selvane-report takes them.
ReadOptions OptionsOf(const std::string& words)
{
    ReadOptions options;
    const std::vector<std::string> parts = Split(words, ' ');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i] == "--bic-convention") {
            options.convention = parts[i + 1] == "higher-is-better" ? BicConvention::HigherIsBetter
                                                                    : BicConvention::LowerIsBetter;
        } else if (parts[i] == "--bic-column") {
            options.bicColumn = parts[i + 1];
        } else if (parts[i] == "--name-column") {
            options.nameColumn = parts[i + 1];
        } else {
            ADD_FAILURE() << "an option the test does not know: " << parts[i];
        }
    }
    return options;
}

// What a refusal of each fixture must say: the option or the fact that settles it.
std::string RefusalWords(const std::string& file)
{
    if (file.starts_with("mclust")) {
        return "--bic-convention higher-is-better";
    }
    if (file == "two-bic-columns.txt") {
        return "--bic-column";
    }
    if (file == "broom-glance-hidden.txt") {
        return "width = Inf";
    }
    return "not the BIC";
}

TEST(RealOutputsTest, EachGivesItsModelsOrARefusalInWords)
{
    std::ifstream cases(kFixtures + "cases.tsv");
    ASSERT_TRUE(cases) << kFixtures;
    std::string line;
    std::getline(cases, line); // the header
    std::size_t read = 0;
    while (std::getline(cases, line)) {
        const std::vector<std::string> c = Split(line, '\t');
        ASSERT_GE(c.size(), 6u) << line;
        const std::string& file = c[0];
        SCOPED_TRACE(file + " " + c[4]);
        const ModelTable table = ReadCarefully(Contents(kFixtures + file), OptionsOf(c[4]));
        ++read;
        if (c[1] == "refuse") {
            ASSERT_FALSE(table.Usable()) << "read " << table.models.size() << " models";
            EXPECT_NE(table.problems.front().text.find(RefusalWords(file)), std::string::npos)
                << table.problems.front().text;
            continue;
        }
        for (const ReadProblem& problem : table.problems) {
            ADD_FAILURE() << "line " << problem.line << ": " << problem.text;
        }
        const std::vector<std::string> names = Split(c[2], '|');
        const std::vector<std::string> bics = Split(c[3], '|');
        ASSERT_EQ(table.models.size(), names.size());
        const double tolerance = 0.5 * std::pow(10.0, -std::stoi(c[5].empty() ? "0" : c[5]));
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(table.models[i].name, names[i]);
            EXPECT_NEAR(table.models[i].bic, std::stod(bics[i]), tolerance * (1 + 1e-9))
                << names[i];
        }
    }
    EXPECT_GE(read, 30u);
}

} // namespace
} // namespace selvane
