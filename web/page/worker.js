// The analysis module runs in this worker, beside the page, so that no run holds up the page.
// Emscripten's loader (SelvaneModule) and the module's bytes in base64 (kModuleBase64) stand
// before this script.
//
// Messages, each with a `kind`:
//   page to worker: run {id, count, file, folder, date, time, results}, taken one at a time;
//                   slice {bytes} or slice {error}, the answer to a read.
//   worker to page: ready; failed {error}, when the module could not start or the worker met
//                   an error outside a run; read {id, offset, length}, a slice of run id's file
//                   that the module waits for; done {id, steps} or done {id, error}.
// Every error in here goes back as a message, so that the page never waits for an answer that
// cannot come.
'use strict';

// The folder where a dropped folder's name is made, empty, for the module to refuse it.
const kChosen = '/chosen';

let selvane = null;
// The run under way, and the answer to the read it waits for.
let current = null;
let sliceArrived = null;
// Runs wait here for the one before them: the module runs one at a time.
let queue = Promise.resolve();

// An exception of the module's C++ reaches here as a number, with no message of its own.
function Describe(error) {
  return (error && error.message) || String(error);
}

// The module's ReadPageSlice: asks the page for a slice of the run's file and waits for it.
// Null when the page could not read it.
function ReadSlice(offset, length) {
  return new Promise((resolve) => {
    sliceArrived = resolve;
    postMessage({kind: 'read', id: current.id, offset, length});
  });
}

async function Run(request) {
  const FS = selvane.FS;
  const folder = request.folder ? kChosen + '/' + request.file : null;
  try {
    if (folder) {
      FS.mkdir(kChosen);
      FS.mkdir(folder);
      FS.chdir(kChosen);
    }
    // A run that reads a file answers with a promise, once its last slice has come.
    return await selvane.runAnalysis({
      count: request.count,
      file: request.file,
      folder: request.folder,
      date: request.date,
      time: request.time,
      results: request.results,
    });
  } finally {
    if (folder) {
      FS.chdir('/');
      for (const made of [folder, kChosen]) {
        if (FS.analyzePath(made).exists) {
          FS.rmdir(made);
        }
      }
    }
  }
}

async function Answer(request) {
  current = request;
  try {
    postMessage({kind: 'done', id: request.id, steps: await Run(request)});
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
  } else if (message.kind === 'run') {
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

function ModuleBytes() {
  const text = atob(kModuleBase64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    bytes[i] = text.charCodeAt(i);
  }
  return bytes;
}

SelvaneModule({wasmBinary: ModuleBytes(), readSlice: ReadSlice}).then(
    (module) => {
      selvane = module;
      postMessage({kind: 'ready'});
    },
    (error) => postMessage({kind: 'failed', error: Describe(error)}));
