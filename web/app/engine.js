// The simulation's workers, each a client of worker_client.js: the
// engine's own worker and the helper workers beside it that deal on the
// other cores, with the engine's notice as the one place their failures
// are said. ask sends a request to the engine's worker, a helper's ask to
// the helper; asking wraps an event handler that asks.
import {EngineFailure, EngineHelpers, EngineWorker, workerCount} from '../worker_client.js';
import {handoddsEngineFailure} from '../texts.js';
import {show, state} from './state.js';

// ---- The engine -----------------------------------------------------------
// The engine's own worker, started with the page so that a page whose
// engine cannot start says so at once. Its failures are said in the
// engine's notice: an engine that cannot start once (and again when asked),
// a worker replaced after it failed each time.
export const engine = new EngineWorker((kind) => {
  show('engine-notice', () => handoddsEngineFailure(state.language, kind));
});
export const startEngine = () => engine.start();
export const ask = (op, ...args) => engine.ask(op, ...args);

// ---- The helpers ------------------------------------------------------------
// Workers beside the engine's, so that a run deals on every core: each
// deals its stretch of the one stream, and the engine's worker joins them.
// The pass under way stops when one fails; one that failed after it
// started is replaced at once, one that could not start is dropped, and
// the next pass starts another.
const pool = new EngineHelpers(() => {
  show('engine-notice', () => handoddsEngineFailure(state.language, 'restarted'));
});
export const helpers = pool.workers;

// Starts the helpers the device's cores call for, those not running yet.
// A pass does so at its start; the form does so as soon as the player turns
// to it, so that by the first Run the helpers have loaded and warmed up
// their engines (some tens of milliseconds each) and the first pass waits
// for none of them.
export function startHelpers() {
  if (!engine.running) return;
  pool.fill(workerCount() - 1);
}
export {workerCount};

// An event handler that asks the engine: a failed request ends it
// quietly, as the page has said so already.
export const asking =
  (handler) =>
  (...args) => {
    handler(...args).catch((e) => {
      if (!(e instanceof EngineFailure)) throw e;
    });
  };
