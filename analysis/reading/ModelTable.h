#pragma once

#include "analysis/reading/Fields.h"

#include <cstddef>
#include <string>
#include <vector>

namespace selvane {

// One model of a table of models, as read: everything else is derived from it.
struct ModelRow {
    std::string name;
    double bic = 0.0;
    std::size_t line = 0; // the line of the data it came from, from 1
};

// What a note is about, for callers that react to some of them: the web page words its
// own notices where its two readings of one file differ.
enum class NoteKind {
    Header,         // a header line was found and skipped
    FieldSeparator, // which character separates the fields
    DecimalComma,   // numbers were written with decimal commas
    Columns,        // which column holds the names, the BICs, the parameters, the priors
    ExtraFields,    // fields past the BIC that no header names, ignored
    GeneratedNames, // models without a name were given one
    BlankLine,      // blank lines among the models, skipped
    TiedBic,        // models with the same BIC
    SameName,       // models with the same name
    CountDiffers,   // the number of models is not the number asked for
    NotUtf8,        // bytes that are not UTF-8 were replaced
    ZeroBic,        // a BIC of exactly 0, which a fitted model hardly ever has
    NotANumber,     // (read as the window reads) a BIC field that is not a plain number
    DataEndsEarly,  // (read as the window reads) fewer lines than models asked for
    NotARow,        // a line around the table that is no row: a heading, a prompt, a legend
    Source,         // which kind of output the data was taken for (an Mplus output, say)
    FitCheck,       // a BIC that its log-likelihood, parameters and n contradict, or computed
    SampleSizes,    // models fitted to different numbers of observations
    Convention,     // BICs read as higher-is-better and negated
    LocalMaximum,   // a best log-likelihood that was not replicated
};

// What a reader found or did at one line of the data, in words for the researcher.
struct ReadNote {
    std::size_t line = 0; // from 1; 0 only for a problem of the data as a whole
    NoteKind kind = NoteKind::Header;
    std::string text; // one sentence, without the place: callers add "line 3: " or "FILE:3: "
    // A sign that the models may not be what the data meant; --strict refuses the data.
    bool doubt = false;
    // What every well-formed table of its kind leads to (a header that names the BIC
    // column, say): shown beside the table, but not worth a message of its own.
    bool routine = false;
    // The file the line is in, where the models come from several; empty for one source,
    // which the caller names.
    std::string file{};
};

// Something at one line of the data that stops the table, in words for the researcher.
struct ReadProblem {
    std::size_t line = 0; // from 1; 0 only for a problem of the data as a whole
    std::string text;     // one sentence, without the place, as a note's
    std::string file{};   // as a note's
};

// The models of a file or a pasted text, with what the reader noticed on the way.
struct ModelTable {
    std::vector<ModelRow> models; // in the order of the data
    // The columns that not every table has, each empty or one value per model: the number
    // of parameters (a df or k column) and the prior probabilities as given, before they
    // are normalised. Kept apart, so that a model costs no room for columns it lacks.
    std::vector<double> parameters;
    std::vector<double> priors;
    // The fit beside the BIC, where the data gives it: each empty or one value per model,
    // NaN for a model that lacks it. The BIC is checked against −2 log L + k ln n where all
    // three are known; SABIC is the sample-size adjusted BIC as given.
    std::vector<double> sampleSizes;    // n
    std::vector<double> logLikelihoods; // log L
    std::vector<double> sabics;
    std::vector<double> classes; // the number of latent classes of a mixture model
    std::vector<double> entropies;
    // Empty where every BIC was read; otherwise one per model, true where the data gave no BIC
    // and it was computed here from log L, k and n, which the tables then show rounded.
    std::vector<bool> computedBics;
    // The kind of output the models were read from, in words ("an Mplus output"); empty
    // for a plain table.
    std::string source;
    // What the reader took to separate the fields: a caller that read the same data another
    // way can tell why the two readings differ.
    Separator separator = Separator::Tab;
    std::vector<ReadNote> notes; // in the order they were found
    // Each stops the table: the models are to be compared only when there is none.
    std::vector<ReadProblem> problems;

    bool Usable() const { return problems.empty(); }
};

} // namespace selvane
