// The deck view's worker: a client of worker_client.js of the view's own
// (from the same engine text as the simulation's, so that the two views
// never wait for each other), started by the view's first request and
// ended by Cancel (stopEngine); the next request starts a fresh one. Its
// failures are said in the view's refusal line, in the page's words.
import {handoddsEngineFailure} from '../texts.js';
import {EngineWorker} from '../worker_client.js';
import {$, language} from './state.js';

const engine = new EngineWorker((kind) => {
  $('dv-refusal').textContent = handoddsEngineFailure(language(), kind);
});
export const ask = (op, ...args) => engine.ask(op, ...args);
export const stopEngine = () => engine.stop();
