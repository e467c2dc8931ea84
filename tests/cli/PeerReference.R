# selvane-report against the R packages that researchers use for the same numbers:
# bayestestR's bic_to_bf, effectsize's interpret_bf, bbmle's ICtab and performance's
# compare_performance. Models are fitted here, their BICs written at full precision, and
# every column the two share must agree within 1e-12 relative; the evidence labels must
# agree on the scales that both have.
# Usage: Rscript --vanilla PeerReference.R SELVANE_REPORT

report <- commandArgs(trailingOnly = TRUE)[1]
peers <- c("bayestestR", "effectsize", "bbmle", "performance")
missing <- peers[!vapply(peers, requireNamespace, logical(1), quietly = TRUE)]
if (length(missing) > 0) {
  cat("Skipped: R lacks", paste(missing, collapse = ", "),
      "(Debian: r-cran-bayestestr r-cran-effectsize r-cran-bbmle r-cran-performance)\n")
  quit(status = 0)
}

fail <- function(...) {
  message("FAIL: ", ...)
  quit(status = 1)
}

# Equal within 1e-12 relative, with zeros and infinities equal only to themselves.
same <- function(a, b) {
  ok <- (a == b) | (is.finite(a) & is.finite(b) &
                    abs(a - b) <= 1e-12 * pmax(abs(a), abs(b)))
  all(ok)
}
expect_same <- function(what, ours, theirs) {
  if (length(ours) != length(theirs) || !same(ours, theirs)) {
    fail(what, ": Selvane ", paste(format(ours, digits = 17), collapse = " "),
         " but R ", paste(format(theirs, digits = 17), collapse = " "))
  }
}

selvane <- function(models, bic, df, ...) {
  data <- tempfile(fileext = ".csv")
  out <- tempfile(fileext = ".csv")
  # 17 significant digits: the file holds R's doubles exactly.
  writeLines(c("model,df,BIC", sprintf("%s,%d,%.17g", models, as.integer(df), bic)), data)
  status <- system2(report, c("--format", "csv", "--strict", ..., shQuote(data)),
                    stdout = out, stderr = "")
  if (status != 0) fail("selvane-report exited with status ", status)
  read.csv(out, stringsAsFactors = FALSE)
}

check_set <- function(label, fits) {
  models <- names(fits)
  bic <- vapply(fits, BIC, numeric(1))
  df <- vapply(fits, function(m) attr(logLik(m), "df"), numeric(1))
  ours <- selvane(models, bic, df)
  ours <- ours[match(models, ours$name), ]
  best <- models[which.min(bic)]

  # bbmle: ΔBIC, the number of parameters and the weights.
  tab <- bbmle::ICtab(fits, type = "BIC", weights = TRUE, base = TRUE, mnames = models)
  tab <- structure(as.data.frame(unclass(tab)), row.names = attr(tab, "row.names"))[models, ]
  expect_same(paste(label, "BIC"), ours$bic, unname(bic))
  expect_same(paste(label, "ΔBIC against bbmle"), ours$delta_bic, tab$dBIC)
  expect_same(paste(label, "df against bbmle"), ours$parameters, tab$df)
  expect_same(paste(label, "weights against bbmle"), ours$posterior, tab$weight)

  # performance: its own BICs and weights.
  perf <- as.data.frame(do.call(performance::compare_performance,
                                c(unname(fits), list(metrics = "BIC"))))
  expect_same(paste(label, "BIC against performance"), ours$bic, perf$BIC)
  expect_same(paste(label, "weights against performance"), ours$posterior, perf$BIC_wt)

  # bayestestR: the Bayes factor of the best model against each, in log space too.
  log_bf <- -bayestestR::bic_to_bf(bic, denominator = bic[[best]], log = TRUE)
  expect_same(paste(label, "log Bayes factors against bayestestR"),
              ours$log10_bayes_factor * log(10), unname(log_bf))
  expect_same(paste(label, "Bayes factors against bayestestR"), ours$bayes_factor,
              unname(1 / bayestestR::bic_to_bf(bic, denominator = bic[[best]])))

  # effectsize: the labels, where both have the scale. A value within 1e-9 of a cut-off is
  # skipped: effectsize's exp(abs(log(bf))) moves exact boundaries.
  scales <- list(
    list(ours = "kass-raftery", theirs = "raftery1995", cutoffs = c(3, 20, 150),
         labels = c("not worth more than a bare mention" = "weak", positive = "positive",
                    strong = "strong", "very strong" = "very strong")),
    list(ours = "lee-wagenmakers", theirs = "jeffreys1961", cutoffs = c(3, 10, 30, 100),
         labels = c(anecdotal = "anecdotal", moderate = "moderate", strong = "strong",
                    "very strong" = "very strong", extreme = "extreme")))
  checked <- 0
  for (scale in scales) {
    labelled <- selvane(models, bic, df, "--scale", scale$ours)
    labelled <- labelled[match(models, labelled$name), ]
    bf <- labelled$bayes_factor
    near_cut <- vapply(bf, function(b) any(abs(log(b) - log(scale$cutoffs)) < 1e-9),
                       logical(1))
    use <- labelled$evidence != "reference" & bf > 1 & is.finite(bf) & !near_cut
    theirs <- as.character(sub(" evidence.*", "",
                  effectsize::interpret_bf(bf[use], rules = scale$theirs)))
    if (!identical(unname(scale$labels[labelled$evidence[use]]), theirs)) {
      fail(label, " labels on ", scale$ours, ": Selvane ",
           paste(labelled$evidence[use], collapse = " | "), " but effectsize ",
           paste(theirs, collapse = " | "))
    }
    checked <- checked + sum(use)
  }
  checked
}

# The fuel consumption of R's cars, as the examples fit it, and more models beside them.
cars <- list(
  WGT = lm(mpg ~ wt, mtcars),
  WHP = lm(mpg ~ wt + hp, mtcars),
  WQA = lm(mpg ~ wt + qsec + am, mtcars),
  CYL = lm(mpg ~ factor(cyl), mtcars),
  DSP = lm(mpg ~ disp + I(disp^2), mtcars),
  NUL = lm(mpg ~ 1, mtcars),
  LOG = glm(am ~ wt, binomial, mtcars)
)
cars$LOG <- NULL # a model of another response has no place in the comparison
labels <- check_set("mtcars", cars)

# A large sample, where the null model is thousands of BIC points behind: its weight is 0
# and its Bayes factor infinite as doubles, and the logarithms stay finite.
set.seed(2026)
n <- 5000
x <- rnorm(n)
z <- rnorm(n)
y <- 2 * x + 0.02 * z + rnorm(n)
big <- data.frame(x, y, z)
far <- list(full = lm(y ~ x + z, big), slope = lm(y ~ x, big), null = lm(y ~ 1, big))
labels <- labels + check_set("far apart", far)
far_row <- selvane(names(far), vapply(far, BIC, numeric(1)),
                   vapply(far, function(m) attr(logLik(m), "df"), numeric(1)))
if (!any(far_row$bayes_factor == Inf) || !all(is.finite(far_row$log10_posterior))) {
  fail("the far-apart set has no overflowing Bayes factor or an infinite log posterior")
}

# Priors: the posterior is the prior times exp(-ΔBIC / 2), normalised.
bic <- vapply(cars, BIC, numeric(1))
prior <- c(WGT = 0.1, WHP = 0.4, WQA = 0.1, CYL = 0.1, DSP = 0.2, NUL = 0.1)
args <- as.vector(rbind("--prior", paste0(names(prior), "=", prior)))
with_priors <- selvane(names(cars), bic, rep(2, length(bic)), args)
with_priors <- with_priors[match(names(cars), with_priors$name), ]
weight <- prior * exp(-(bic - min(bic)) / 2)
expect_same("posteriors with priors", with_priors$posterior, unname(weight / sum(weight)))

cat("R peers: bbmle, performance, bayestestR and effectsize agree within 1e-12;",
    labels, "labels compared\n")
