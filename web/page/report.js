// The report: the main window's job done the way a web page does it. Every check of the count
// and the data, every message and the report itself come from the module's run, whose steps this
// part carries out in their order, as the desktop window carries out its host's; the field's
// filter (two digits, as the desktop's field takes) and the status lines of what the page did
// ("Report copied.") are the page's own. The evidence table is then made of the same file; a
// file dropped while no count is typed goes to it alone.
/* global analysis, workbench */
'use strict';

(() => {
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

  const page = {
    // The report area's text and the ranges of it shown in bold, in characters (code points).
    reportText: '',
    boldRanges: [],
    // While a run or its messages are under way, nothing starts another, as on the desktop,
    // where they are modal.
    busy: false,
    // Messages wait for each other: one open at a time, each until its OK.
    messageShown: Promise.resolve(),
    // The count field's last text that it took, and its selection before the latest input.
    countText: countField.value,
    countSelection: [0, 0],
  };

  const Describe = analysis.Describe;

  function RunFailedText(detail) {
    return 'The analysis stopped with an error: ' + detail + '\nThe report is as it was.';
  }

  function ShowMessage(text) {
    page.messageShown = page.messageShown.then(() => new Promise((resolve) => {
      messageText.textContent = text;
      messageDialog.addEventListener('close', resolve, {once: true});
      messageDialog.showModal();
      document.getElementById('message-ok').focus();
    }));
    return page.messageShown;
  }

  function RenderReport() {
    // Bold ranges count characters, not the UTF-16 units of a JavaScript string.
    const characters = Array.from(page.reportText);
    const bold = new Array(characters.length + 1).fill(false);
    for (const [start, length] of page.boldRanges) {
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
    page.reportText = text;
    if (text === '') {
      page.boldRanges = [];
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
          page.reportText = step.text;
          break;
        case 'SetResultsBold':
          page.boldRanges.push([step.start, step.length]);
          break;
      }
    }
    RenderReport();
  }

  // One run in the worker: the count field's text, the file or the dropped folder's name
  // (neither: only ask whether the chooser may open), the date and time in the browser's short
  // forms, and the report so far. The file itself stays here; the worker asks for its slices.
  function Run(chosen) {
    const now = new Date();
    const file = chosen.file || null;
    return analysis.Ask({
      kind: 'run',
      count: countField.value,
      file: file ? file.name : chosen.folder || null,
      folder: Boolean(chosen.folder),
      date: new Intl.DateTimeFormat(undefined, {dateStyle: 'short'}).format(now),
      time: new Intl.DateTimeFormat(undefined, {timeStyle: 'short'}).format(now),
      results: page.reportText,
    }, file);
  }

  // A run of "Load Data File" with `chosen`, then the evidence table of the same file, which
  // says where the report read it otherwise; the page is released before that second reading.
  async function Analyse(chosen) {
    if (page.busy || loadButton.disabled) {
      return;
    }
    page.busy = true;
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
      page.busy = false;
      main.removeAttribute('aria-busy');
      performance.measure('selvane-run', 'selvane-run-start');
    }
    if (chosen.file) {
      workbench.Read({file: chosen.file, name: chosen.file.name, count: reported ? count : ''});
    }
  }

  // A dropped file runs as a chosen one when a number of models is typed, and goes to the
  // evidence table alone when none is; a dropped folder is refused by the report as the desktop
  // refuses one, and read by the evidence table as the Mplus outputs it holds. Several files or
  // folders go to the evidence table, which reads them as one table; the report reads one file.
  function Dropped(event) {
    // The entries, files and handles are the event's only while it is handled.
    const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file').map(
        (item) => ({entry: item.webkitGetAsEntry ? item.webkitGetAsEntry() : null,
                    file: item.getAsFile(),
                    handle: item.getAsFileSystemHandle ?
                      item.getAsFileSystemHandle().catch(() => null) : null}));
    if (items.length === 0) {
      // Text dropped into the evidence table's box goes in as typed text does; a link dropped
      // elsewhere must not take the page's place.
      if (event.target.id !== 'paste') {
        event.preventDefault();
      }
      return;
    }
    event.preventDefault();
    const [{entry, file}] = items;
    const chosen = entry && entry.isDirectory ? {folder: entry.name} : {file};
    if (page.busy) {
      // While a run or its message is under way nothing else starts, as on the desktop.
      const [what, again] = items.length === 1 ?
        [`"${chosen.folder || chosen.file.name}" was`, 'the file'] :
        [`The ${items.length} files were`, 'them'];
      workbench.Say(messageDialog.open ?
        `${what} not read, since a message is open: answer it, then drop ${again} again.` :
        `${what} not read, since the report is being made: drop ${again} again after it.`);
    } else if (countField.value === '' || items.length > 1) {
      workbench.ReadDropped(items);
    } else {
      Analyse(chosen);
    }
  }

  // The field takes what the desktop's takes: up to two digits, by every route, pasting
  // included. A change of the number empties the report, as a key in the desktop's field does.
  function CountTyped() {
    if (!/^[0-9]{0,2}$/.test(countField.value)) {
      countField.value = page.countText;
      countField.setSelectionRange(...page.countSelection);
      return;
    }
    page.countText = countField.value;
    SetReport('');
  }

  async function CopyReport() {
    try {
      await navigator.clipboard.writeText(page.reportText);
      status.textContent = 'Report copied.';
    } catch {
      // Without the clipboard's permission the text is selected for the user to copy.
      window.getSelection().selectAllChildren(report);
      status.textContent = 'Report selected: copy it with the keyboard.';
    }
  }

  function SaveReport() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(
        new Blob([page.reportText], {type: 'text/plain;charset=utf-8'}));
    link.download = 'Selvane report.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
    status.textContent = 'Report saved.';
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
  // Without these the browser would open a dropped file in place of the page.
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = page.busy ? 'none' : 'copy';
  });
  window.addEventListener('drop', Dropped);
  countField.addEventListener('beforeinput', () => {
    page.countSelection = [countField.selectionStart, countField.selectionEnd];
  });
  countField.addEventListener('input', CountTyped);
  document.getElementById('clear').addEventListener('click', () => {
    countField.value = '';
    page.countText = '';
    SetReport('');
    results.hidden = true;
    countField.focus();
  });
  document.getElementById('info').addEventListener('click', () => helpDialog.showModal());
  document.getElementById('copy').addEventListener('click', CopyReport);
  document.getElementById('save').addEventListener('click', SaveReport);

  analysis.Listen({
    ready: () => {
      loadButton.disabled = false;
      if (document.activeElement === document.body) {
        countField.focus();
      }
    },
    startFailed: (detail) => {
      ShowMessage('The analysis could not be started in this browser: ' + detail);
    },
    // A run that the failed worker owed says so itself; a failure between runs needs a message.
    replaced: (detail, owed) => {
      loadButton.disabled = true;
      if (owed === 0) {
        ShowMessage(RunFailedText(detail));
      }
    },
  });
})();
