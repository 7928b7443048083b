// The deck view's worker: a client of worker_client.js of the view's own
// (from the same engine text as the simulation's, so that the two views
// never wait for each other), started by the view's first request and
// ended by Cancel while it counts (stopEngine); the next request starts a
// fresh one. Beside it, helpers: the first started by the first table over
// a group's copies, which it works out, the others by the first
// description dealt, so that a batch is dealt on every core. Their failures are said
// in the view's refusal line, in the page's words.
import {handoddsEngineFailure} from '../texts.js';
import {EngineHelpers, EngineWorker, workerCount} from '../worker_client.js';
import {$, language} from './state.js';

const said = (kind) => {
  $('dv-refusal').textContent = handoddsEngineFailure(language(), kind);
};
const engine = new EngineWorker(said);
const helpers = new EngineHelpers(() => said('restarted'));
export const ask = (op, ...args) => engine.ask(op, ...args);
export const stopEngine = () => engine.stop();

// A request that need not hold up the next answer (the table over a
// group's copies, the fewest copies): sent to the first helper where the
// device has another core, else to the view's own worker.
export function askAside(op, ...args) {
  if (workerCount() < 2) return ask(op, ...args);
  helpers.fill(1);
  return helpers.workers[0].ask(op, ...args);
}

// The workers a batch is dealt on, the view's own first, each as
// {started, ask}: started() resolves once it can answer (false if it
// cannot), so that a helper still loading takes no piece. A helper busy
// with other work (a table over the copies) takes none either: a piece it
// took would wait behind that work, and the batch with it.
export function dealers() {
  helpers.fill(workerCount() - 1);
  const free = helpers.workers.slice(0, workerCount() - 1).filter((w) => !w.busy);
  return [engine, ...free].map((w) => ({
    started: () => w.whenStarted(),
    ask: (op, ...args) => w.ask(op, ...args),
  }));
}
