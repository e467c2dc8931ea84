#pragma once

#include "analysis/evidence/Evidence.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace selvane::test {

// Models m1, m2, ... with these BICs, in this order.
inline ModelTable Models(const std::vector<double>& bics)
{
    ModelTable table;
    for (std::size_t i = 0; i < bics.size(); ++i) {
        table.models.push_back({"m" + std::to_string(i + 1), bics[i], i + 1});
    }
    return table;
}

// The evidence table of `models`; a refusal fails the test and gives a table of two models.
inline EvidenceTable Table(const ModelTable& models, EvidenceSettings settings = {})
{
    auto computed = EvidenceTable::Compute(models, settings);
    if (const auto* problem = std::get_if<std::string>(&computed)) {
        ADD_FAILURE() << *problem;
        static const ModelTable two = Models({1, 2});
        return std::get<EvidenceTable>(EvidenceTable::Compute(two, {}));
    }
    return std::get<EvidenceTable>(std::move(computed));
}

} // namespace selvane::test
