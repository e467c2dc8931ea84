#pragma once

#include <gtest/gtest.h>
#include <string>

namespace selvane::test {

// Names a parameterised case after its row's `name`, so a failure says what it means.
struct RowName {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

} // namespace selvane::test
