// The evidence table: any table of models and BICs, pasted, opened or dropped, read carefully by
// the module, which also makes every number, text, note and export of it; this part shows what
// the module describes, asks it again at each change of the scale, the level or a prior, reads
// the data again at each change of the reading's choosers, and says in its status lines what it
// did or why it could not. The part after it (the report) hands it the file a report was made
// of, and what is dropped when no count is typed or is more than one file (Read, ReadDropped,
// Say).
/* global analysis */
/* exported workbench */
'use strict';

const workbench = (() => {
  const section = document.getElementById('workbench');
  const paste = document.getElementById('paste');
  const tableFileInput = document.getElementById('table-file');
  const tableStatus = document.getElementById('table-status');
  const problems = document.getElementById('table-problems');
  const evidence = document.getElementById('evidence');
  const evidenceTable = document.getElementById('evidence-table');
  const differences = document.getElementById('differences');
  const scaleChooser = document.getElementById('scale');
  const levelChooser = document.getElementById('level');
  const bicColumnField = document.getElementById('bic-column');
  const nameColumnField = document.getElementById('name-column');
  const conventionChooser = document.getElementById('convention');
  const settle = document.getElementById('table-settle');
  const showAllButton = document.getElementById('show-all');
  const rowsStatus = document.getElementById('rows-status');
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

  const table = {
    shownRows: kFirstRows,
    size: 0,
    // What the table now shown was read from, in words ("models.txt" or the pasted text), and
    // the source itself, to be read again by a worker that replaces a failed one; and the
    // source of the latest reading, shown or refused, to be read again when a chooser of the
    // reading changes.
    source: '',
    read: null,
    lastSource: null,
    // The latest reading and the latest change asked for: answers to earlier ones are dropped.
    latestReading: null,
    latestChange: 0,
    // The columns of the table shown, each {heading, number}; the second holds the names.
    columns: [],
    // While "Show all" waits for the rest of the rows.
    askingRows: false,
    typingTimer: 0,
  };

  const Describe = analysis.Describe;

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

  // The choosers offer what the module offers, each at the value it had or else the module's.
  function FillChoosers(choices) {
    for (const [chooser, offered, start] of [
      [scaleChooser, choices.scales, choices.scale],
      [levelChooser, choices.levels, choices.level],
      [conventionChooser, choices.conventions, choices.convention]]) {
      const value = chooser.value || start;
      chooser.replaceChildren(...offered.map((choice) => new Option(choice.title, choice.value)));
      chooser.value = value;
    }
  }

  function NewRow() {
    const line = document.createElement('tr');
    table.columns.forEach((column, c) => {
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
        if (token === table.latestChange) {
          ShowRows(body, rows, end, token);
        }
      });
    }
  }

  function RenderRows(view) {
    const headings = view.columns.map((column) => column.heading);
    const body = evidenceTable.tBodies[0];
    if (headings.join('\n') !== table.columns.map((column) => column.heading).join('\n')) {
      table.columns = view.columns;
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
    ShowRows(body, view.rows, 0, table.latestChange);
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
    table.size = view.size;
    evidenceTable.caption.textContent = view.caption;
    RenderRows(view);
    const more = view.size - Math.min(view.size, table.shownRows);
    showAllButton.hidden = more === 0;
    showAllButton.textContent = `Show all ${view.size} models`;
    rowsStatus.textContent = '';
    document.getElementById('footnotes').replaceChildren(
        ...view.footnotes.map((text) => Cell('p', text)));
    const notes = document.getElementById('notes');
    List(notes, view.notes);
    notes.hidden = view.notes.length === 0;
    document.getElementById('notes-title').hidden = notes.hidden;
    differences.hidden = view.differences.length === 0;
    document.getElementById('differences-title').textContent =
        `The report above read ${table.source} otherwise than this table:`;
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

  // The reading's choosers, as the module takes them.
  function ReadingChoices() {
    return {bicColumn: bicColumnField.value.trim(), nameColumn: nameColumnField.value.trim(),
            convention: conventionChooser.value};
  }

  // The choosers that settle what the module's `texts` leave open, by the options of
  // selvane-report that the module's words name.
  const kSettlers = [['--bic-column', 'BIC column'], ['--name-column', 'Name column'],
                     ['--bic-convention', 'BIC convention']];

  function Settle(texts) {
    const named = kSettlers.filter(([option]) => texts.some((text) => text.includes(option)));
    settle.textContent = named.map(([option, label]) =>
      `"${label}" below settles this: it is selvane-report's ${option}.`).join(' ');
    settle.hidden = named.length === 0;
  }

  // The reading of `source`, each file by the reader its content asks for, as one table:
  // {file, name} or the pasted text {file, pasted}, with `count` when the report has just been
  // made of the same file; several {files: [{file, name, mplus}], described}; or a dropped
  // {folder: {name, error}, described} that gave no file. With `after`, the error after which a
  // new worker reads the table shown again. The reading's choosers apply. A table that cannot
  // be made leaves the one shown.
  async function Read(source) {
    if (table.latestReading) {
      table.latestReading.abandoned = true;
    }
    const reading = {};
    table.latestReading = reading;
    table.lastSource = {...source, count: '', after: ''};
    const files = source.files || (source.file ? [{file: source.file, name: source.name}] : []);
    const described = source.described || (source.name ? Quoted(source.name) : 'the pasted text');
    // A new table starts with its top rows again.
    table.shownRows = kFirstRows;
    tableStatus.textContent = `Reading ${described}…`;
    section.setAttribute('aria-busy', 'true');
    // Marks for bench/web/measure: from the text's or file's arrival (a paste marks its own) to
    // its table laid out.
    if (!source.pasted) {
      performance.mark('selvane-table-start');
    }
    let answer;
    try {
      answer = await analysis.Ask({
        kind: 'table', folder: source.folder || null, count: source.count || '',
        rows: table.shownRows, ...ReadingChoices(),
        sources: files.map((each) => ({name: each.name || '', mplus: Boolean(each.mplus)})),
      }, files.map((each) => each.file), reading);
    } catch (error) {
      answer = {problems: ['the reading stopped with an error: ' + Describe(error)]};
    }
    if (reading !== table.latestReading) {
      return;
    }
    table.latestReading = null;
    section.removeAttribute('aria-busy');
    if (answer.problems) {
      document.getElementById('table-problems-title').textContent =
          `No table could be made of ${described}:`;
      List(document.getElementById('table-problems-list'), answer.problems);
      Settle(answer.problems);
      problems.hidden = false;
      tableStatus.textContent = evidence.hidden ? `No table could be made of ${described}.` :
          `No table could be made of ${described}; the table below is still the one of ` +
          `${table.source}.`;
      return;
    }
    problems.hidden = true;
    table.source = described;
    table.read = {...source, count: '', after: ''};
    table.latestChange += 1;
    RenderView(answer.view);
    evidence.hidden = false;
    exportStatus.textContent = '';
    tableStatus.textContent = `The table of ${answer.view.size} models in ${described}` +
        (source.after ? `, read again after the analysis stopped with an error: ${source.after}` :
                        '.');
    Shown();
    performance.measure('selvane-table', 'selvane-table-start');
  }

  // A change of the scale, the level or a prior: the table follows it, or stays and says why.
  // The module's refusal of a prior is the prior field's to show; every other is the status's.
  async function Change(request) {
    const change = ++table.latestChange;
    performance.mark('selvane-change-start');
    section.setAttribute('aria-busy', 'true');
    let answer;
    try {
      answer = await analysis.Ask({...request, rows: table.shownRows});
    } catch (error) {
      answer = {failed: 'The table could not be changed: ' + Describe(error)};
    }
    if (change !== table.latestChange) {
      return answer;
    }
    if (!table.latestReading) {
      section.removeAttribute('aria-busy');
    }
    if (answer.view) {
      RenderView(answer.view);
      Shown();
      performance.measure('selvane-change', 'selvane-change-start');
    } else if (answer.failed || request.kind !== 'prior') {
      tableStatus.textContent = answer.failed || answer.error;
    }
    return answer;
  }

  function PriorFieldsInvalid() {
    return priorTable.querySelector('input[aria-invalid="true"]') !== null;
  }

  async function ChangePrior(field) {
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
  }

  // "Show all": the rest of the rows, asked for first; the button stays, and the words beside it
  // say why, where they cannot come.
  async function ShowAll() {
    if (table.askingRows) {
      return;
    }
    table.askingRows = true;
    rowsStatus.textContent = '';
    const from = table.shownRows;
    const change = table.latestChange;
    let more;
    try {
      more = await analysis.Ask({kind: 'rows', from, count: table.size - from});
    } catch (error) {
      more = {error: Describe(error)};
    } finally {
      table.askingRows = false;
    }
    if (change !== table.latestChange) {
      // A newer table or change shows its own rows, with the button where it has more.
      return;
    }
    if (more.error) {
      rowsStatus.textContent =
          `The other ${table.size - from} models could not be shown: ${more.error}`;
      return;
    }
    table.shownRows = Number.MAX_SAFE_INTEGER;
    showAllButton.hidden = true;
    RenderPriors(more.priors, from);
    // The rows shown stay; the new ones follow them.
    ShowRows(evidenceTable.tBodies[0], [...new Array(from), ...more.rows], from, change);
    document.getElementById('table-area').focus();
  }

  // The box: a paste is read at once, typing after a pause.
  function ReadPaste(pasted) {
    clearTimeout(table.typingTimer);
    if (paste.value.trim() !== '') {
      Read({file: new Blob([paste.value], {type: 'text/plain'}), pasted});
    }
  }

  function Pasted(event) {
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
      clearTimeout(table.typingTimer);
      Read({file: new Blob([text], {type: 'text/plain'}), pasted: true});
    }
  }

  function Typed(event) {
    clearTimeout(table.typingTimer);
    if (event.inputType === 'insertFromPaste') {
      ReadPaste(true);
    } else if ((event.inputType || '').startsWith('insertFrom')) {
      ReadPaste(false);
    } else {
      table.typingTimer = setTimeout(() => ReadPaste(false), kTypingPauseMs);
    }
  }

  // ---- Export: each text made by the module when it is asked for ----

  // The module's texts of the table for `keys`, by key; rejected with the module's error.
  async function Exported(keys) {
    const texts = await analysis.Ask({kind: 'export', keys});
    if (texts.error) {
      throw new Error(texts.error);
    }
    return texts;
  }

  // Puts the texts of `types` (MIME type to the module's key) on the clipboard. The clipboard
  // takes them as promises, so that the module can make them after the click that asked.
  async function CopyTexts(types, what) {
    const texts = Exported(Object.values(types));
    try {
      if (typeof ClipboardItem === 'undefined') {
        await navigator.clipboard.writeText((await texts)[types['text/plain']]);
      } else {
        const items = {};
        for (const [type, key] of Object.entries(types)) {
          items[type] = texts.then((text) => new Blob([text[key]], {type}));
        }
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

  // ---- Several files, and folders of Mplus outputs ----

  function Batch(reader) {
    return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
  }

  function IsOutput(name) {
    return /\.out$/i.test(name);
  }

  // The Mplus outputs under `directory`, a folder's handle, each {name, file()} with its path.
  async function FindByHandle(directory, path, found) {
    for await (const child of directory.values()) {
      const name = `${path}/${child.name}`;
      if (child.kind === 'directory') {
        await FindByHandle(child, name, found);
      } else if (IsOutput(child.name)) {
        found.push({name, file: () => child.getFile()});
      }
    }
  }

  // The same under `directory`, a folder's entry, whose entries come in batches until an empty
  // one.
  async function FindByEntry(directory, found) {
    const reader = directory.createReader();
    for (let batch = await Batch(reader); batch.length > 0; batch = await Batch(reader)) {
      for (const entry of batch) {
        if (entry.isDirectory) {
          await FindByEntry(entry, found);
        } else if (IsOutput(entry.name)) {
          found.push({name: entry.fullPath.replace(/^\//, ''),
                      file: () => new Promise((resolve, reject) => entry.file(resolve, reject))});
        }
      }
    }
  }

  // Every Mplus output (.out) under a dropped folder, searched recursively, each {file, name,
  // mplus} with its path from the folder, in the order found (the module reads one folder's in
  // natural order): through the folder's handle where the browser gives one (Chromium cannot
  // read a dropped folder's entries on a page opened from the disk), otherwise through its
  // entry. Rejected where the browser cannot search it to the end, since an output left out
  // would change every posterior.
  async function OutputsUnder(handle, entry) {
    const found = [];
    if (handle) {
      await FindByHandle(handle, handle.name, found);
    } else {
      await FindByEntry(entry, found);
    }
    return Promise.all(found.map(async ({name, file}) => ({file: await file(), name, mplus: true})));
  }

  // What was dropped or opened, each {entry, file, handle}, where the entry (null where the
  // browser gives none) tells a folder from a file, and the handle is a promise of its handle,
  // or of null, where the browser has them: read as one table, each file as it is, each folder as its
  // Mplus outputs.
  async function ReadDropped(items) {
    const described = items.length === 1 ? Quoted(items[0].entry?.name || items[0].file.name) :
      `${items.length} files`;
    // Busy while the folders are searched, before the reading itself.
    section.setAttribute('aria-busy', 'true');
    tableStatus.textContent = `Reading ${described}…`;
    const files = [];
    for (const {entry, file, handle} of items) {
      if (!entry || !entry.isDirectory) {
        files.push({file, name: file.name});
        continue;
      }
      let outputs;
      try {
        const folder = await handle;
        outputs = await OutputsUnder(folder?.kind === 'directory' ? folder : null, entry);
      } catch (error) {
        return Read({folder: {name: entry.name, error: Describe(error)}, described});
      }
      if (outputs.length === 0) {
        return Read({folder: {name: entry.name, error: null}, described});
      }
      files.push(...outputs);
    }
    return Read(files.length === 1 && !files[0].mplus ? {file: files[0].file, name: files[0].name} :
      {files, described: items.length === 1 ? described : `${files.length} files`});
  }

  // A change of the reading's choosers reads the latest data again.
  function ReadAgain() {
    if (table.lastSource) {
      Read(table.lastSource);
    }
  }

  scaleChooser.addEventListener('change', () => Change({kind: 'scale', key: scaleChooser.value}));
  levelChooser.addEventListener('change',
      () => Change({kind: 'level', level: Number(levelChooser.value)}));
  priorTable.addEventListener('input', (event) => ChangePrior(event.target));
  document.getElementById('equal-priors').addEventListener('click',
      () => Change({kind: 'equal-priors'}));
  showAllButton.addEventListener('click', ShowAll);
  paste.addEventListener('paste', Pasted);
  paste.addEventListener('input', Typed);
  document.getElementById('open-table').addEventListener('click', () => tableFileInput.click());
  tableFileInput.addEventListener('change', () => {
    const files = [...tableFileInput.files];
    tableFileInput.value = '';
    if (files.length > 0) {
      ReadDropped(files.map((file) => ({entry: null, file})));
    }
  });
  for (const chooser of [bicColumnField, nameColumnField, conventionChooser]) {
    chooser.addEventListener('change', ReadAgain);
  }

  analysis.Listen({
    ready: FillChoosers,
    // The new worker's module holds no table: it reads the one shown again, and says why.
    replaced: (detail) => {
      if (table.read) {
        Read({...table.read, after: detail || 'the worker stopped'});
      }
    },
  });

  // A status line under the box, for what the page did with something given to the table.
  function Say(text) {
    tableStatus.textContent = text;
  }

  return {Read, ReadDropped, Say};
})();
