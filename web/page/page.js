// The page: the main window's job done the way a web page does it, and after it the workbench,
// the evidence table of any table of models and BICs. Every check, message, report, number and
// text of the table comes from the analysis module, which runs in a worker; this script only
// carries out the steps that a run hands back, in their order, as the desktop window carries out
// its host's, and shows the table that the module describes.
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
// The requests asked of the worker and not yet answered, by id: their file, whether the page
// no longer wants the answer, and their promise's ends.
const runs = new Map();
let nextRun = 0;
// Requests wait here for the worker to be ready, as the workbench takes text and files before.
let whenReady = null;
let readyNow = null;
let notReady = null;

function Describe(error) {
  return (error && error.message) || String(error);
}

function RunFailedText(detail) {
  return 'The analysis stopped with an error: ' + detail + '\nThe report is as it was.';
}

function Ready() {
  workerReady = true;
  readyNow();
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
    const run = runs.get(request.id);
    if (run.abandoned) {
      // The module stops reading at a slice it cannot have, and its answer is dropped.
      throw new Error('the page no longer needs this reading');
    }
    const file = run.file;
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
    notReady(new Error(detail));
    ShowMessage('The analysis could not be started in this browser: ' + detail);
    return;
  }
  workerReady = false;
  loadButton.disabled = true;
  delete document.documentElement.dataset.ready;
  StartWorker();
  // The new worker's module holds no table: it reads the one shown again.
  if (tableRead) {
    ReadTable(tableRead);
  }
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
  whenReady = new Promise((resolve, reject) => {
    readyNow = resolve;
    notReady = reject;
  });
  // Nothing may be waiting when a worker fails to start.
  whenReady.catch(() => {});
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
          const result = message.result;
          run.resolve(result && typeof result.json === 'string' ? JSON.parse(result.json) : result);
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

// One request to the worker (worker.js lists them), answered by a promise; `file` is the File
// or Blob whose slices the worker may ask for. The request is sent once the worker is ready.
async function Ask(request, file = null, run = {}) {
  await whenReady;
  return new Promise((resolve, reject) => {
    const id = nextRun++;
    Object.assign(run, {file, resolve, reject});
    runs.set(id, run);
    worker.postMessage({...request, id});
  });
}

// One run in the worker: the count field's text, the file or the dropped folder's name (neither:
// only ask whether the chooser may open), the date and time in the browser's short forms, and the
// report so far. The file itself stays here; the worker asks for its slices.
function Run(chosen) {
  const now = new Date();
  const file = chosen.file || null;
  return Ask({
    kind: 'run',
    count: countField.value,
    file: file ? file.name : chosen.folder || null,
    folder: Boolean(chosen.folder),
    date: new Intl.DateTimeFormat(undefined, {dateStyle: 'short'}).format(now),
    time: new Intl.DateTimeFormat(undefined, {timeStyle: 'short'}).format(now),
    results: reportText,
  }, file);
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

// A run of "Load Data File" with `chosen`, then the evidence table of the same file, which
// says where the report read it otherwise; the page is released before that second reading.
async function Analyse(chosen) {
  if (busy || loadButton.disabled) {
    return;
  }
  busy = true;
  main.setAttribute('aria-busy', 'true');
  // Marks for bench/web/measure: from the file's arrival to its report on screen.
  performance.mark('selvane-run-start');
  const count = countField.value;
  let reported = false;
  try {
    let steps = null;
    try {
      steps = await Run(chosen);
    } catch (error) {
      await ShowMessage(RunFailedText(Describe(error)));
      countField.focus();
    }
    if (steps) {
      reported = steps.some((step) => step.kind === 'SetResultsText');
      await CarryOut(steps);
    }
  } finally {
    busy = false;
    main.removeAttribute('aria-busy');
    performance.measure('selvane-run', 'selvane-run-start');
  }
  if (chosen.file) {
    ReadTable({file: chosen.file, name: chosen.file.name, count: reported ? count : ''});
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

// A dropped file runs as a chosen one when a number of models is typed, and goes to the evidence
// table alone when none is; a dropped folder is refused by the module in either case. Without
// this the browser would open the dropped file in place of the page.
window.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = busy ? 'none' : 'copy';
});
window.addEventListener('drop', (event) => {
  const item = [...event.dataTransfer.items].find((entry) => entry.kind === 'file');
  if (!item) {
    // Text dropped into the box goes in as typed text does; a link dropped elsewhere must not
    // take the page's place.
    if (event.target !== paste) {
      event.preventDefault();
    }
    return;
  }
  event.preventDefault();
  const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
  const chosen = entry && entry.isDirectory ? {folder: entry.name} : {file: item.getAsFile()};
  if (busy) {
    // While a run or its message is under way nothing else starts, as on the desktop.
    const name = chosen.folder || chosen.file.name;
    tableStatus.textContent = messageDialog.open ?
      `"${name}" was not read, since a message is open: answer it, then drop the file again.` :
      `"${name}" was not read, since the report is being made: drop the file again after it.`;
  } else if (countField.value === '') {
    ReadTable(chosen.folder ? {folder: chosen.folder, name: chosen.folder} :
      {file: chosen.file, name: chosen.file.name});
  } else {
    Analyse(chosen);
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

// ---- The workbench: the evidence table of any table of models and BICs --------------------

const paste = document.getElementById('paste');
const tableFileInput = document.getElementById('table-file');
const tableStatus = document.getElementById('table-status');
const workbench = document.getElementById('workbench');
const problems = document.getElementById('table-problems');
const evidence = document.getElementById('evidence');
const evidenceTable = document.getElementById('evidence-table');
const differences = document.getElementById('differences');
const scaleChooser = document.getElementById('scale');
const levelChooser = document.getElementById('level');
const showAllButton = document.getElementById('show-all');
const priorTable = document.getElementById('prior-table');
const priorError = document.getElementById('prior-error');
const exportStatus = document.getElementById('export-status');

// Rows shown at first: a table of 99 models whole, and of 10,000 the top models at once, with a
// button for the rest, which come in chunks so that the page stays responsive meanwhile.
const kFirstRows = 100;
const kRowsAtOnce = 500;
// A paste longer than this is put into the box by the page: the browser's own paste, which it
// can undo, takes seconds over a table of 10,000 lines. One longer still is read as it is but
// not put into the box, where it would slow every key.
const kLongestPasteUndone = 64 * 1024;
const kLongestPasteShown = 1024 * 1024;
// Typing waits this long for a pause before the text is read again; a paste is read at once.
const kTypingPauseMs = 400;

let shownRows = kFirstRows;
let tableSize = 0;
// What the table now shown was read from, in words ("models.txt" or the pasted text), and the
// source itself, to be read again by a worker that replaces a failed one.
let tableSource = '';
let tableRead = null;
// The latest reading and the latest change asked for: answers to earlier ones are dropped.
let latestReading = null;
let latestChange = 0;
// The columns of the table shown, each {heading, number}; the second holds the names.
let tableColumns = [];

function Quoted(name) {
  return `"${name}"`;
}

function Cell(kind, text, className) {
  const cell = document.createElement(kind);
  cell.textContent = text;
  if (className) {
    cell.className = className;
  }
  return cell;
}

function List(element, texts) {
  element.replaceChildren(...texts.map((text) => Cell('li', text)));
}

function NewRow() {
  const line = document.createElement('tr');
  tableColumns.forEach((column, c) => {
    // The second column holds the names, the headings of the rows.
    const cell = document.createElement(c === 1 ? 'th' : 'td');
    if (c === 1) {
      cell.scope = 'row';
    } else if (column.number) {
      cell.className = 'number';
    }
    line.append(cell);
  });
  return line;
}

// `rows` from `from` on in `body`, `kRowsAtOnce` in each task until all are shown or a newer
// table or change takes their place. The rows already there are reused: a change of the scale,
// the level or a prior alters only texts, which the browser lays out much faster than new rows.
function ShowRows(body, rows, from, token) {
  const end = Math.min(rows.length, from + kRowsAtOnce);
  const added = document.createDocumentFragment();
  for (let r = from; r < end; ++r) {
    let line = body.rows[r];
    if (!line) {
      line = NewRow();
      added.append(line);
    }
    const mark = rows[r].inSet ? 'in-set' : '';
    if (line.className !== mark) {
      line.className = mark;
    }
    const cells = line.cells;
    rows[r].cells.forEach((text, c) => {
      if (cells[c].textContent !== text) {
        cells[c].textContent = text;
      }
    });
  }
  body.append(added);
  if (end < rows.length) {
    setTimeout(() => {
      if (token === latestChange) {
        ShowRows(body, rows, end, token);
      }
    });
  }
}

function RenderRows(view) {
  const headings = view.columns.map((column) => column.heading);
  const body = evidenceTable.tBodies[0];
  if (headings.join('\n') !== tableColumns.map((column) => column.heading).join('\n')) {
    tableColumns = view.columns;
    const heading = document.createElement('tr');
    for (const column of view.columns) {
      const cell = Cell('th', column.heading, column.number ? 'number' : '');
      cell.scope = 'col';
      heading.append(cell);
    }
    evidenceTable.tHead.replaceChildren(heading);
    body.replaceChildren();
  }
  while (body.rows.length > view.rows.length) {
    body.lastElementChild.remove();
  }
  ShowRows(body, view.rows, 0, latestChange);
}

function RenderPriors(priors, from = 0) {
  const body = priorTable.tBodies[0];
  const rows = priors.map((prior, i) => {
    const model = from + i;
    const line = document.createElement('tr');
    const name = document.createElement('th');
    name.scope = 'row';
    const label = Cell('label', prior.name);
    label.htmlFor = 'prior-' + model;
    name.append(label);
    const field = document.createElement('input');
    Object.assign(field, {id: 'prior-' + model, type: 'text', value: prior.weight,
                          autocomplete: 'off', spellcheck: false});
    field.setAttribute('inputmode', 'decimal');
    field.dataset.model = model;
    const cell = document.createElement('td');
    cell.append(field);
    line.append(name, cell);
    return line;
  });
  if (from === 0) {
    body.replaceChildren(...rows);
    priorError.hidden = true;
  } else {
    body.append(...rows);
  }
}

// The table the module describes in `view`: its caption, columns, rows, notes and chart.
function RenderView(view) {
  tableSize = view.size;
  evidenceTable.caption.textContent = view.caption;
  RenderRows(view);
  const more = view.size - Math.min(view.size, shownRows);
  showAllButton.hidden = more === 0;
  showAllButton.textContent = `Show all ${view.size} models`;
  document.getElementById('footnotes').replaceChildren(
      ...view.footnotes.map((text) => Cell('p', text)));
  const notes = document.getElementById('notes');
  List(notes, view.notes);
  notes.hidden = view.notes.length === 0;
  document.getElementById('notes-title').hidden = notes.hidden;
  differences.hidden = view.differences.length === 0;
  document.getElementById('differences-title').textContent =
      `The report above read ${tableSource} otherwise than this table:`;
  List(document.getElementById('differences-list'), view.differences);
  // The module's SVG: presentation attributes and currentColor only, so the page's
  // Content-Security-Policy and its colour scheme both hold for it.
  document.getElementById('chart').innerHTML = view.chart;
  scaleChooser.value = view.scale;
  levelChooser.value = String(view.level);
  if (view.priors) {
    RenderPriors(view.priors);
  }
}

function Shown() {
  // Layout now, so that the measure below includes it.
  void evidence.offsetHeight;
}

// The careful reading of `source`: {file, name}, with `count` when the report has just been made
// of the same file, or a dropped {folder, name}. A table that cannot be made leaves the one shown.
async function ReadTable(source) {
  if (latestReading) {
    latestReading.abandoned = true;
  }
  const reading = {};
  latestReading = reading;
  const described = source.name ? Quoted(source.name) : 'the pasted text';
  // A new table starts with its top rows again.
  shownRows = kFirstRows;
  tableStatus.textContent = `Reading ${described}…`;
  workbench.setAttribute('aria-busy', 'true');
  // Marks for bench/web/measure: from the text's or file's arrival (a paste marks its own) to
  // its table laid out.
  if (!source.pasted) {
    performance.mark('selvane-table-start');
  }
  let answer;
  try {
    answer = await Ask({kind: 'table', folder: source.folder || null, count: source.count || '',
                        rows: shownRows}, source.file || null, reading);
  } catch (error) {
    answer = {problems: ['the reading stopped with an error: ' + Describe(error)]};
  }
  if (reading !== latestReading) {
    return;
  }
  latestReading = null;
  workbench.removeAttribute('aria-busy');
  if (answer.problems) {
    document.getElementById('table-problems-title').textContent =
        `No table could be made of ${described}:`;
    List(document.getElementById('table-problems-list'), answer.problems);
    problems.hidden = false;
    tableStatus.textContent = evidence.hidden ? `No table could be made of ${described}.` :
        `No table could be made of ${described}; the table below is still the one of ${tableSource}.`;
    return;
  }
  problems.hidden = true;
  tableSource = described;
  tableRead = {...source, count: ''};
  latestChange += 1;
  RenderView(answer.view);
  evidence.hidden = false;
  exportStatus.textContent = '';
  tableStatus.textContent = `The table of ${answer.view.size} models in ${described}.`;
  Shown();
  performance.measure('selvane-table', 'selvane-table-start');
}

// A change of the scale, the level or a prior: the table follows it, or stays and says why.
async function Change(request) {
  const change = ++latestChange;
  performance.mark('selvane-change-start');
  workbench.setAttribute('aria-busy', 'true');
  let answer;
  try {
    answer = await Ask({...request, rows: shownRows});
  } catch (error) {
    answer = {error: 'The table could not be changed: ' + Describe(error)};
  }
  if (change !== latestChange) {
    return answer;
  }
  if (!latestReading) {
    workbench.removeAttribute('aria-busy');
  }
  if (answer.view) {
    RenderView(answer.view);
    Shown();
    performance.measure('selvane-change', 'selvane-change-start');
  } else if (request.kind !== 'prior') {
    tableStatus.textContent = answer.error;
  }
  return answer;
}

scaleChooser.addEventListener('change', () => Change({kind: 'scale', key: scaleChooser.value}));
levelChooser.addEventListener('change',
    () => Change({kind: 'level', level: Number(levelChooser.value)}));

function PriorFieldsInvalid() {
  return priorTable.querySelector('input[aria-invalid="true"]') !== null;
}

priorTable.addEventListener('input', async (event) => {
  const field = event.target;
  const answer = await Change({kind: 'prior', model: Number(field.dataset.model),
                               text: field.value});
  if (answer.error) {
    field.setAttribute('aria-invalid', 'true');
    field.setAttribute('aria-describedby', 'prior-error');
    priorError.textContent = answer.error;
    priorError.hidden = false;
  } else if (answer.view) {
    field.removeAttribute('aria-invalid');
    field.removeAttribute('aria-describedby');
    priorError.hidden = !PriorFieldsInvalid();
  }
});

document.getElementById('equal-priors').addEventListener('click',
    () => Change({kind: 'equal-priors'}));

showAllButton.addEventListener('click', async () => {
  const from = shownRows;
  shownRows = Number.MAX_SAFE_INTEGER;
  showAllButton.hidden = true;
  const change = latestChange;
  const more = await Ask({kind: 'rows', from, count: tableSize - from});
  if (change !== latestChange || more.error) {
    return;
  }
  RenderPriors(more.priors, from);
  // The rows shown stay; the new ones follow them.
  ShowRows(evidenceTable.tBodies[0], [...new Array(from), ...more.rows], from, latestChange);
  document.getElementById('table-area').focus();
});

// The box: a paste is read at once, typing after a pause.
let typingTimer = 0;
function ReadPaste(pasted) {
  clearTimeout(typingTimer);
  if (paste.value.trim() !== '') {
    ReadTable({file: new Blob([paste.value], {type: 'text/plain'}), pasted});
  }
}
paste.addEventListener('paste', (event) => {
  performance.mark('selvane-table-start');
  const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
  if (text.length <= kLongestPasteUndone) {
    return;
  }
  event.preventDefault();
  if (text.length <= kLongestPasteShown) {
    paste.setRangeText(text, paste.selectionStart, paste.selectionEnd, 'end');
    ReadPaste(true);
  } else {
    clearTimeout(typingTimer);
    ReadTable({file: new Blob([text], {type: 'text/plain'}), pasted: true});
  }
});
paste.addEventListener('input', (event) => {
  clearTimeout(typingTimer);
  if (event.inputType === 'insertFromPaste') {
    ReadPaste(true);
  } else if ((event.inputType || '').startsWith('insertFrom')) {
    ReadPaste(false);
  } else {
    typingTimer = setTimeout(() => ReadPaste(false), kTypingPauseMs);
  }
});

document.getElementById('open-table').addEventListener('click', () => tableFileInput.click());
tableFileInput.addEventListener('change', () => {
  const file = tableFileInput.files[0];
  tableFileInput.value = '';
  if (file) {
    ReadTable({file, name: file.name});
  }
});

// ---- Export: each text made by the module when it is asked for ----

// The module's texts of the table for `keys`, by key; rejected with the module's error.
function Exported(keys) {
  return Ask({kind: 'export', keys}).then((texts) => {
    if (texts.error) {
      throw new Error(texts.error);
    }
    return texts;
  });
}

// Puts the texts of `types` (MIME type to the module's key) on the clipboard. The clipboard
// takes them as promises, so that the module can make them after the click that asked.
async function CopyTexts(types, what) {
  const texts = Exported(Object.values(types));
  const items = {};
  for (const [type, key] of Object.entries(types)) {
    items[type] = texts.then((text) => new Blob([text[key]], {type}));
  }
  try {
    if (typeof ClipboardItem === 'undefined') {
      await navigator.clipboard.writeText((await texts)[types['text/plain']]);
    } else {
      await navigator.clipboard.write([new ClipboardItem(items)]);
    }
    exportStatus.textContent = `${what} copied.`;
  } catch (error) {
    exportStatus.textContent = `${what} could not be copied: ${Describe(error)}`;
  }
}

async function Download(key, name, type, what) {
  let text;
  try {
    text = (await Exported([key]))[key];
  } catch (error) {
    exportStatus.textContent = `${what} could not be saved: ${Describe(error)}`;
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], {type}));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
  exportStatus.textContent = `${what} saved.`;
}

const exports = {
  'copy-table': () => CopyTexts({'text/html': 'html', 'text/plain': 'table'}, 'Table'),
  'copy-markdown': () => CopyTexts({'text/plain': 'markdown'}, 'Markdown table'),
  'copy-latex': () => CopyTexts({'text/plain': 'latex'}, 'LaTeX table'),
  'copy-methods': () => CopyTexts({'text/plain': 'methods'}, 'Methods paragraph'),
  'download-csv': () => Download('csv', 'Selvane evidence table.csv', 'text/csv;charset=utf-8',
                                 'CSV file'),
  'download-svg': () => Download('svg', 'Selvane chart.svg', 'image/svg+xml', 'Chart'),
};
for (const [id, act] of Object.entries(exports)) {
  document.getElementById(id).addEventListener('click', act);
}

StartWorker();
