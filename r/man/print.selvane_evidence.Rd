\name{print.selvane_evidence}
\alias{print.selvane_evidence}
\alias{format.selvane_evidence}
\alias{methods_text}
\alias{methods_text.selvane_evidence}
\alias{plot.selvane_evidence}
\alias{write_svg}
\title{The evidence table as text, its methods paragraph and its chart}
\description{
The library's table for people, as \code{selvane-report} prints it: sorted, aligned, rounded to
what the decision needs, with its footnotes and the reader's notes; in Markdown, LaTeX or HTML;
the methods paragraph for a paper with its references; and the bar chart of the posterior
probabilities.
}
\usage{
\method{print}{selvane_evidence}(x, ...)
\method{format}{selvane_evidence}(x, format = c("text", "markdown", "latex", "html", "svg"), ...)
methods_text(x, ...)
\method{plot}{selvane_evidence}(x, ...)
write_svg(x, file)
}
\arguments{
  \item{x}{a table from \code{\link{bic_evidence}}.}
  \item{format}{the form of the text.}
  \item{file}{a path or a connection for the SVG chart.}
  \item{...}{for \code{plot}, passed to \code{graphics::barplot}; otherwise unused.}
}
\value{
\code{print} and \code{plot} return \code{x} invisibly; \code{format} and \code{methods_text}
a string; \code{write_svg} the file.
}
\examples{
evidence <- bic_evidence(c(WGT = 170.43, WHP = 162.52, WQA = 161.45))
cat(format(evidence, "markdown"))
cat(methods_text(evidence))
write_svg(evidence, chart <- tempfile(fileext = ".svg"))
plot(evidence)
}
