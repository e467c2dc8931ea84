#pragma once

#include "analysis/reading/ModelTable.h"

#include <string_view>

namespace selvane {

class StreamLineSource;

// Whether `head`, the first few KB of a text, holds a table of Stata's `estat ic` or
// `estimates stats`: a header "Model | N ll(null) ll(model) df AIC BIC" over a rule of
// dashes with a "+" where the header has its "|".
bool LooksLikeStataTable(std::string_view head);

// The models of Stata's `estat ic` or `estimates stats` table: names from the Model column
// ("." for the unnamed current estimates gives "Model K", with a note), the BIC, df as the
// number of parameters, N (thousands separators allowed) as n and ll(model) as the
// log-likelihood, "." where a value is missing. Stata 18's table of two stacked blocks (the
// second adds AICc and CAIC) is read whole, its blocks joined model by model. Lines around
// the table (the command, the title, Stata's note on N) are skipped with a note. Every note
// and problem names `fileName`.
ModelTable ReadStataTable(StreamLineSource& lines, std::string_view fileName);

} // namespace selvane
