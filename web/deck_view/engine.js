// The deck view's worker: the engine started from its text in the page,
// one request at a time (ask), ended by Cancel (stopEngine).
import {$} from './state.js';

// A worker of the view's own, from the engine's text in the page. One
// request at a time; a newer text waits for the answer in hand and
// replaces any text waiting before it. Cancelling ends the worker and
// starts a fresh one.
const engine = {worker: null, ready: null, next: 0, waiting: new Map()};
function startEngine() {
  const worker = new Worker(URL.createObjectURL(new Blob(
      [$('engine-source').textContent], {type: 'text/javascript'})));
  engine.worker = worker;
  engine.ready = new Promise((resolve) => {
    worker.addEventListener('message', (event) => {
      const data = event.data;
      if (data.ready) { resolve(true); return; }
      if ('failed' in data) { resolve(false); return; }
      const w = engine.waiting.get(data.id);
      if (w === undefined) return;
      engine.waiting.delete(data.id);
      if ('error' in data) w.reject(new Error(data.error));
      else w.resolve(data.result);
    });
    worker.addEventListener('error', () => resolve(false));
  });
}
export async function ask(op, ...args) {
  if (engine.worker === null) startEngine();
  if (!(await engine.ready)) throw new Error('engine');
  return new Promise((resolve, reject) => {
    const id = engine.next++;
    engine.waiting.set(id, {resolve, reject});
    engine.worker.postMessage({id, op, args});
  });
}
export function stopEngine() {
  if (engine.worker !== null) engine.worker.terminate();
  engine.worker = null;
  for (const w of engine.waiting.values()) w.reject(new Error('cancelled'));
  engine.waiting.clear();
}
