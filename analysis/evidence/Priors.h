#pragma once

#include "analysis/reading/ModelTable.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace selvane {

// The one rule for prior probabilities, which every face follows:
// - where every model has a prior (a column of the data, the page's weights, or priors named
//   for every model), the priors are weights, normalised over the set;
// - where only some models have one, the values given are probabilities, which must add up
//   to less than 1, and the other models share what is left equally;
// - a prior that is zero, negative or not a finite number is refused, and so is a model
//   named twice.
// A model's prior is the probability of the model before the data is seen.

// A prior given for the model of that name.
struct NamedPrior {
    std::string name;
    double value = 0.0;
};

// One weight per model, each positive and finite, or none for equal priors.
using PriorWeights = std::vector<double>;

// The weights of `models` from the priors of the data (none, or one per model) and those
// named, which replace the data's for their models; or the problem, worded for the user,
// where `namedBy` says where the named priors came from ("--prior", say).
std::variant<PriorWeights, std::string> ResolvePriors(std::span<const ModelRow> models,
                                                      std::span<const double> fromData,
                                                      std::span<const NamedPrior> named,
                                                      std::string_view namedBy);

// Nothing when `weights` (none, or one per model) can be the weights of `models`, or why not.
std::variant<std::monostate, std::string> CheckPriorWeights(std::span<const ModelRow> models,
                                                            std::span<const double> weights);

// Weights that are all equal say no more than none: equal priors, and the tables say so.
bool WeightsAreEqual(std::span<const double> weights);

} // namespace selvane
