# Every shape of input gives the same models to the same table.
bics <- c(WGT = 170.43, WHP = 162.52, WQA = 161.45)
table_file <- tempfile(fileext = ".txt")
writeLines(sprintf("%s\t%.17g", names(bics), bics), table_file)

shapes <- list(
  "a named vector" = function() bic_evidence(bics),
  "a vector with names =" = function() bic_evidence(unname(bics), names = names(bics)),
  "a data frame with a name column" =
    function() bic_evidence(data.frame(model = names(bics), BIC = unname(bics))),
  "a data frame with row names" =
    function() bic_evidence(data.frame(BIC = unname(bics), row.names = names(bics))),
  "a path" = function() bic_evidence(table_file),
  "text with line ends" = function() bic_evidence(paste(readLines(table_file), collapse = "\n")),
  "the lines of a print" = function() bic_evidence(capture.output(print(bics))),
  "mclust's negated BICs" =
    function() bic_evidence(-bics, convention = "higher-is-better")
)
for (shape in names(shapes)) {
  test_that(paste(shape, "gives the models and their posteriors"), {
    evidence <- shapes[[shape]]()
    weight <- exp(-(bics - min(bics)) / 2)
    expect_s3_class(evidence, "selvane_evidence")
    expect_identical(evidence$name, c("WQA", "WHP", "WGT"))
    expect_equal(evidence$posterior, unname((weight / sum(weight))[evidence$name]),
                 tolerance = 1e-12)
  })
}

test_that("the columns are the records' fields in their order, with the settings beside", {
  evidence <- bic_evidence(bics, scale = "jeffreys", level = 0.99)
  expect_named(evidence, c("rank", "name", "bic", "delta_bic", "posterior", "bayes_factor",
                           "log10_bayes_factor", "cumulative_posterior", "evidence",
                           "parameters", "prior", "log10_posterior", "in_confidence_set",
                           "tied", "n", "log_likelihood", "sabic", "caic"))
  expect_identical(attr(evidence, "scale"), "jeffreys")
  expect_identical(attr(evidence, "level"), 0.99)
  expect_true(all(is.na(evidence$parameters)))
})

test_that("sort = FALSE keeps the order of the data", {
  expect_identical(bic_evidence(bics, sort = FALSE)$name, names(bics))
})

fits <- list(WGT = lm(mpg ~ wt, mtcars), WHP = lm(mpg ~ wt + hp, mtcars),
             WQA = lm(mpg ~ wt + qsec + am, mtcars))
fit_calls <- list(
  "arguments named as written" = function() {
    WGT <- fits$WGT
    WHP <- fits$WHP
    WQA <- fits$WQA
    bic_evidence(WGT, WHP, WQA)
  },
  "arguments given names" = function() bic_evidence(WGT = fits$WGT, WHP = fits$WHP,
                                                     WQA = fits$WQA),
  "a named list" = function() bic_evidence(fits)
)
for (call in names(fit_calls)) {
  test_that(paste("fitted models by", call, "give BIC, df, n and log L"), {
    evidence <- fit_calls[[call]]()
    expect_setequal(evidence$name, names(fits))
    at <- match(evidence$name, names(fits))
    expect_identical(evidence$bic, unname(vapply(fits, BIC, numeric(1))[at]))
    expect_identical(evidence$parameters, c(5, 4, 3)[match(evidence$name, c("WQA", "WHP", "WGT"))])
    expect_identical(evidence$n, rep(32, 3))
    expect_identical(evidence$log_likelihood,
                     unname(vapply(fits, function(m) as.numeric(logLik(m)), numeric(1))[at]))
  })
}

test_that("priors: named ones share what is left, unnamed ones are weights", {
  named <- bic_evidence(bics, prior = c(WGT = 0.5), sort = FALSE)
  expect_equal(named$prior, c(0.5, 0.25, 0.25))
  weights <- bic_evidence(bics, prior = c(2, 1, 1), sort = FALSE)
  expect_equal(weights$prior, c(0.5, 0.25, 0.25))
  expect_equal(weights$posterior, named$posterior, tolerance = 1e-15)
})

test_that("the input is never modified", {
  frame <- data.frame(model = names(bics), BIC = unname(bics))
  kept <- list(bics, frame)
  bic_evidence(bics, prior = c(WGT = 0.5))
  bic_evidence(frame)
  expect_identical(list(bics, frame), kept)
})
