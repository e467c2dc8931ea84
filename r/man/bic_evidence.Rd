\name{bic_evidence}
\alias{bic_evidence}
\title{The evidence for models by their BICs}
\description{
The evidence table of models fitted to the same data: for each model its rank, BIC, Delta BIC,
prior and posterior probability, cumulative posterior, the Bayes factor of the model with the
smallest BIC against it, the evidence label on a published scale and whether it is in the
confidence set. The table is the one \code{selvane-report --format csv} writes, computed in log
space by the same library.
}
\usage{
bic_evidence(x, ..., names = NULL, prior = NULL, parameters = NULL,
             scale = "raftery", level = 0.95, sort = TRUE,
             convention = "lower-is-better", bic_column = NULL,
             name_column = NULL)
}
\arguments{
  \item{x}{the models: a named numeric vector of BICs; a data frame; the path of a table or its
    text (several strings are its lines, as \code{capture.output()} gives them); or a fitted
    model that \code{stats::BIC} and \code{logLik} accept, with more in \code{...}, or a list of
    them.}
  \item{...}{more fitted models. Each is named as its argument is written, or by its argument's
    name: \code{bic_evidence(full = m1, m2)}.}
  \item{names}{the models' names, one per model, for BICs or fitted models.}
  \item{prior}{prior probabilities: named for some models (\code{c(m1 = 0.5)}), the others
    sharing what is left equally, or unnamed, one weight per model in the order of the data,
    normalised over the set. Each must be positive.}
  \item{parameters}{the number of parameters of each model, in the order of the data. Fitted
    models give theirs (\code{logLik}'s \code{df}).}
  \item{scale}{the scale of the evidence labels: \code{"raftery"}, \code{"kass-raftery"},
    \code{"jeffreys"} or \code{"lee-wagenmakers"}.}
  \item{level}{the level of the confidence set, between 0 and 1.}
  \item{sort}{\code{TRUE} for the models by rank, \code{FALSE} for the order of the data.}
  \item{convention}{how the BICs were written: \code{"lower-is-better"} (\eqn{-2 \log L + k \ln
    n}) or \code{"higher-is-better"}, as mclust writes them, negated on reading. Left unstated,
    a table that looks like mclust's is refused.}
  \item{bic_column, name_column}{the header of the column that holds the BICs or the names,
    where a table leaves the choice open.}
}
\details{
A data frame, a path and a text are read by the careful reader of \code{selvane-report}: it
finds the BIC and name columns by their headers, the number of parameters (\code{df},
\code{k}), priors, \code{n} and the log-likelihood, and says what it found in the notes. A data
frame is read as the table that \code{write.table} would write of it, its doubles exactly, so
that a note's line 1 is its header and line 2 its first row.

Fitted models give their BIC by \code{stats::BIC}, their number of parameters by \code{logLik}'s
\code{df} attribute, their log-likelihood, and their number of observations by
\code{stats::nobs}. Models fitted to different numbers of observations give a warning that
names them.
}
\value{
A data frame of class \code{selvane_evidence} with the columns \code{rank}, \code{name},
\code{bic}, \code{delta_bic}, \code{posterior}, \code{bayes_factor}, \code{log10_bayes_factor},
\code{cumulative_posterior}, \code{evidence}, \code{parameters}, \code{prior},
\code{log10_posterior}, \code{in_confidence_set}, \code{tied}, \code{n},
\code{log_likelihood}, \code{sabic} and \code{caic} (\code{NA} where the data gives none), and
the attributes \code{scale}, \code{level} and \code{notes}. A posterior too small or a Bayes
factor too large for a double is 0 or \code{Inf}; their base-10 logarithms stay exact. Taking
rows out or replacing values gives a plain data frame.
}
\section{Errors}{
A BIC that is \code{NA}, \code{NaN} or infinite, a prior that is not positive, a name given
twice, fewer than 2 models, an unknown scale and a table that cannot be read stop with a message
that names the value and says what to do.
}
\seealso{\code{\link{print.selvane_evidence}} for the printed table, its formats, the methods
paragraph and the chart.}
\examples{
bic_evidence(c(WGT = 170.43, WHP = 162.52, WQA = 161.45))

m1 <- lm(mpg ~ wt, mtcars)
m2 <- lm(mpg ~ wt + hp, mtcars)
m3 <- lm(mpg ~ wt + qsec + am, mtcars)
evidence <- bic_evidence(m1, m2, m3, prior = c(m1 = 0.5))
evidence$posterior

bic_evidence(data.frame(model = c("a", "b"), BIC = c(100.2, 103.9)), scale = "jeffreys")
}
