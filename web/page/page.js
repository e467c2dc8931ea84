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
let nextRequest = 0;
const pending = new Map();

// start.js has made the worker; it may well be ready by now.
const worker = selvaneWorker.worker;
function Ready() {
  loadButton.disabled = false;
  if (document.activeElement === document.body) {
    countField.focus();
  }
  document.documentElement.dataset.ready = 'true';
  performance.mark('selvane-ready');
}
if (selvaneWorker.ready) {
  Ready();
}
worker.onmessage = (event) => {
  const answer = event.data;
  if (answer.ready) {
    Ready();
    return;
  }
  pending.get(answer.id)(answer.steps);
  pending.delete(answer.id);
};

// One run in the worker: the count field's text, the file or the dropped folder's name (neither:
// only ask whether the chooser may open), the date and time in the browser's short forms, and the
// report so far.
function Run(chosen) {
  const now = new Date();
  const request = {
    id: nextRequest++,
    count: countField.value,
    file: chosen.file || null,
    folder: chosen.folder || null,
    date: new Intl.DateTimeFormat(undefined, {dateStyle: 'short'}).format(now),
    time: new Intl.DateTimeFormat(undefined, {timeStyle: 'short'}).format(now),
    results: reportText,
  };
  return new Promise((resolve) => {
    pending.set(request.id, resolve);
    worker.postMessage(request);
  });
}

function ShowMessage(text) {
  return new Promise((resolve) => {
    messageText.textContent = text;
    messageDialog.addEventListener('close', resolve, {once: true});
    messageDialog.showModal();
    document.getElementById('message-ok').focus();
  });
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
    await CarryOut(await Run(chosen));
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
