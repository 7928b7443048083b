// The page's one client of the engine's workers, for every view and for the
// simulation's helpers. Each worker runs the engine's text in the page
// (started from a Blob of it, so that a page opened from disk needs no file
// beside it) and speaks worker.js's protocol:
//
//   its first message  {ready: true}, or {failed} when the engine cannot start;
//   a request          {id, op, args}, numbered from 0 by its client;
//   the answer         {id, result}, or {id, error} when the request failed.
//
// A request fails one way: it rejects with an EngineFailure, whose kind
// says why, once the client has called its onFailure (the view's one way
// of saying so):
//
//   'noSimd'     the browser lacks WebAssembly SIMD, which the engine is
//                built with: no worker is started;
//   'unable'     the worker could not start (it threw as it loaded, the
//                module did not instantiate): it is not started again;
//   'restarted'  the worker failed after it started (an error answer, an
//                error event): its WebAssembly memory may be spoilt, so it
//                is ended, every request under way fails, and a fresh one
//                is started at once for the next request;
//   'stopped'    the view ended the worker (stop()); onFailure is not
//                called, and the next request starts a fresh one.
//
// A request belongs to the worker it was sent to, or would have been: it
// fails when that one fails or is stopped, never passing to the next.
export class EngineFailure extends Error {
  constructor(kind) {
    super("the engine's worker: " + kind);
    this.kind = kind;
  }
}

// WebAssembly SIMD: a function that makes a vector, which a browser
// without it refuses to validate.
const SIMD_PROBE = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15,
  253, 98, 11,
]);
function hasSimd() {
  try {
    return typeof WebAssembly === 'object' && WebAssembly.validate(SIMD_PROBE);
  } catch (e) {
    return false;
  }
}

export class EngineWorker {
  // onFailure(kind) is called for 'noSimd', 'unable' and 'restarted', each
  // time it happens, before the requests concerned reject.
  constructor(onFailure) {
    this.onFailure = onFailure;
    this.current = null; // {worker, started, markStarted, ready, waiting, ended}
    this.unable = null; // 'noSimd' or 'unable' once the engine cannot start
    this.next = 0;
  }

  // Whether a worker is running or starting.
  get running() {
    return this.current !== null;
  }

  // Starts a worker, unless one runs or the engine cannot start.
  start() {
    if (this.current !== null || this.unable !== null) return;
    if (!hasSimd()) {
      this.unable = 'noSimd';
      this.onFailure('noSimd');
      return;
    }
    const worker = new Worker(
      URL.createObjectURL(
        new Blob([document.getElementById('engine-source').textContent], {type: 'text/javascript'}),
      ),
    );
    const current = {worker, ready: false, waiting: new Map(), ended: null};
    current.started = new Promise((resolve) => {
      current.markStarted = resolve;
    });
    this.current = current;
    worker.onmessage = (event) => {
      const {id, result, error, ready, failed} = event.data;
      if (ready === true) {
        current.ready = true;
        current.markStarted(true);
      } else if (failed !== undefined || error !== undefined) {
        this.broken(current);
      } else {
        const w = current.waiting.get(id);
        current.waiting.delete(id);
        if (w !== undefined) w.resolve(result);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      this.broken(current);
    };
  }

  // Whether requests sent to the worker are waiting for their answers.
  get busy() {
    return this.current !== null && this.current.waiting.size > 0;
  }

  // Whether a worker has started and runs: starts one first if none runs.
  async whenStarted() {
    this.start();
    const current = this.current;
    return current !== null && (await current.started) && current.ended === null;
  }

  // Sends a request and gives its answer; starts a worker first if none runs.
  async ask(op, ...args) {
    this.start();
    const current = this.current;
    if (current === null) {
      this.onFailure(this.unable);
      throw new EngineFailure(this.unable);
    }
    if (!(await current.started) || current.ended !== null) {
      throw new EngineFailure(current.ended);
    }
    return new Promise((resolve, reject) => {
      const id = this.next++;
      current.waiting.set(id, {resolve, reject});
      current.worker.postMessage({id, op, args});
    });
  }

  // Ends the worker; its requests under way fail as 'stopped'.
  stop() {
    if (this.current !== null) this.end(this.current, 'stopped');
  }

  end(current, kind) {
    current.worker.terminate();
    current.ended = kind;
    if (this.current === current) this.current = null;
    current.markStarted(false);
    for (const w of current.waiting.values()) w.reject(new EngineFailure(kind));
    current.waiting.clear();
  }

  broken(current) {
    if (this.current !== current) return;
    const kind = current.ready ? 'restarted' : 'unable';
    if (kind === 'unable') this.unable = kind;
    this.onFailure(kind);
    this.end(current, kind);
    if (kind === 'restarted') this.start();
  }
}

// Workers beside a view's own, so that it deals on every core. One that
// fails after it started is replaced at once (EngineWorker does that); one
// that could not start is dropped, and the next fill() starts another.
// onFailure(kind) as EngineWorker's.
export class EngineHelpers {
  constructor(onFailure) {
    this.onFailure = onFailure;
    this.workers = [];
  }

  // Starts helpers until `count` of them run or are starting.
  fill(count) {
    while (this.workers.length < count) {
      const helper = new EngineWorker((kind) => {
        const at = this.workers.indexOf(helper);
        if (kind === 'unable' && at >= 0) this.workers.splice(at, 1);
        this.onFailure(kind);
      });
      this.workers.push(helper);
      helper.start();
    }
  }
}

// One worker per core, eight at most. The tests and the benchmark set
// window.handoddsWorkers before the page's script runs; nothing a player
// sees or types reaches it.
export function workerCount() {
  const chosen = Number(window.handoddsWorkers);
  const cores =
    Number.isInteger(chosen) && chosen >= 1 ? chosen : Number(navigator.hardwareConcurrency) || 1;
  return Math.max(1, Math.min(8, Math.floor(cores)));
}
