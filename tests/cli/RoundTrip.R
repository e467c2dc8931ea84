# The round trip an R user scripts: write.csv, then selvane-report --format csv --strict,
# then read.csv. The names and BICs must come back as written, header and quotes
# included, with the posteriors and Bayes factors that R computes itself; and a BIC that
# R writes as NA must stop the run instead of reading as 0.
# Usage: Rscript --vanilla RoundTrip.R SELVANE_REPORT

report <- commandArgs(trailingOnly = TRUE)[1]
fail <- function(...) {
  message("FAIL: ", ...)
  quit(status = 1)
}

run <- function(models) {
  data <- tempfile(fileext = ".csv")
  out <- tempfile(fileext = ".csv")
  err <- tempfile(fileext = ".txt")
  write.csv(models, data, row.names = FALSE)
  status <- system2(report, c("--format", "csv", "--strict", shQuote(data)),
                    stdout = out, stderr = err)
  list(status = status, out = out, err = paste(readLines(err), collapse = "\n"))
}

# Names kept whole, one with quotes and a comma, one with a tab; two BICs that differ
# only in the tenth decimal.
models <- data.frame(
  name = c("linear model", "a \"b\", c", "tab\there", "quadratic"),
  bic = c(1523.41, 1519.87, 1530.2, 1519.8700000001)
)
result <- run(models)
if (result$status != 0) fail("exit status ", result$status, ": ", result$err)
if (result$err != "") fail("unexpected messages: ", result$err)
ranked <- read.csv(result$out, stringsAsFactors = FALSE)

if (!identical(ranked$name, models$name)) {
  fail("names: ", paste(ranked$name, collapse = " | "))
}
if (!isTRUE(all.equal(ranked$bic, models$bic, tolerance = 1e-15))) {
  fail("BICs: ", paste(format(ranked$bic, digits = 17), collapse = " "))
}
weight <- exp(-(models$bic - min(models$bic)) / 2)
posterior <- weight / sum(weight)
if (!isTRUE(all.equal(ranked$posterior, posterior, tolerance = 1e-12))) {
  fail("posteriors: ", paste(ranked$posterior, collapse = " "))
}
if (!isTRUE(all.equal(ranked$bayes_factor, max(posterior) / posterior, tolerance = 1e-12))) {
  fail("Bayes factors: ", paste(ranked$bayes_factor, collapse = " "))
}
if (!identical(ranked$rank, rank(models$bic, ties.method = "first"))) {
  fail("ranks: ", paste(ranked$rank, collapse = " "))
}

missing <- run(data.frame(name = c("m1", "m2", "m3"), bic = c(100.5, NA, 101.25)))
if (missing$status != 1) fail("NA: exit status ", missing$status)
if (length(readLines(missing$out)) != 0) fail("NA: records were printed")
if (!grepl(":3: the BIC \"NA\" is not a number", missing$err, fixed = TRUE)) {
  fail("NA: message ", missing$err)
}
cat("R round trip: names, BICs, ranks, posteriors and Bayes factors agree; NA refused\n")
