// The page's worker: the engine (the C++ batch and odds built to
// WebAssembly, createHandoddsEngine, placed before this text in the same
// Blob) answering the page's requests one at a time. A request is
// {id, op, args}; the answer {id, result} or {id, error}. First of all it
// sends {ready: true}, or {failed} when the engine cannot start. The page's
// side of this is worker_client.js.
'use strict';

const handoddsApi = createHandoddsEngine().then((m) => {
  const seededState = m.cwrap('page_seeded_state', 'number', ['number']);
  const deckAllowed = m.cwrap('page_deck_allowed', 'number', ['number']);
  const minTargets = m.cwrap('page_min_targets', 'number', ['number']);
  const targetsAllowed = m.cwrap('page_targets_allowed', 'number', ['number', 'number']);
  const run = m.cwrap('page_run', 'number', ['number', 'number', 'number', 'number']);
  const stretch = m.cwrap('page_stretch', 'number', Array(6).fill('number'));
  const join = m.cwrap('page_join', 'number', Array(5).fill('number'));
  const label = m.cwrap('page_label', 'string', ['number']);
  const report = m.cwrap('page_report', 'number', Array(7).fill('number'));
  const exact = m.cwrap('page_exact', 'number', ['number', 'number']);
  const table = m.cwrap('page_table', 'number', ['number']);
  const fewest = m.cwrap('page_fewest_targets', 'number', ['number', 'number', 'string']);

  // The records of web/page_engine.h, read at the address a call gives
  // (the views are taken after the call, as the memory may have grown).
  const REPORT_LINES = 7;
  const FIGURE_BYTES = 12; // kPageFigureBytes
  const FIGURES_BYTES = REPORT_LINES * FIGURE_BYTES; // PageFigures
  const ROW_BYTES = 4 + FIGURES_BYTES; // PageTableRow
  const labels = Array.from({length: REPORT_LINES}, (_, i) => label(i));
  const figures = (at) =>
    Array.from({length: REPORT_LINES}, (_, i) => m.UTF8ToString(at + i * FIGURE_BYTES));
  // A report's seven lines as {label, number}.
  const lines = (at) => figures(at).map((number, i) => ({label: labels[i], number}));

  // The deck view's requests (web/deck_engine.h): the description's text
  // in, placed in the engine's memory (it may be longer than the stack
  // allows) and passed with its length, as it may hold a NUL; and the
  // engine's JSON answer out.
  const newText = (text) => {
    const bytes = m.lengthBytesUTF8(text) + 1;
    const at = m._malloc(bytes);
    m.stringToUTF8(text, at, bytes);
    return at;
  };
  const deckCall = (name, text, ...rest) => {
    const described = String(text);
    const at = newText(described);
    try {
      const answer = m['_' + name](at, m.lengthBytesUTF8(described), ...rest);
      return JSON.parse(m.UTF8ToString(answer));
    } finally {
      m._free(at);
    }
  };
  const deckOps = {
    deckSolve(text) {
      return deckCall('deck_engine_solve', text);
    },
    deckVary(text, group) {
      return deckCall('deck_engine_vary', text, group);
    },
    deckList(text) {
      return deckCall('deck_engine_list', text);
    },
    // A piece of a dealt batch: its counts, and the milliseconds it took.
    deckDeal(text, first, count) {
      const began = performance.now();
      const answer = deckCall('deck_engine_deal', text, first >>> 0, count >>> 0);
      return {...answer, ms: performance.now() - began};
    },
    // The figures of the pieces' counts added up, passed as doubles (every
    // count is a whole number well below 2^53).
    deckDealt(text, counts) {
      const at = m._malloc(8 * counts.length + 8);
      try {
        m.HEAPF64.set(counts, at >> 3);
        const described = String(text);
        const place = newText(described);
        try {
          const answer = m.UTF8ToString(
            m._deck_engine_dealt(place, m.lengthBytesUTF8(described), at, counts.length),
          );
          if (answer === '') throw new Error('deckDealt: counts of another shape');
          return JSON.parse(answer);
        } finally {
          m._free(place);
        }
      } finally {
        m._free(at);
      }
    },
    // A list from a file, as its bytes: the reader itself refuses bytes
    // that are not UTF-8, as it refuses them from the console's file.
    deckListBytes(bytes) {
      const at = m._malloc(bytes.length + 1);
      try {
        m.HEAPU8.set(bytes, at);
        m.HEAPU8[at + bytes.length] = 0;
        return JSON.parse(m.UTF8ToString(m._deck_engine_list(at, bytes.length)));
      } finally {
        m._free(at);
      }
    },
    deckSample(text, seed) {
      return deckCall('deck_engine_sample', text, seed >>> 0);
    },
    deckFewest(text, group, whole, decimals) {
      const digits = newText(String(decimals).replace(/[^0-9]/g, ''));
      try {
        return deckCall('deck_engine_fewest', text, group, whole, digits);
      } finally {
        m._free(digits);
      }
    },
  };

  return {
    ...deckOps,
    limits(deck, targets) {
      const deckOk = deckAllowed(deck) !== 0;
      return {
        deckAllowed: deckOk,
        minTargets: deckOk ? minTargets(deck) : null,
        targetsAllowed: deckOk && targetsAllowed(deck, targets) !== 0,
      };
    },
    seededState(seed) {
      return seededState(seed) >>> 0;
    },
    // PageBatch: seven tallies, then the state, each a 32-bit word.
    run(deck, targets, trials, state) {
      const at = run(deck, targets, trials, state) >> 2;
      return {
        tallies: Array.from(m.HEAP32.subarray(at, at + REPORT_LINES)),
        state: m.HEAPU32[at + REPORT_LINES],
      };
    },
    // PageStretch: the trials by target cards dealt (0 to 6), then the
    // lead, the values and the state, each a 32-bit word; and the
    // milliseconds the dealing took here, by which the page sizes its
    // rounds without the messages' own latency.
    stretch(deck, targets, trials, from, offset, warmUp) {
      const began = performance.now();
      const at = stretch(deck, targets, trials, from, offset, warmUp) >> 2;
      return {
        ended: Array.from(m.HEAP32.subarray(at, at + 7)),
        lead: m.HEAPU32[at + 7],
        values: m.HEAPU32[at + 8],
        state: m.HEAPU32[at + 9],
        ms: performance.now() - began,
      };
    },
    // PageValues: the trials by target cards dealt, then whether the last
    // value ended a trial.
    join(deck, targets, values, from, offset) {
      const at = join(deck, targets, values, from, offset) >> 2;
      return {ended: Array.from(m.HEAP32.subarray(at, at + 7)), endsTrial: m.HEAP32[at + 7] !== 0};
    },
    // The tallies in report order; the engine works out the first, at least
    // one, from the six after it.
    report(trialCount, tallies) {
      return lines(report(trialCount, ...tallies.slice(1)));
    },
    exact(deck, targets) {
      return lines(exact(deck, targets));
    },
    // PageTable: the row count, then the rows.
    table(deck) {
      const at = table(deck);
      const rows = m.HEAP32[at >> 2];
      return Array.from({length: rows}, (_, i) => {
        const row = at + 4 + i * ROW_BYTES;
        return {targets: m.HEAP32[row >> 2], numbers: figures(row + 4)};
      });
    },
    fewest(deck, whole, decimals) {
      return fewest(deck, whole, decimals);
    },
  };
});

// The browser compiles the module's functions first with a quick baseline
// compiler, and again, optimized, only once a function has run a while; a
// call under way keeps the code it started with. So a player's first pass
// would deal most of its trials in the slow code. Before it says it is
// ready, the worker deals a few short stretches of each kind of deck the
// lanes treat apart (one target card at most, a few, many; one mask word
// and more), joins them, and works out the odds a pass shows, so that the
// first pass finds them optimized. Some 10 ms; measured in a fresh worker,
// its first stretches of a million trials took twice as long without it.
const WARM_DECKS = [
  [200, 1],
  [40, 3],
  [30, 20],
  [60, 20],
  [6, 1],
];
function warmUp(api) {
  const from = api.seededState(1);
  for (let round = 0; round < 2; ++round) {
    for (const [deck, targets] of WARM_DECKS) {
      const s = api.stretch(deck, targets, 10000, from, 1000, 1000);
      api.join(deck, targets, s.values, from, 0);
    }
  }
  for (const [deck, targets] of WARM_DECKS) {
    api.limits(deck, targets);
    api.report(1000, [1000, 500, 300, 100, 50, 30, 20]);
    api.exact(deck, targets);
    api.table(deck);
  }
}

// Said once: whether the engine started, so that a page whose engine cannot
// start says so at once rather than at its first request.
handoddsApi
  .then((api) => {
    warmUp(api);
    self.postMessage({ready: true});
  })
  .catch((error) => self.postMessage({failed: String(error)}));

self.onmessage = (event) => {
  const {id, op, args} = event.data;
  handoddsApi
    .then((api) => {
      if (!Object.prototype.hasOwnProperty.call(api, op)) {
        throw new Error('unknown request ' + op);
      }
      self.postMessage({id, result: api[op](...args)});
    })
    .catch((error) => {
      self.postMessage({id, error: String(error)});
    });
};
