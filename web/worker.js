// The page's worker: the engine (the C++ batch and odds built to
// WebAssembly, createHandoddsEngine, placed before this text in the same
// Blob) answering the page's requests one at a time. A request is
// {id, op, args}; the answer {id, result} or {id, error}. First of all it
// sends {ready: true}, or {failed} when the engine cannot start.
'use strict';

const handoddsApi = createHandoddsEngine().then((m) => {
  const seededState = m.cwrap('page_seeded_state', 'number', ['number']);
  const deckAllowed = m.cwrap('page_deck_allowed', 'number', ['number']);
  const minTargets = m.cwrap('page_min_targets', 'number', ['number']);
  const targetsAllowed =
      m.cwrap('page_targets_allowed', 'number', ['number', 'number']);
  const run = m.cwrap('page_run', 'string',
                      ['number', 'number', 'number', 'number']);
  const report = m.cwrap('page_report', 'string', Array(8).fill('number'));
  const exact = m.cwrap('page_exact', 'string', ['number', 'number']);
  const table = m.cwrap('page_table', 'string', ['number']);
  const fewest = m.cwrap('page_fewest_targets', 'number',
                         ['number', 'number', 'string']);

  // Report lines "<label><number>%" as {label, number}.
  const lines = (text) => text.trimEnd().split('\n').map((line) => {
    const m = /^(.*?)(-?[0-9]+\.[0-9]{6})%$/.exec(line);
    return {label: m[1], number: m[2]};
  });

  return {
    limits(deck, targets) {
      const deckOk = deckAllowed(deck) !== 0;
      return {
        deckAllowed: deckOk,
        minTargets: deckOk ? minTargets(deck) : null,
        targetsAllowed: deckOk && targetsAllowed(deck, targets) !== 0,
      };
    },
    seededState(seed) { return seededState(seed) >>> 0; },
    run(deck, targets, trials, state) {
      const values = run(deck, targets, trials, state).split(',').map(Number);
      return {tallies: values.slice(0, 7), state: values[7] >>> 0};
    },
    report(trialCount, tallies) { return lines(report(trialCount, ...tallies)); },
    exact(deck, targets) { return lines(exact(deck, targets)); },
    table(deck) {
      return table(deck).trimEnd().split('\n').map((row) => {
        const cells = row.split(' ');
        return {targets: Number(cells[0]), numbers: cells.slice(1)};
      });
    },
    fewest(deck, whole, decimals) { return fewest(deck, whole, decimals); },
  };
});

// Said once: whether the engine started, so that a page whose engine cannot
// start says so at once rather than at its first request.
handoddsApi.then(() => self.postMessage({ready: true}),
                 (error) => self.postMessage({failed: String(error)}));

self.onmessage = (event) => {
  const {id, op, args} = event.data;
  handoddsApi.then((api) => {
    if (!Object.prototype.hasOwnProperty.call(api, op)) {
      throw new Error('unknown request ' + op);
    }
    self.postMessage({id, result: api[op](...args)});
  }).catch((error) => {
    self.postMessage({id, error: String(error)});
  });
};
