// The engine's workers: the engine's own worker, started from the engine's
// text in the page, the helper workers beside it that deal on the other
// cores, and the one way a request fails (EngineFailure, after the page has
// said so). ask and askHelper send requests; asking wraps an event handler
// that asks.
import {$, show, t} from './state.js';

// ---- The engine -----------------------------------------------------------
// The worker is started from a Blob of the engine's own text, so that a page
// opened from disk needs no file beside it. It says once whether the engine
// started. Every request that fails rejects with an EngineFailure, and
// only after the page has said so: an engine that cannot start is named
// once; a worker that fails after it started (its memory may be spoilt) is
// replaced at once. Whatever asked just stops.
export class EngineFailure extends Error {}
export const engine = {worker: null, started: null, next: 0, waiting: new Map(),
                unable: null};

// WebAssembly SIMD, which the engine is built with: a function that makes
// a vector, which a browser without it refuses to validate.
const SIMD_PROBE = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10,
  1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
function hasSimd() {
  try {
    return typeof WebAssembly === 'object' && WebAssembly.validate(SIMD_PROBE);
  } catch (e) {
    return false;
  }
}

function failAll(message) {
  for (const w of engine.waiting.values()) w.reject(new EngineFailure(message));
  engine.waiting.clear();
}

export function startEngine() {
  if (!hasSimd()) {
    engine.unable = 'engineNoSimd';
    show('engine-notice', () => t('engineNoSimd'));
    return;
  }
  const worker = new Worker(URL.createObjectURL(new Blob(
      [$('engine-source').textContent], {type: 'text/javascript'})));
  engine.worker = worker;
  let markStarted;
  engine.started = new Promise((resolve) => {
    markStarted = resolve;
  });
  let started = false;
  const broken = (message) => {
    if (engine.worker !== worker) return;
    worker.terminate();
    engine.worker = null;
    failAll(message);
    if (started) {
      show('engine-notice', () => t('engineRestarted'));
      startEngine();
    } else {
      engine.unable = 'engineUnable';
      show('engine-notice', () => t('engineUnable'));
    }
    markStarted(false);
  };
  worker.onmessage = (event) => {
    const {id, result, error, ready, failed} = event.data;
    if (ready === true) {
      started = true;
      markStarted(true);
    } else if (failed !== undefined) {
      broken(failed);
    } else if (error !== undefined) {
      broken(error);
    } else {
      const w = engine.waiting.get(id);
      engine.waiting.delete(id);
      if (w !== undefined) w.resolve(result);
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    broken(event.message || 'the worker failed');
  };
}

export async function ask(op, ...args) {
  // (The worker may fail while this waits for it to start.)
  const started = engine.worker !== null && await engine.started;
  if (!started || engine.worker === null) {
    if (engine.unable !== null) show('engine-notice', () => t(engine.unable));
    throw new EngineFailure('no engine');
  }
  return new Promise((resolve, reject) => {
    const id = engine.next++;
    engine.waiting.set(id, {resolve, reject});
    engine.worker.postMessage({id, op, args});
  });
}

// ---- The helpers ------------------------------------------------------------
// Workers beside the engine's, so that a run deals on every core: each
// deals its stretch of the one stream, and the engine's worker joins them.
// One that fails is ended and left out of the pass under way, which stops;
// the next pass starts a new one.
export const helpers = [];

function startHelper() {
  const helper = {worker: new Worker(URL.createObjectURL(new Blob(
      [$('engine-source').textContent], {type: 'text/javascript'}))),
                  next: 0, waiting: new Map()};
  helper.started = new Promise((resolve) => {
    helper.markStarted = resolve;
  });
  const broken = (message) => {
    const at = helpers.indexOf(helper);
    if (at < 0) return;
    helpers.splice(at, 1);
    helper.worker.terminate();
    for (const w of helper.waiting.values()) w.reject(new EngineFailure(message));
    helper.waiting.clear();
    helper.markStarted(false);
    show('engine-notice', () => t('engineRestarted'));
  };
  helper.worker.onmessage = (event) => {
    const {id, result, error, ready, failed} = event.data;
    if (ready === true) {
      helper.markStarted(true);
    } else if (failed !== undefined || error !== undefined) {
      broken(failed !== undefined ? failed : error);
    } else {
      const w = helper.waiting.get(id);
      helper.waiting.delete(id);
      if (w !== undefined) w.resolve(result);
    }
  };
  helper.worker.onerror = (event) => {
    event.preventDefault();
    broken(event.message || 'the worker failed');
  };
  helpers.push(helper);
}

export async function askHelper(helper, op, ...args) {
  if (!await helper.started) throw new EngineFailure('no helper');
  return new Promise((resolve, reject) => {
    const id = helper.next++;
    helper.waiting.set(id, {resolve, reject});
    helper.worker.postMessage({id, op, args});
  });
}

// Starts the helpers the device's cores call for, those not running yet.
// A pass does so at its start; the form does so as soon as the player turns
// to it, so that by the first Run the helpers have loaded and warmed up
// their engines (some tens of milliseconds each) and the first pass waits
// for none of them.
export function startHelpers() {
  if (engine.worker === null) return;
  while (helpers.length < workerCount() - 1) startHelper();
}

// One worker per core, eight at most. The tests and the benchmark set
// window.handoddsWorkers before the page's script runs; nothing a player
// sees or types reaches it.
export function workerCount() {
  const chosen = Number(window.handoddsWorkers);
  const cores = Number.isInteger(chosen) && chosen >= 1
    ? chosen : Number(navigator.hardwareConcurrency) || 1;
  return Math.max(1, Math.min(8, Math.floor(cores)));
}

// An event handler that asks the engine: a failed request ends it
// quietly, as the page has said so already.
export const asking = (handler) => (...args) => {
  handler(...args).catch((e) => {
    if (!(e instanceof EngineFailure)) throw e;
  });
};
