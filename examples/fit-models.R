# Fits three linear models of a car's fuel consumption (miles per gallon) to R's built-in
# mtcars data and writes, one line per model, its name, a tab and its BIC: a data file for
# Selvane. examples/models.txt is what it writes.
#   Rscript examples/fit-models.R > models.txt
fits <- list(
  WGT = lm(mpg ~ wt, data = mtcars),               # weight
  WHP = lm(mpg ~ wt + hp, data = mtcars),          # weight and horsepower
  WQA = lm(mpg ~ wt + qsec + am, data = mtcars)    # weight, quarter-mile time, gearbox
)
cat(sprintf("%s\t%.2f\n", names(fits), sapply(fits, BIC)), sep = "")
