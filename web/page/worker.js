// The analysis module runs in this worker, beside the page, so that it can read the chosen file
// as the desktop reads one from disk: a slice at a time, waiting on nothing but the file itself,
// never the whole file at once. Emscripten's loader (SelvaneModule) and the module's bytes in
// base64 (kModuleBase64) stand before this script.
'use strict';

// The folder where each run finds its file; the run's file names are relative to it, so that
// the report and the messages name the file as the browser does, without a folder.
const kChosen = '/chosen';
const kEio = 29; // emscripten's EIO

let selvane = null;

// A file that went away after it was chosen cannot be read: the library says so in its own
// words when the read fails as a disk read fails, with an input error rather than an exception.
function ReadFailsAsInputError(FS) {
  const operations = FS.filesystems.WORKERFS.stream_ops;
  const read = operations.read;
  operations.read = (...args) => {
    try {
      return read(...args);
    } catch (error) {
      throw new FS.ErrnoError(kEio);
    }
  };
}

// One run: the file (a File) or the name of a dropped folder is put in the chosen folder first.
function Run(request) {
  const FS = selvane.FS;
  FS.mkdir(kChosen);
  let mounted = false;
  let folder = null;
  try {
    let name = null;
    if (request.file) {
      FS.mount(FS.filesystems.WORKERFS, {files: [request.file]}, kChosen);
      mounted = true;
      name = request.file.name;
    } else if (request.folder) {
      folder = kChosen + '/' + request.folder;
      FS.mkdir(folder);
      name = request.folder;
    }
    FS.chdir(kChosen);
    return selvane.run(request.count, name, request.date, request.time, request.results);
  } finally {
    FS.chdir('/');
    if (mounted) {
      FS.unmount(kChosen);
    }
    if (folder) {
      FS.rmdir(folder);
    }
    FS.rmdir(kChosen);
  }
}

function ModuleBytes() {
  const text = atob(kModuleBase64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    bytes[i] = text.charCodeAt(i);
  }
  return bytes;
}

SelvaneModule({wasmBinary: ModuleBytes()}).then((module) => {
  selvane = module;
  ReadFailsAsInputError(selvane.FS);
  postMessage({ready: true});
});

// The page asks for runs only once the module is ready.
onmessage = (event) => {
  postMessage({id: event.data.id, steps: Run(event.data)});
};
