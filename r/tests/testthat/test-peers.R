# The same numbers as the R packages researchers use, within 1e-12 relative.
same <- function(a, b) {
  all((a == b) | (is.finite(a) & is.finite(b) & abs(a - b) <= 1e-12 * pmax(abs(a), abs(b))))
}
sets <- list(
  mtcars = list(WGT = lm(mpg ~ wt, mtcars), WHP = lm(mpg ~ wt + hp, mtcars),
                WQA = lm(mpg ~ wt + qsec + am, mtcars), CYL = lm(mpg ~ factor(cyl), mtcars),
                NUL = lm(mpg ~ 1, mtcars)),
  "far apart" = local({
    set.seed(2026)
    x <- rnorm(5000)
    z <- rnorm(5000)
    big <- data.frame(x, z, y = 2 * x + 0.02 * z + rnorm(5000))
    list(full = lm(y ~ x + z, big), slope = lm(y ~ x, big), null = lm(y ~ 1, big))
  })
)

for (set in names(sets)) {
  fits <- sets[[set]]
  evidence <- bic_evidence(fits, sort = FALSE)
  bic <- vapply(fits, BIC, numeric(1))

  test_that(paste(set, "agrees with bbmle"), {
    skip_if_not_installed("bbmle")
    tab <- bbmle::ICtab(fits, type = "BIC", weights = TRUE, base = TRUE, mnames = names(fits))
    tab <- structure(as.data.frame(unclass(tab)), row.names = attr(tab, "row.names"))[names(fits), ]
    expect_true(same(evidence$delta_bic, tab$dBIC))
    expect_true(same(evidence$parameters, tab$df))
    expect_true(same(evidence$posterior, tab$weight))
  })

  test_that(paste(set, "agrees with performance"), {
    skip_if_not_installed("performance")
    perf <- as.data.frame(do.call(performance::compare_performance,
                                  c(unname(fits), list(metrics = "BIC"))))
    expect_true(same(evidence$bic, perf$BIC))
    expect_true(same(evidence$posterior, perf$BIC_wt))
  })

  test_that(paste(set, "agrees with bayestestR"), {
    skip_if_not_installed("bayestestR")
    best <- which.min(bic)
    log_bf <- -bayestestR::bic_to_bf(bic, denominator = bic[[best]], log = TRUE)
    expect_true(same(evidence$log10_bayes_factor * log(10), unname(log_bf)))
    expect_true(same(evidence$bayes_factor,
                     unname(1 / bayestestR::bic_to_bf(bic, denominator = bic[[best]]))))
  })
}

test_that("the labels agree with effectsize's on the scales both have", {
  skip_if_not_installed("effectsize")
  # Bayes factors away from every cut-off: effectsize's exp(abs(log(bf))) moves exact ones.
  bf <- c(1.5, 5, 12, 25, 50, 200)
  bics <- c(best = 0, setNames(2 * log(bf), paste0("m", seq_along(bf))))
  scales <- list(
    list(ours = "kass-raftery", theirs = "raftery1995",
         labels = c("not worth more than a bare mention" = "weak", positive = "positive",
                    strong = "strong", "very strong" = "very strong")),
    list(ours = "lee-wagenmakers", theirs = "jeffreys1961",
         labels = c(anecdotal = "anecdotal", moderate = "moderate", strong = "strong",
                    "very strong" = "very strong", extreme = "extreme")))
  for (scale in scales) {
    evidence <- bic_evidence(bics, scale = scale$ours, sort = FALSE)[-1, ]
    theirs <- sub(" evidence.*", "", effectsize::interpret_bf(evidence$bayes_factor,
                                                              rules = scale$theirs))
    expect_identical(unname(scale$labels[evidence$evidence]), as.character(theirs))
  }
})
