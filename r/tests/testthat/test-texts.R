# The texts are the library's, from the table as it was made.
evidence <- bic_evidence(c(WGT = 170.43, WHP = 162.52, WQA = 161.45))
forms <- list(
  text = "Rank  Model",
  markdown = "| Rank | Model |",
  latex = "\\toprule",
  html = "<table",
  svg = "<svg"
)
for (form in names(forms)) {
  test_that(paste("format() gives the library's", form), {
    expect_true(grepl(forms[[form]], format(evidence, form), fixed = TRUE))
  })
}

test_that("print() shows the text table with its notes", {
  printed <- capture.output(print(bic_evidence("WGT\t170.43\nWQA\t161.45\n")))
  expect_identical(paste0(c(printed, ""), collapse = "\n"),
                   format(bic_evidence("WGT\t170.43\nWQA\t161.45\n"), "text"))
  expect_true(any(grepl("line 1: no header", printed, fixed = TRUE)))
})

test_that("methods_text() gives the paragraph with its references", {
  expect_match(methods_text(evidence), "Schwarz, 1978", fixed = TRUE)
})

test_that("write_svg() writes the chart", {
  file <- tempfile(fileext = ".svg")
  write_svg(evidence, file)
  expect_match(readLines(file, n = 1L), "<svg", fixed = TRUE)
})

test_that("a table with rows taken out is a plain data frame", {
  expect_false(inherits(evidence[1:2, ], "selvane_evidence"))
  expect_s3_class(evidence[1:2, ], "data.frame")
})

test_that("an unknown format is refused", {
  expect_error(format(evidence, "pdf"), "format = \"pdf\" is not known", fixed = TRUE)
})
