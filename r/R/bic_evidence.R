# bic_evidence(): the models of any input, in the shapes R users have them, handed to the
# analysis library with the settings; the library's columns come back as a data frame.

bic_evidence <- function(x, ..., names = NULL, prior = NULL, parameters = NULL,
                         scale = "raftery", level = 0.95, sort = TRUE,
                         convention = "lower-is-better", bic_column = NULL,
                         name_column = NULL) {
  # Left unstated, data that looks like mclust's is refused rather than guessed; every other
  # table is read lower-is-better, the default.
  stated <- !missing(convention)
  check_choice(scale, "scale", evidence_scales())
  check_choice(convention, "convention", c("lower-is-better", "higher-is-better"))
  check_level(level)
  check_flag(sort, "sort")
  check_header(bic_column, "bic_column")
  check_header(name_column, "name_column")
  check_names(names)
  models <- if (missing(x)) list(...) else list(x, ...)
  labels <- argument_labels(if (missing(x)) substitute(list(...)) else substitute(list(x, ...)),
                            models)
  if (length(models) == 0L) {
    stop("give bic_evidence() models: BICs, a data frame, a file or text, or fitted models.",
         call. = FALSE)
  }
  if (length(models) == 1L && is.list(models[[1L]]) && !is.data.frame(models[[1L]]) &&
      !is_fit(models[[1L]])) {
    labels <- base::names(models[[1L]])
    models <- unname(models[[1L]])
  }
  first <- models[[1L]]
  input <- if (all(vapply(models, is_fit, logical(1)))) {
    fits_input(models, if (is.null(names)) labels else names)
  } else if (length(models) > 1L) {
    stop("bic_evidence() takes several models only as fitted models; give BICs as one ",
         "vector, such as c(m1 = 170.4, m2 = 162.5).", call. = FALSE)
  } else if (is.data.frame(first)) {
    text_input(data_frame_text(first), bic_column, name_column, convention, stated)
  } else if (is.character(first)) {
    text_input(character_text(first), bic_column, name_column, convention, stated)
  } else if (is.numeric(first)) {
    bics_input(first, names, convention)
  } else {
    stop("bic_evidence() cannot read a ", class(first)[1L], ": give BICs, a data frame, ",
         "a file or text, or fitted models that stats::BIC and logLik accept.", call. = FALSE)
  }
  if (input$kind == "text" && !is.null(names)) {
    stop("names = names the models of BICs or fits; a table names its own models ",
         "(name_column = picks the column).", call. = FALSE)
  }
  settings <- c(list(scale = scale, level = level, sort = sort,
                     parameters = parameters_setting(parameters, input$parameters)),
                prior_setting(prior))
  computed <- evidence_call(input, settings, "columns")
  stop_on_problem(computed)
  # BICs and fits were checked for repeated names before; a table is checked as read.
  repeated <- if (input$kind == "text") computed$columns$name[duplicated(computed$columns$name)]
  if (length(repeated) > 0L) {
    stop("the name ", quoted(repeated[1L]), " is given to more than one model: give every ",
         "model its own name.", call. = FALSE)
  }
  for (note in computed$warnings) warning(note, call. = FALSE)
  new_evidence(computed, input, settings)
}

# The names of the arguments as written: bic_evidence(m1, m2) names its models "m1" and "m2",
# and bic_evidence(full = m1, m2) "full" and "m2".
argument_labels <- function(call, models) {
  expressions <- as.list(call)[-1L]
  labels <- vapply(expressions, function(e) paste(deparse(e, nlines = 1L), collapse = ""),
                   character(1))
  given <- base::names(expressions)
  if (!is.null(given)) labels[nzchar(given)] <- given[nzchar(given)]
  labels[seq_along(models)]
}

# A fitted model: an object whose class has a logLik method, or an S4 fit such as stats4's mle.
is_fit <- function(x) {
  is.object(x) && !is.data.frame(x) &&
    (isS4(x) || any(vapply(class(x), function(k) {
      !is.null(utils::getS3method("logLik", k, optional = TRUE))
    }, logical(1))))
}

# One name per model, each given.
check_labels <- function(labels, count, what) {
  if (length(labels) != count) {
    stop("names = gives ", length(labels), " names for ", count, " ", what, "s: give one ",
         "name per ", what, ".", call. = FALSE)
  }
  if (anyNA(labels) || !all(nzchar(labels))) {
    stop(what, " ", which(is.na(labels) | !nzchar(labels))[1L], " has no name: name it, ",
         "as in bic_evidence(c(m1 = 170.4, m2 = 162.5)) or bic_evidence(full = m1, m2), or ",
         "give names =.", call. = FALSE)
  }
}

fits_input <- function(fits, labels) {
  check_labels(labels, length(fits), "model")
  log_liks <- lapply(fits, stats::logLik)
  bics <- vapply(fits, function(m) as.numeric(stats::BIC(m)), numeric(1))
  n <- vapply(fits, function(m) {
    tryCatch(as.numeric(stats::nobs(m)), error = function(e) NA_real_)
  }, numeric(1))
  input <- list(kind = "bics", names = as.character(labels), bics = unname(bics),
                n = unname(n), log_likelihood = vapply(log_liks, as.numeric, numeric(1)),
                parameters = vapply(log_liks, function(l) as.numeric(attr(l, "df")),
                                    numeric(1)))
  check_bics(input$bics, input$names)
  input
}

bics_input <- function(bics, names, convention) {
  model_names <- if (is.null(names)) base::names(bics) else names
  if (is.null(model_names)) {
    stop("the BICs have no names: name them, as in c(m1 = 170.4, m2 = 162.5), or give ",
         "names =.", call. = FALSE)
  }
  check_labels(model_names, length(bics), "BIC")
  input <- list(kind = "bics", names = as.character(model_names),
                bics = unname(as.double(bics)), n = NULL, log_likelihood = NULL,
                parameters = NULL)
  check_bics(input$bics, input$names)
  if (identical(convention, "higher-is-better")) {
    # The careful reader negates them and says so in its note, as for any table.
    table <- data.frame(model = input$names, BIC = input$bics)
    return(text_input(data_frame_text(table, row_names = FALSE), NULL, NULL, convention,
                      TRUE))
  }
  input
}

text_input <- function(bytes, bic_column, name_column, convention, stated) {
  list(kind = "text", text = bytes, bic_column = bic_column, name_column = name_column,
       convention = if (stated) convention else "unstated", parameters = NULL)
}

# A path that exists is read as its bytes; other text is the table itself. Several strings
# are the lines of one table, as capture.output() gives a printed one.
character_text <- function(x) {
  if (length(x) == 0L || anyNA(x)) {
    stop("the text of the table is empty or NA: give a path or the table's lines.",
         call. = FALSE)
  }
  if (length(x) == 1L && !grepl("[\r\n]", x)) {
    if (!file.exists(x) || dir.exists(x)) {
      stop("there is no file ", quoted(x), ": give the path of a table, or its text with ",
           "its line ends.", call. = FALSE)
    }
    return(readBin(x, "raw", file.size(x)))
  }
  charToRaw(enc2utf8(paste(x, collapse = "\n")))
}

# A data frame written as a tab-separated table for the careful reader, with every double
# at 17 significant digits so that it is read back exactly; names from real row names where
# it has them, as write.table writes them.
data_frame_text <- function(df, row_names = .row_names_info(df) > 0L) {
  if (nrow(df) == 0L) stop("the data frame has no rows: give one row per model.", call. = FALSE)
  cells <- lapply(df, function(column) {
    if (is.double(column)) {
      ifelse(is.na(column) & !is.nan(column), "NA", sprintf("%.17g", column))
    } else {
      value <- as.character(column)
      value[is.na(value)] <- "NA"
      gsub("[\t\r\n]", " ", value)
    }
  })
  header <- gsub("[\t\r\n]", " ", base::names(df))
  rows <- do.call(paste, c(cells, sep = "\t"))
  if (row_names) {
    header <- c("", header)
    rows <- paste(gsub("[\t\r\n]", " ", row.names(df)), rows, sep = "\t")
  }
  charToRaw(enc2utf8(paste(c(paste(header, collapse = "\t"), rows, ""), collapse = "\n")))
}

parameters_setting <- function(parameters, from_fits) {
  if (is.null(parameters)) return(from_fits)
  if (!is.numeric(parameters) || anyNA(parameters) || any(!is.finite(parameters)) ||
      any(parameters < 0)) {
    stop("parameters = must be counts of parameters, one per model in the order of the ",
         "data, each a number 0 or more.", call. = FALSE)
  }
  as.double(parameters)
}

# Priors named for models are handed on by name (the library matches them and shares what is
# left among the others); unnamed, they are weights in the order of the data.
prior_setting <- function(prior) {
  none <- list(prior_weights = NULL, prior_names = NULL, prior_values = NULL)
  if (is.null(prior)) return(none)
  if (!is.numeric(prior)) {
    stop("prior = must be numbers: weights, one per model, or probabilities named for ",
         "models, such as c(m1 = 0.5).", call. = FALSE)
  }
  labels <- base::names(prior)
  bad <- which(is.na(prior) | !is.finite(prior) | prior <= 0)
  if (length(bad) > 0L) {
    which_one <- if (is.null(labels)) paste("number", bad[1L]) else quoted(labels[bad[1L]])
    stop("the prior of ", which_one, " is ", format(prior[[bad[1L]]]), ": give a positive ",
         "number.", call. = FALSE)
  }
  if (is.null(labels)) {
    none$prior_weights <- as.double(prior)
  } else {
    none$prior_names <- labels
    none$prior_values <- unname(as.double(prior))
  }
  none
}

check_bics <- function(bics, names) {
  bad <- which(!is.finite(bics))
  if (length(bad) > 0L) {
    stop("the BIC of ", quoted(names[bad[1L]]), " is ", format(bics[bad[1L]]), ": give a ",
         "finite number, or leave the model out.", call. = FALSE)
  }
  if (length(bics) < 2L) {
    stop("a comparison needs at least 2 models, and there ", if (length(bics) == 1L) "is 1" else
      "are none", ": give more.", call. = FALSE)
  }
  repeated <- names[duplicated(names)]
  if (length(repeated) > 0L) {
    stop("the name ", quoted(repeated[1L]), " is given to more than one model: give every ",
         "model its own name.", call. = FALSE)
  }
}

check_choice <- function(value, what, choices) {
  if (!is.character(value) || length(value) != 1L || is.na(value) || !(value %in% choices)) {
    stop(what, " = ", quoted(paste(format(value), collapse = " ")), " is not known: give one of ",
         paste(quoted(choices), collapse = ", "), ".", call. = FALSE)
  }
}

check_level <- function(level) {
  if (!is.numeric(level) || length(level) != 1L || is.na(level) || level <= 0 || level >= 1) {
    stop("level = ", paste(format(level), collapse = " "), " is no probability: give one ",
         "between 0 and 1, such as 0.95.", call. = FALSE)
  }
}

check_flag <- function(value, what) {
  if (!is.logical(value) || length(value) != 1L || is.na(value)) {
    stop(what, " = must be TRUE or FALSE.", call. = FALSE)
  }
}

check_header <- function(value, what) {
  if (!is.null(value) && (!is.character(value) || length(value) != 1L || is.na(value))) {
    stop(what, " = must be one column's header, as a string.", call. = FALSE)
  }
}

check_names <- function(names) {
  if (!is.null(names) && !is.character(names)) {
    stop("names = must be a character vector, one name per model.", call. = FALSE)
  }
}

stop_on_problem <- function(computed) {
  if (!is.null(computed$problem)) stop(computed$problem, call. = FALSE)
}

quoted <- function(x) paste0("\"", x, "\"")
