#pragma once

#include "analysis/reading/ModelTable.h"

#include <string_view>

namespace selvane {

class StreamLineSource;

// Whether `head`, the first few KB of a file, is the start of an Mplus output: its banner
// ("Mplus VERSION 8.10") or the echo of its input ("INPUT INSTRUCTIONS").
bool LooksLikeMplusOutput(std::string_view head);

// The one model of an Mplus output (.out): its BIC, number of free parameters, H0
// log-likelihood and sample-size adjusted BIC from MODEL FIT INFORMATION, n from SUMMARY OF
// ANALYSIS (the total where there are groups), the number of classes and the entropy of a
// mixture model, and its name from the TITLE, or from `fileName` where there is none. A
// best log-likelihood that was not replicated is a note; a run that was cut short, did not
// terminate normally or has no fit, a Bayes run, a Monte Carlo or imputation summary and a
// file that is no Mplus output are problems. Every note and problem names `fileName`. It
// reads `lines` once, line by line, and keeps only what it takes.
ModelTable ReadMplusOutput(StreamLineSource& lines, std::string_view fileName);

} // namespace selvane
