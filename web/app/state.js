// The simulation view's one state object and the small tools its other
// files use: $ for an element by id, t for a text in the page's language,
// fill for a text's {values}, and show, which writes a text into an element
// and again after a language switch. Also the keys the page keeps in the
// browser's storage.
import {HANDODDS_TEXTS} from '../texts.js';

export const $ = (id) => document.getElementById(id);
// What the page keeps in the browser's storage: the language chosen, and the
// address of the last pass dealt in this tab (which tells a reload).
export const LANGUAGE_KEY = 'handodds-language';
export const DEALT_KEY = 'handodds-dealt';

// All the page holds, in one place (the engine's workers are engine.js's).
export const state = {
  language: 'ja',
  // Notices and answers are kept as keys with values, so that a language
  // switch rewrites them too: element id -> () => text.
  shown: new Map(),
  passes: 0, // passes shown
  running: null, // {cancelled} of the pass under way
  report: null, // the last pass shown: {run, report, exact, fromLink}
  table: null, // its deck's odds: {deck, targets, rows, picked}
  waitingRun: null, // a link's run that waits for its button
};

// The language remembered from an earlier visit.
try {
  if (localStorage.getItem(LANGUAGE_KEY) === 'en') state.language = 'en';
} catch (e) {
  // Storage may be refused (private windows, pages from disk in some
  // browsers): the page is then Japanese at every start.
}
export const t = (key) => HANDODDS_TEXTS[state.language][key];
export const fill = (template, values) =>
  template.replace(/\{(\w+)\}/g, (_, k) => String(values[k]));

// Shows make() in element `id` (null empties it), and again after a
// language switch.
export function show(id, make) {
  if (make === null) state.shown.delete(id);
  else state.shown.set(id, make);
  $(id).textContent = make === null ? '' : make();
}
