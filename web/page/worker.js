// The analysis module runs in this worker, beside the page, so that no run holds up the page.
// Emscripten's loader (SelvaneModule) and the module's bytes, gzipped in base64 (kModuleBase64),
// stand before this script.
//
// Messages, each with a `kind`:
//   page to worker, taken one at a time, each answered by a done message:
//     run {id, count, file, folder, date, time, results}: a run of "Load Data File", answered
//       with its steps;
//     table {id, sources, folder, count, rows, bicColumn, nameColumn, convention}: the page's
//       files or pasted text, sources {name, mplus} in the order of the request's files, read
//       as one table (a dropped folder's outputs in natural order), answered with {view} or
//       {problems}; folder is {name, error} for a dropped folder that gave none; count is the
//       count field's text when the report has just been made of the same file; the last three
//       are the reading's choosers (Binding.cpp);
//     scale {id, key, rows}, level {id, level, rows}, prior {id, model, text, rows},
//       equal-priors {id, rows}: a change of the table, answered with {view} or {error};
//     rows {id, from, count}: more rows of a long table, answered with {rows, priors};
//     export {id, keys}: the table in each format named, answered with its texts by key.
//   A view holds the table's first `rows` rows; its fields are described in Binding.cpp.
//   page to worker, at any time: slice {bytes} or slice {error}, the answer to a read.
//   worker to page: ready {choices}, where choices is the JSON text of what the evidence
//     table's choosers offer (Binding.cpp's EvidenceChoices); failed {error}, when the module
//     could not start or the worker met an error outside a request; read {id, source, offset,
//     length}, a slice of request id's file number `source` (from 0) that the module waits
//     for; done {id, result} or done {id, error}, where the result of a request about the
//     evidence table is {json}, the answer as JSON text.
// Every error in here goes back as a message, so that the page never waits for an answer that
// cannot come.
'use strict';

let selvane = null;
// The request under way, and the answer to the read it waits for.
let current = null;
let sliceArrived = null;
// Requests wait here for the one before them: the module takes one at a time.
let queue = Promise.resolve();

// An exception of the module's C++ reaches here as a number, with no message of its own.
function Describe(error) {
  return (error && error.message) || String(error);
}

// The module's ReadPageSlice: asks the page for a slice of one of the request's files and waits
// for it. Null when the page could not read it.
function ReadSlice(source, offset, length) {
  return new Promise((resolve) => {
    sliceArrived = resolve;
    postMessage({kind: 'read', id: current.id, source, offset, length});
  });
}

function TableAnswer(request) {
  switch (request.kind) {
    case 'table':
      return selvane.readTable({
        sources: request.sources, folder: request.folder, count: request.count, rows: request.rows,
        bicColumn: request.bicColumn, nameColumn: request.nameColumn,
        convention: request.convention,
      });
    case 'scale':
      return selvane.setScale(request.key, request.rows);
    case 'level':
      return selvane.setLevel(request.level, request.rows);
    case 'prior':
      return selvane.setPrior(request.model, request.text, request.rows);
    case 'equal-priors':
      return selvane.makePriorsEqual(request.rows);
    case 'rows':
      return selvane.moreRows(request.from, request.count);
    case 'export':
      return selvane.exportTable(request.keys);
  }
  throw new Error('no such request: ' + request.kind);
}

// The module's answer to `request`. One that reads a file answers with a promise, once its last
// slice has come.
async function Operate(request) {
  if (request.kind === 'run') {
    return selvane.runAnalysis({
      count: request.count,
      file: request.file,
      folder: request.folder,
      date: request.date,
      time: request.time,
      results: request.results,
    });
  }
  // The answers about the evidence table come as JSON text, which goes to the page as it is:
  // one string crosses between threads faster than the objects it describes.
  return {json: await TableAnswer(request)};
}

async function Answer(request) {
  current = request;
  try {
    postMessage({kind: 'done', id: request.id, result: await Operate(request)});
  } catch (error) {
    postMessage({kind: 'done', id: request.id, error: Describe(error)});
  } finally {
    current = null;
  }
}

onmessage = (event) => {
  const message = event.data;
  if (message.kind === 'slice') {
    const arrived = sliceArrived;
    sliceArrived = null;
    if (arrived) {
      arrived(message.bytes ? new Uint8Array(message.bytes) : null);
    }
  } else {
    queue = queue.then(() => Answer(message));
  }
};

// An error that escaped everything else: the page hears of it rather than waiting.
addEventListener('error', (event) => {
  event.preventDefault();
  postMessage({kind: 'failed', error: event.message || 'an error in the worker'});
});
addEventListener('unhandledrejection', (event) => {
  event.preventDefault();
  postMessage({kind: 'failed', error: Describe(event.reason)});
});

// The module's bytes, which the page holds gzipped in base64.
async function ModuleBytes() {
  const text = atob(kModuleBase64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    bytes[i] = text.charCodeAt(i);
  }
  // Written to the stream and read from it here: WebKit reads no Blob in a worker of a page
  // opened from the disk.
  const inflating = new DecompressionStream('gzip');
  const writer = inflating.writable.getWriter();
  writer.write(bytes).catch(() => {});
  writer.close().catch(() => {});
  const parts = [];
  let size = 0;
  const reader = inflating.readable.getReader();
  for (let part = await reader.read(); !part.done; part = await reader.read()) {
    parts.push(part.value);
    size += part.value.length;
  }
  const module = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    module.set(part, at);
    at += part.length;
  }
  return module;
}

ModuleBytes().then((wasmBinary) => SelvaneModule({wasmBinary, readSlice: ReadSlice})).then(
    (module) => {
      selvane = module;
      postMessage({kind: 'ready', choices: selvane.evidenceChoices()});
    },
    (error) => postMessage({kind: 'failed', error: Describe(error)}));
