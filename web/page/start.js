// Starts the analysis worker as soon as its source has been read, before the rest of the page,
// and notes when it is ready, for page.js.
'use strict';

const selvaneWorker = {
  worker: new Worker(URL.createObjectURL(
      new Blob([document.getElementById('worker').textContent], {type: 'text/javascript'}))),
  ready: false,
};
selvaneWorker.worker.onmessage = (event) => {
  selvaneWorker.ready = selvaneWorker.ready || event.data.ready === true;
};
