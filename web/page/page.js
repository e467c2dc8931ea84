// The page: the main window's job done the way a web page does it. Every check, message and
// report comes from the analysis module, which runs in a worker; this script only carries out
// the steps that a run hands back, in their order, as the desktop window carries out its host's.
'use strict';

const main = document.querySelector('main');
const countField = document.getElementById('count');
const loadButton = document.getElementById('load');
const fileInput = document.getElementById('file');
const results = document.getElementById('results');
const report = document.getElementById('report');
const messageDialog = document.getElementById('message');
const messageText = document.getElementById('message-text');
const helpDialog = document.getElementById('help');
const status = document.getElementById('status');

// The report area's text and the ranges of it shown in bold, in characters (code points).
let reportText = '';
let boldRanges = [];
// While a run or its messages are under way, nothing starts another, as on the desktop, where
// they are modal.
let busy = false;

// The analysis worker (worker.js, whose head describes the messages), made from the page's own
// script element. It starts here, at the end of the page, so that the page is on screen before
// the module, its largest part, is even read.
const workerSource = URL.createObjectURL(
    new Blob([document.getElementById('worker').textContent], {type: 'text/javascript'}));
let worker = null;
let workerReady = false;
// The runs asked of the worker and not yet answered, by id: their file and their promise's ends.
const runs = new Map();
let nextRun = 0;

function Describe(error) {
  return (error && error.message) || String(error);
}

function RunFailedText(detail) {
  return 'The analysis stopped with an error: ' + detail + '\nThe report is as it was.';
}

function Ready() {
  workerReady = true;
  loadButton.disabled = false;
  if (document.activeElement === document.body) {
    countField.focus();
  }
  document.documentElement.dataset.ready = 'true';
  performance.mark('selvane-ready');
}

// A slice of a run's file for the module, read here because a worker cannot read a File in
// every engine (WebKit refuses it on a file: page). A file that changed or went away since it
// was chosen cannot be read: the module then says so.
async function SendSlice(to, request) {
  try {
    const file = runs.get(request.id).file;
    const bytes = await file.slice(request.offset, request.offset + request.length).arrayBuffer();
    to.postMessage({kind: 'slice', bytes}, [bytes]);
  } catch (error) {
    to.postMessage({kind: 'slice', error: Describe(error)});
  }
}

// The worker failed outside a run's answer, or could not start at all: every run it owed fails,
// and a worker that had started is replaced, so that the page goes on working.
function WorkerFailed(failed, detail) {
  if (failed !== worker) {
    return;
  }
  failed.terminate();
  const owed = [...runs.values()];
  runs.clear();
  if (!workerReady) {
    worker = null;
    ShowMessage('The analysis could not be started in this browser: ' + detail);
    return;
  }
  workerReady = false;
  loadButton.disabled = true;
  delete document.documentElement.dataset.ready;
  StartWorker();
  for (const run of owed) {
    run.reject(new Error(detail));
  }
  if (owed.length === 0) {
    ShowMessage(RunFailedText(detail));
  }
}

function StartWorker() {
  const started = new Worker(workerSource);
  worker = started;
  started.onmessage = (event) => {
    const message = event.data;
    switch (message.kind) {
      case 'ready':
        Ready();
        break;
      case 'failed':
        WorkerFailed(started, message.error);
        break;
      case 'read':
        SendSlice(started, message);
        break;
      case 'done': {
        const run = runs.get(message.id);
        runs.delete(message.id);
        if (run && 'error' in message) {
          run.reject(new Error(message.error));
        } else if (run) {
          run.resolve(message.steps);
        }
        break;
      }
    }
  };
  // What the worker could not report itself, such as a script that does not even start.
  started.onerror = (event) => {
    event.preventDefault();
    WorkerFailed(started, event.message || 'the worker stopped');
  };
}

// One run in the worker: the count field's text, the file or the dropped folder's name (neither:
// only ask whether the chooser may open), the date and time in the browser's short forms, and the
// report so far. The file itself stays here; the worker asks for its slices.
function Run(chosen) {
  const now = new Date();
  const file = chosen.file || null;
  const request = {
    kind: 'run',
    id: nextRun++,
    count: countField.value,
    file: file ? file.name : chosen.folder || null,
    folder: Boolean(chosen.folder),
    date: new Intl.DateTimeFormat(undefined, {dateStyle: 'short'}).format(now),
    time: new Intl.DateTimeFormat(undefined, {timeStyle: 'short'}).format(now),
    results: reportText,
  };
  return new Promise((resolve, reject) => {
    runs.set(request.id, {file, resolve, reject});
    worker.postMessage(request);
  });
}

// Messages wait for each other: one open at a time, each until its OK.
let messageShown = Promise.resolve();
function ShowMessage(text) {
  messageShown = messageShown.then(() => new Promise((resolve) => {
    messageText.textContent = text;
    messageDialog.addEventListener('close', resolve, {once: true});
    messageDialog.showModal();
    document.getElementById('message-ok').focus();
  }));
  return messageShown;
}

function RenderReport() {
  // Bold ranges count characters, not the UTF-16 units of a JavaScript string.
  const characters = Array.from(reportText);
  const bold = new Array(characters.length + 1).fill(false);
  for (const [start, length] of boldRanges) {
    for (let i = start; i < Math.min(start + length, characters.length); ++i) {
      bold[i] = true;
    }
  }
  const pieces = [];
  let from = 0;
  for (let i = 1; i <= characters.length; ++i) {
    if (i === characters.length || bold[i] !== bold[from]) {
      const text = characters.slice(from, i).join('');
      if (bold[from]) {
        const element = document.createElement('b');
        element.textContent = text;
        pieces.push(element);
      } else {
        pieces.push(document.createTextNode(text));
      }
      from = i;
    }
  }
  report.replaceChildren(...pieces);
}

function SetReport(text) {
  reportText = text;
  if (text === '') {
    boldRanges = [];
  }
  status.textContent = '';
  RenderReport();
}

// Carries out a run's steps in order; a message waits for its OK before the next step.
async function CarryOut(steps) {
  for (const step of steps) {
    switch (step.kind) {
      case 'ShowMessage':
        await ShowMessage(step.text);
        break;
      case 'FocusCountField':
        countField.focus();
        break;
      case 'ChooseDataFile':
        fileInput.click();
        break;
      case 'ShowResults':
        results.hidden = false;
        break;
      case 'SetResultsText':
        reportText = step.text;
        break;
      case 'SetResultsBold':
        boldRanges.push([step.start, step.length]);
        break;
    }
  }
  RenderReport();
}

async function Analyse(chosen) {
  if (busy || loadButton.disabled) {
    return;
  }
  busy = true;
  main.setAttribute('aria-busy', 'true');
  // Marks for bench/web/measure: from the file's arrival to its report on screen.
  performance.mark('selvane-run-start');
  try {
    let steps = null;
    try {
      steps = await Run(chosen);
    } catch (error) {
      await ShowMessage(RunFailedText(Describe(error)));
      countField.focus();
    }
    if (steps) {
      await CarryOut(steps);
    }
  } finally {
    busy = false;
    main.removeAttribute('aria-busy');
    performance.measure('selvane-run', 'selvane-run-start');
  }
}

// "Load Data File": the module checks the count first and asks for the chooser only when the
// count holds, as the desktop shows its file dialog only then.
loadButton.addEventListener('click', () => Analyse({}));

fileInput.addEventListener('change', () => {
  const file = fileInput.files[0];
  fileInput.value = '';
  if (file) {
    Analyse({file});
  }
});

// A dropped file runs as a chosen one; a dropped folder runs too, and the module refuses it.
// Without this the browser would open the dropped file in place of the page.
window.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = busy ? 'none' : 'copy';
});
window.addEventListener('drop', (event) => {
  event.preventDefault();
  const item = [...event.dataTransfer.items].find((entry) => entry.kind === 'file');
  if (!item) {
    return;
  }
  const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
  if (entry && entry.isDirectory) {
    Analyse({folder: entry.name});
  } else {
    Analyse({file: item.getAsFile()});
  }
});

// The field takes what the desktop's takes: up to two digits, by every route, pasting included.
// A change of the number empties the report, as a key in the desktop's field does.
let countText = countField.value;
let countSelection = [0, 0];
countField.addEventListener('beforeinput', () => {
  countSelection = [countField.selectionStart, countField.selectionEnd];
});
countField.addEventListener('input', () => {
  if (!/^[0-9]{0,2}$/.test(countField.value)) {
    countField.value = countText;
    countField.setSelectionRange(...countSelection);
    return;
  }
  countText = countField.value;
  SetReport('');
});

document.getElementById('clear').addEventListener('click', () => {
  countField.value = '';
  countText = '';
  SetReport('');
  results.hidden = true;
  countField.focus();
});

document.getElementById('info').addEventListener('click', () => helpDialog.showModal());

document.getElementById('copy').addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText(reportText);
    status.textContent = 'Report copied.';
  } catch (error) {
    // Without the clipboard's permission the text is selected for the user to copy.
    window.getSelection().selectAllChildren(report);
    status.textContent = 'Report selected: copy it with the keyboard.';
  }
});

document.getElementById('save').addEventListener('click', () => {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([reportText], {type: 'text/plain;charset=utf-8'}));
  link.download = 'Selvane report.txt';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
  status.textContent = 'Report saved.';
});

StartWorker();
