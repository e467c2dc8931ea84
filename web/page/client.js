// The analysis worker's client: starts the worker (worker.js, whose head describes the messages)
// from the page's own script element, sends it requests and gives their answers as promises,
// reads for it the slices of a request's file, and replaces a worker that fails, so that the page
// goes on working. The parts after this one listen to it (Listen) and ask it (Ask).
/* exported analysis */
'use strict';

const analysis = (() => {
  const client = {
    // The worker's script as a blob: URL, made from the page's own script element.
    source: URL.createObjectURL(
        new Blob([document.getElementById('worker').textContent], {type: 'text/javascript'})),
    worker: null,
    ready: false,
    // What the module offers the evidence table's choosers (Binding.cpp's EvidenceChoices),
    // from the worker's ready message.
    choices: null,
    // Requests wait on this for the worker to be ready; it fails where the worker cannot start.
    whenReady: null,
    settleReady: null,
    // The requests sent and not yet answered, by id: their files, whether the page no longer
    // wants the answer, and their promise's ends.
    requests: new Map(),
    nextId: 0,
    // Each part's handlers: {ready(choices), startFailed(detail), replaced(detail, owed)}.
    listeners: [],
  };

  function Describe(error) {
    return (error && error.message) || String(error);
  }

  function Tell(event, ...details) {
    for (const listener of client.listeners) {
      if (listener[event]) {
        listener[event](...details);
      }
    }
  }

  // `handlers` hear of the worker from now on; one that comes after the worker is ready hears
  // of that at once.
  function Listen(handlers) {
    client.listeners.push(handlers);
    if (client.ready && handlers.ready) {
      handlers.ready(client.choices);
    }
  }

  function Ready(choices) {
    client.ready = true;
    client.choices = choices;
    client.settleReady.resolve();
    Tell('ready', client.choices);
    document.documentElement.dataset.ready = 'true';
    performance.mark('selvane-ready');
  }

  // A slice of one of a request's files for the module, read here because a worker cannot read a File in
  // every engine (WebKit refuses it on a file: page). A file that changed or went away since it
  // was chosen cannot be read: the module then says so.
  async function SendSlice(to, message) {
    try {
      const request = client.requests.get(message.id);
      if (request.abandoned) {
        // The module stops reading at a slice it cannot have, and its answer is dropped.
        throw new Error('the page no longer needs this reading');
      }
      const part = request.files[message.source].slice(message.offset,
                                                       message.offset + message.length);
      const bytes = await part.arrayBuffer();
      to.postMessage({kind: 'slice', bytes}, [bytes]);
    } catch (error) {
      to.postMessage({kind: 'slice', error: Describe(error)});
    }
  }

  function Answered(message) {
    const request = client.requests.get(message.id);
    client.requests.delete(message.id);
    if (!request) {
      return;
    }
    if ('error' in message) {
      request.reject(new Error(message.error));
      return;
    }
    const result = message.result;
    request.resolve(result && typeof result.json === 'string' ? JSON.parse(result.json) : result);
  }

  // A new worker, replacing any that failed.
  function Start() {
    const started = new Worker(client.source);
    client.worker = started;
    client.whenReady = new Promise((resolve, reject) => {
      client.settleReady = {resolve, reject};
    });
    // Nothing may be waiting when a worker fails to start.
    client.whenReady.catch(() => {});

    // The worker failed outside a request's answer, or could not start at all: every request it
    // owed fails, and a worker that had started is replaced.
    function Failed(detail) {
      if (started !== client.worker) {
        return;
      }
      started.terminate();
      const owed = [...client.requests.values()];
      client.requests.clear();
      if (!client.ready) {
        client.worker = null;
        client.settleReady.reject(new Error(detail));
        Tell('startFailed', detail);
        return;
      }
      client.ready = false;
      delete document.documentElement.dataset.ready;
      Start();
      Tell('replaced', detail, owed.length);
      for (const request of owed) {
        request.reject(new Error(detail));
      }
    }

    started.onmessage = (event) => {
      const message = event.data;
      switch (message.kind) {
        case 'ready': {
          let choices;
          try {
            choices = JSON.parse(message.choices);
          } catch (error) {
            Failed('the module offered no choices: ' + Describe(error));
            break;
          }
          Ready(choices);
          break;
        }
        case 'failed':
          Failed(message.error);
          break;
        case 'read':
          SendSlice(started, message);
          break;
        case 'done':
          Answered(message);
          break;
      }
    };
    // What the worker could not report itself, such as a script that does not even start.
    started.onerror = (event) => {
      event.preventDefault();
      Failed(event.message || 'the worker stopped');
    };
  }

  // One request to the worker (worker.js lists them), answered by a promise that fails with the
  // module's or the worker's error; `files` is the File or Blob, or the array of them, whose
  // slices the worker may ask for, and `request` the page's record of it (`abandoned` drops its
  // reading). Sent once the worker is ready.
  async function Ask(message, files = [], request = {}) {
    await client.whenReady;
    return new Promise((resolve, reject) => {
      const id = client.nextId++;
      Object.assign(request, {files: [].concat(files ?? []), resolve, reject});
      client.requests.set(id, request);
      client.worker.postMessage({...message, id});
    });
  }

  // Started at once: the parts that listen do so in the same run of the page's script, before
  // any message of the worker can arrive, and one that came later would still hear of it ready.
  Start();
  return {Ask, Listen, Describe};
})();
