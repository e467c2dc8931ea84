/*
 * Works out the prior weights of the models from the priors in the data and those named by the
 * user, or returns a problem worded for the user. ResolvePriors first checks the data's weights
 * with CheckPriorWeights, then finds each named prior's model with ModelNamed and refuses
 * duplicates and bad values. Where every model ends up with a prior, the result is weights; where
 * only some were named, the named values are probabilities and the rest share what is left. An
 * empty result means equal priors, and WeightsAreEqual lets callers fold equal weights back into
 * that form.
 */
#include "analysis/evidence/Priors.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace selvane {

namespace {

// Built in place: GCC 12 at -O3 takes "\"" + name + "\"" for an overlapping copy.
std::string Quoted(std::string_view name)
{
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    quoted += name;
    quoted += '"';
    return quoted;
}

// The one model named `name`, or why there is not exactly one.
std::variant<std::size_t, std::string> ModelNamed(std::span<const ModelRow> models,
                                                  std::string_view name, std::string_view namedBy)
{
    std::optional<std::size_t> found;
    std::size_t matches = 0;
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (models[i].name == name) {
            // value_or keeps the first match while matches counts them all: with models "a", "b",
            // "a" and name "a", found is 0 and matches is 2, so the name is refused as shared.
            found = found.value_or(i);
            ++matches;
        }
    }
    if (matches == 1) {
        return *found;
    }
    return std::string(namedBy) + " names " + Quoted(name) + ", " +
           (matches == 0 ? std::string("but no model has that name.")
                         : "which " + std::to_string(matches) +
                               " models have: give the models different names.");
}

} // namespace

std::variant<std::monostate, std::string> CheckPriorWeights(std::span<const ModelRow> models,
                                                            std::span<const double> weights)
{
    // No weights at all is allowed and means equal priors; otherwise the counts must match, so 2
    // weights for 3 models are refused.
    if (!weights.empty() && weights.size() != models.size()) {
        return "priors are given for " + std::to_string(weights.size()) + " of " +
               std::to_string(models.size()) + " models: give one for every model, or none.";
    }
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Written as !(w > 0) so that NaN, for which every comparison is false, is refused along
        // with zero and negatives; isfinite refuses infinity.
        if (!(weights[i] > 0.0) || !std::isfinite(weights[i])) {
            return "the prior of " + Quoted(models[i].name) + " must be a positive number.";
        }
    }
    return std::monostate{};
}

bool WeightsAreEqual(std::span<const double> weights)
{
    // An empty span gives true without the lambda ever running, so front() is never read on it.
    return std::all_of(weights.begin(), weights.end(),
                       [&](double weight) { return weight == weights.front(); });
}

std::variant<PriorWeights, std::string> ResolvePriors(std::span<const ModelRow> models,
                                                      std::span<const double> fromData,
                                                      std::span<const NamedPrior> named,
                                                      std::string_view namedBy)
{
    // The data's weights are checked before any named prior, so their problem is the one reported.
    if (auto checked = CheckPriorWeights(models, fromData);
        auto* problem = std::get_if<std::string>(&checked)) {
        return std::move(*problem);
    }
    PriorWeights weights(fromData.begin(), fromData.end());
    // With nothing named, the data's weights stand as they are, and they may be empty.
    if (named.empty()) {
        return weights;
    }
    std::vector<bool> isNamed(models.size(), false);
    double namedSum = 0.0;
    PriorWeights given(models.size(), 0.0);
    for (const NamedPrior& prior : named) {
        const auto position = ModelNamed(models, prior.name, namedBy);
        if (const auto* problem = std::get_if<std::string>(&position)) {
            return *problem;
        }
        const std::size_t i = std::get<std::size_t>(position);
        // ModelNamed already refuses a name that several models share, so this catches the same
        // model being named twice by the user.
        if (isNamed[i]) {
            return std::string(namedBy) + " names " + Quoted(prior.name) +
                   " twice: give each model one prior.";
        }
        if (!(prior.value > 0.0) || !std::isfinite(prior.value)) {
            return "the prior of " + Quoted(prior.name) + " must be a positive number.";
        }
        isNamed[i] = true;
        given[i] = prior.value;
        namedSum += prior.value;
    }
    const auto unnamed =
        static_cast<std::size_t>(std::count(isNamed.begin(), isNamed.end(), false));
    // Named values replace the data's for their models: data {2, 1, 1} with the second model named
    // 3 gives {2, 3, 1}. When the data gives none but every model is named, resize fills zeros
    // that the loop then overwrites.
    if (!weights.empty() || unnamed == 0) {
        // Every model has a prior: weights, which the evidence normalises.
        weights.resize(models.size());
        for (std::size_t i = 0; i < models.size(); ++i) {
            weights[i] = isNamed[i] ? given[i] : weights[i];
        }
        return weights;
    }
    // Also refuses a sum that overflowed to infinity, since infinity < 1 is false.
    if (!(namedSum < 1.0)) {
        return "the priors given with " + std::string(namedBy) + " add up to " +
               std::to_string(namedSum) + ", which leaves nothing for the " +
               std::to_string(unnamed) +
               " models not named: give priors below 1 in all, or one for every model.";
    }
    // With 4 models and priors 0.4 and 0.2 named, namedSum is 0.6 and unnamed is 2, so each of the
    // other two gets 0.2 and the result is {0.4, 0.2, 0.2, 0.2}.
    const double share = (1.0 - namedSum) / static_cast<double>(unnamed);
    for (std::size_t i = 0; i < models.size(); ++i) {
        given[i] = isNamed[i] ? given[i] : share;
    }
    return given;
}

} // namespace selvane
