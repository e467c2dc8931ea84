# Bad input stops with the value named and what to do.
m1 <- lm(mpg ~ wt, mtcars)
m_fewer <- lm(mpg ~ wt, mtcars[1:20, ])
refusals <- list(
  "an NA BIC" = list(quote(bic_evidence(c(a = 1, b = NA))), "BIC of \"b\" is NA"),
  "a NaN BIC" = list(quote(bic_evidence(c(a = 1, b = NaN))), "BIC of \"b\" is NaN"),
  "an infinite BIC" = list(quote(bic_evidence(c(a = Inf, b = 1))), "BIC of \"a\" is Inf"),
  "an NA in a data frame" =
    list(quote(bic_evidence(data.frame(model = c("a", "b"), BIC = c(1, NA)))), "line 3"),
  "a prior of 0" = list(quote(bic_evidence(c(a = 1, b = 2), prior = c(a = 0))),
                        "prior of \"a\" is 0: give a positive number"),
  "a negative weight" = list(quote(bic_evidence(c(a = 1, b = 2), prior = c(1, -1))),
                             "prior of number 2 is -1"),
  "a prior for no model" = list(quote(bic_evidence(c(a = 1, b = 2), prior = c(z = 0.1))),
                                "\"z\", but no model has that name"),
  "a name given twice" = list(quote(bic_evidence(c(a = 1, a = 2))),
                              "\"a\" is given to more than one model"),
  "a name given twice in a table" =
    list(quote(bic_evidence(data.frame(model = c("a", "a"), BIC = c(1, 2)))),
         "\"a\" is given to more than one model"),
  "one model" = list(quote(bic_evidence(c(a = 1))), "at least 2 models, and there is 1"),
  "an unknown scale" = list(quote(bic_evidence(c(a = 1, b = 2), scale = "kass")),
                            "scale = \"kass\" is not known: give one of"),
  "a level of 1" = list(quote(bic_evidence(c(a = 1, b = 2), level = 1)), "level = 1"),
  "BICs without names" = list(quote(bic_evidence(c(1, 2))), "the BICs have no names"),
  "no such file" = list(quote(bic_evidence("no-such-file.txt")), "no file \"no-such-file.txt\""),
  "mclust's names, convention unstated" =
    list(quote(bic_evidence(data.frame(model = c("EII", "VVV"), BIC = c(-170, -160)))),
         "convention")
)
for (what in names(refusals)) {
  test_that(paste(what, "is refused"), {
    expect_error(eval(refusals[[what]][[1]]), refusals[[what]][[2]], fixed = TRUE)
  })
}

test_that("models fitted to different n are named in a warning", {
  expect_warning(bic_evidence(m1, m_fewer), "n = 32 for \"m1\"; n = 20 for \"m_fewer\"",
                 fixed = TRUE)
})
