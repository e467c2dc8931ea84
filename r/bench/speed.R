# The R package's speed: 100,000 BICs to a data frame (goal: under 100 ms) and the call
# overhead for 10 models (goal: under 1 ms), each the median of repeated runs, in time elapsed
# and in processor time (user and system), which other loads on the machine change less.
#   Rscript --vanilla r/bench/speed.R    with selvane installed (docs/r.md)
library(selvane)

median_ms <- function(times, run) {
  spent <- vapply(seq_len(times), function(i) {
    t <- system.time(run())
    c(t[["elapsed"]], t[["user.self"]] + t[["sys.self"]])
  }, numeric(2))
  1000 * apply(spent, 1L, stats::median)
}

set.seed(1)
many <- stats::setNames(1000 + stats::rnorm(1e5, sd = 50), sprintf("model %06d", seq_len(1e5)))
spent <- median_ms(20, function() bic_evidence(many))
cat(sprintf("100,000 BICs to a data frame: %.1f ms elapsed, %.1f ms processor (median of 20)\n",
            spent[1L], spent[2L]))

ten <- stats::setNames(1000 + stats::rnorm(10, sd = 5), paste0("m", 1:10))
calls <- 2000
per_call <- median_ms(5, function() for (i in seq_len(calls)) bic_evidence(ten)) / calls
cat(sprintf("10 models: %.3f ms elapsed, %.3f ms processor a call (median of 5 runs of %d calls)\n",
            per_call[1L], per_call[2L], calls))
