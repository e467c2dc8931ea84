# The R package's speed: 100,000 BICs to a data frame (goal: under 100 ms) and the call
# overhead for 10 models (goal: under 1 ms), each the median of repeated runs.
#   Rscript --vanilla r/bench/speed.R    with selvane installed (docs/r.md)
library(selvane)

median_ms <- function(times, run) {
  elapsed <- vapply(seq_len(times), function(i) system.time(run())[["elapsed"]], numeric(1))
  1000 * stats::median(elapsed)
}

set.seed(1)
many <- stats::setNames(1000 + stats::rnorm(1e5, sd = 50), sprintf("model %06d", seq_len(1e5)))
cat(sprintf("100,000 BICs to a data frame: %.1f ms (median of 20)\n",
            median_ms(20, function() bic_evidence(many))))

ten <- stats::setNames(1000 + stats::rnorm(10, sd = 5), paste0("m", 1:10))
calls <- 2000
per_call <- median_ms(5, function() for (i in seq_len(calls)) bic_evidence(ten)) / calls
cat(sprintf("10 models: %.3f ms a call (median of 5 runs of %d calls)\n", per_call, calls))
