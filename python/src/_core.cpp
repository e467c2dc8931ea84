// The Python package's glue: types converted between Python and the analysis library, and
// nothing computed here.

#include "analysis/Version.h"
#include "analysis/evidence/Evidence.h"
#include "analysis/evidence/Priors.h"
#include "analysis/formats/Columns.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/Sources.h"
#include "analysis/reading/TableReader.h"

#include <optional>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace selvane {
namespace {

// Each note becomes a tuple (file, line, text, doubt) in the vector's order; an empty vector gives
// an empty list.
py::list Notes(const std::vector<ReadNote>& notes)
{
    py::list list;
    for (const ReadNote& note : notes) {
        list.append(py::make_tuple(note.file, note.line, note.text, note.doubt));
    }
    return list;
}

// Like Notes, but as (file, line, text) tuples, since a problem carries no doubt field.
py::list Problems(const std::vector<ReadProblem>& problems)
{
    py::list list;
    for (const ReadProblem& problem : problems) {
        list.append(py::make_tuple(problem.file, problem.line, problem.text));
    }
    return list;
}

// A None column name from Python arrives as an empty optional. The bool chooses between the two
// stated conventions only, so the reader's unstated convention cannot be asked for from Python.
ModelTable Read(const std::string& text, std::optional<std::string> bicColumn,
                std::optional<std::string> nameColumn, bool higherIsBetter)
{
    ReadOptions options;
    options.bicColumn = std::move(bicColumn);
    options.nameColumn = std::move(nameColumn);
    options.convention =
        higherIsBetter ? BicConvention::HigherIsBetter : BicConvention::LowerIsBetter;
    // Nothing here checks the result; Python sees the reader's problems through the Models type's
    // problems property.
    return ReadCarefully(std::string_view(text), options);
}

// Makes one model per BIC, named by the entry at the same index of `names`. The other three
// vectors are moved into the table as given, without checks here. NoteSampleSizes runs last, once
// the sample sizes are in the table it is given.
ModelTable FromValues(std::vector<std::string> names, const std::vector<double>& bics,
                      std::vector<double> parameters, std::vector<double> sampleSizes,
                      std::vector<double> logLikelihoods)
{
    ModelTable table;
    table.models.reserve(bics.size());
    for (std::size_t i = 0; i < bics.size(); ++i) {
        // The third field is i + 1, so the models are numbered from 1 in the given order; for BICs
        // {67.82, 74.15} the rows get 1 and 2. The R glue passes 0 there instead.
        table.models.push_back({std::move(names[i]), bics[i], i + 1});
    }
    table.parameters = std::move(parameters);
    table.sampleSizes = std::move(sampleSizes);
    table.logLikelihoods = std::move(logLikelihoods);
    NoteSampleSizes(table);
    return table;
}

// The table of `models` with the prior weights given for every model (`weights`) or named
// for some (`named`), by the library's one prior rule; or its problem as a ValueError.
EvidenceTable Compare(const ModelTable& models, const std::vector<double>& weights,
                      const std::vector<std::pair<std::string, double>>& named,
                      const std::string& scaleKey, double level)
{
    // The scale key is checked first, so an unknown key raises ValueError before any copy or prior
    // resolution is done.
    const std::optional<EvidenceScale> scale = ScaleNamed(scaleKey);
    if (!scale) {
        throw py::value_error("unknown scale \"" + scaleKey + "\"");
    }
    std::vector<NamedPrior> namedPriors;
    for (const auto& [name, value] : named) {
        namedPriors.push_back({name, value});
    }
    // The Python-owned table is copied into a new shared const table, which the evidence table
    // then holds, so later changes on either side cannot reach the other.
    auto shared = std::make_shared<const ModelTable>(models);
    // An empty `weights` list means the table's own priors are used. The named priors are resolved
    // alongside, and "prior" is the label handed to the resolver.
    auto resolved = ResolvePriors(shared->models, weights.empty() ? shared->priors : weights,
                                  namedPriors, "prior");
    if (const auto* problem = std::get_if<std::string>(&resolved)) {
        throw py::value_error(*problem);
    }
    // The resolved weights are moved out of the variant; scale and level are the only settings
    // given here.
    auto computed = EvidenceTable::Compute(shared, std::get<PriorWeights>(std::move(resolved)),
                                           {.scale = *scale, .level = level});
    if (const auto* problem = std::get_if<std::string>(&computed)) {
        throw py::value_error(*problem);
    }
    return std::get<EvidenceTable>(std::move(computed));
}

// Without a base object, pybind11 copies the buffer, so the NumPy array does not depend on the
// vector's lifetime.
template <class T> py::array_t<T> Array(const std::vector<T>& values)
{
    return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
}

// std::vector<bool> stores packed bits and has no data() pointer, so the bools are copied one by
// one into a fresh array.
py::array_t<bool> Array(const std::vector<bool>& values)
{
    py::array_t<bool> array(static_cast<py::ssize_t>(values.size()));
    bool* out = array.mutable_data();
    for (std::size_t i = 0; i < values.size(); ++i) {
        out[i] = values[i];
    }
    return array;
}

// The columns as (name, values) pairs in their order, with the notes, problems, scale and
// level.
py::dict Columns(const EvidenceTable& table, bool byRank)
{
    // `byRank` decides the row order of every column alike.
    const EvidenceColumns columns = ColumnsOf(table, byRank);
    py::list list;
    for (const EvidenceColumn& column : columns.columns) {
        py::object values;
        // The kind picks which of the column's four vectors holds its values: texts become a
        // Python list of str, and the other three kinds become NumPy arrays.
        switch (column.kind) {
        case ColumnKind::Integer:
            values = Array(column.integers);
            break;
        case ColumnKind::Number:
            values = Array(column.numbers);
            break;
        case ColumnKind::Text:
            values = py::cast(column.texts);
            break;
        case ColumnKind::Logical:
            values = Array(column.logicals);
            break;
        }
        list.append(py::make_tuple(column.name, values));
    }
    py::dict result;
    result["columns"] = list;
    result["notes"] = Notes(columns.notes);
    result["problems"] = Problems(columns.problems);
    result["scale"] = columns.scale;
    result["level"] = columns.level;
    return result;
}

std::string Text(const EvidenceTable& table, const std::string& key)
{
    const std::optional<TableFormat> format = FormatNamed(key);
    if (!format) {
        throw py::value_error("unknown format \"" + key + "\"");
    }
    // Rows are always in rank order here, whereas Columns takes the order from Python; the notes
    // are those of the Models table behind the evidence.
    return EvidenceText(table, *format, {.byRank = true, .notes = table.Models().notes});
}

std::vector<std::string> ScaleKeys()
{
    std::vector<std::string> keys;
    // Keys come in the order of kEvidenceScales, one per scale.
    for (const EvidenceScale scale : kEvidenceScales) {
        keys.emplace_back(Describe(scale).key);
    }
    return keys;
}

} // namespace
} // namespace selvane

PYBIND11_MODULE(_core, module)
{
    using namespace selvane;
    module.doc() = "The analysis library's types, converted for Python.";

    // No constructor is bound, so Python cannot create Models directly and gets them only from
    // read or from_values; every property is read-only and returns a copy.
    py::class_<ModelTable>(module, "Models")
        .def_property_readonly("names",
                               [](const ModelTable& table) {
                                   std::vector<std::string> names;
                                   for (const ModelRow& row : table.models) {
                                       names.push_back(row.name);
                                   }
                                   return names;
                               })
        .def_property_readonly("sample_sizes",
                               [](const ModelTable& table) { return table.sampleSizes; })
        .def_property_readonly("notes", [](const ModelTable& table) { return Notes(table.notes); })
        .def_property_readonly("problems",
                               [](const ModelTable& table) { return Problems(table.problems); });

    // methods binds the library's MethodsText directly, while columns and text go through the
    // converters above.
    py::class_<EvidenceTable>(module, "Evidence")
        .def("columns", &Columns, py::arg("by_rank"))
        .def("text", &Text, py::arg("format"))
        .def("methods", &MethodsText);

    // Every argument is required and named as in Python; None is accepted for the two column
    // names.
    module.def("read", &Read, py::arg("text"), py::arg("bic_column"), py::arg("name_column"),
               py::arg("higher_is_better"));
    module.def("from_values", &FromValues, py::arg("names"), py::arg("bics"), py::arg("parameters"),
               py::arg("sample_sizes"), py::arg("log_likelihoods"));
    module.def("compare", &Compare, py::arg("models"), py::arg("weights"), py::arg("named"),
               py::arg("scale"), py::arg("level"));
    module.def("scales", &ScaleKeys);
    module.attr("__version__") = std::string(selvane::version::kFull);
}
