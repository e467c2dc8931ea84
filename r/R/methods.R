# The evidence table as R shows it: a data frame of the library's columns, printed, formatted
# and charted by the library from the inputs kept beside it.

new_evidence <- function(computed, input, settings) {
  frame <- computed$columns
  attr(frame, "row.names") <- .set_row_names(length(frame$name))
  class(frame) <- c("selvane_evidence", "data.frame")
  attr(frame, "scale") <- computed$scale
  attr(frame, "level") <- computed$level
  attr(frame, "notes") <- computed$notes
  # What the library's texts are made from again: the models as given and the settings.
  attr(frame, "selvane_call") <- list(input = input, settings = settings)
  frame
}

# The library's text of `x` in the form `what`; a table changed since it was made (rows taken
# out, values replaced) is no longer the library's, and is refused.
evidence_text <- function(x, what) {
  call <- attr(x, "selvane_call")
  if (is.null(call)) {
    stop("this table has lost what it was computed from: make it again with bic_evidence().",
         call. = FALSE)
  }
  computed <- evidence_call(call$input, call$settings, what)
  stop_on_problem(computed)
  computed$text
}

print.selvane_evidence <- function(x, ...) {
  cat(evidence_text(x, "table"))
  invisible(x)
}

format.selvane_evidence <- function(x, format = c("text", "markdown", "latex", "html", "svg"),
                                    ...) {
  if (!is.character(format) || length(format) < 1L || anyNA(format) ||
      !(format[1L] %in% c("text", "markdown", "latex", "html", "svg"))) {
    stop("format = ", quoted(paste(format, collapse = " ")), " is not known: give one of ",
         "\"text\", \"markdown\", \"latex\", \"html\" or \"svg\".", call. = FALSE)
  }
  format <- format[1L]
  evidence_text(x, if (format == "text") "table" else format)
}

methods_text <- function(x, ...) UseMethod("methods_text")

methods_text.selvane_evidence <- function(x, ...) evidence_text(x, "methods")

write_svg <- function(x, file) {
  if (!inherits(x, "selvane_evidence")) {
    stop("write_svg() takes a table from bic_evidence().", call. = FALSE)
  }
  writeLines(evidence_text(x, "svg"), file, sep = "", useBytes = TRUE)
  invisible(file)
}

# The posterior probabilities as bars, best model first, as the library's chart draws them.
plot.selvane_evidence <- function(x, ...) {
  by_rank <- order(x$rank)
  graphics::barplot(rev(x$posterior[by_rank]), names.arg = rev(x$name[by_rank]), horiz = TRUE,
                    las = 1, xlim = c(0, 1), xlab = "Posterior probability", ...)
  invisible(x)
}

# Rows taken out or values replaced: the result is a plain data frame, since the library's
# table, its notes and texts describe the whole.
`[.selvane_evidence` <- function(x, ...) plain_frame(NextMethod())
`[<-.selvane_evidence` <- function(x, ..., value) plain_frame(NextMethod())
`[[<-.selvane_evidence` <- function(x, ..., value) plain_frame(NextMethod())
`$<-.selvane_evidence` <- function(x, name, value) plain_frame(NextMethod())

plain_frame <- function(x) {
  if (!is.data.frame(x)) return(x)
  attr(x, "selvane_call") <- NULL
  attr(x, "scale") <- NULL
  attr(x, "level") <- NULL
  attr(x, "notes") <- NULL
  class(x) <- setdiff(class(x), "selvane_evidence")
  x
}
