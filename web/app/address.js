// The address followed: a link's answers put into the form and checked, and
// its run dealt from its seed, or left waiting for a click when it is long
// or the page was reloaded; the same on every later change of the #...
import {
  handoddsAddress,
  handoddsReadAddress,
  handoddsReadSeed,
  handoddsZoneValid,
} from '../clock.js';
import {asking} from './engine.js';
import {checkAnswers, waitForClick} from './form.js';
import {cancelRun, startRun} from './run.js';
import {$, DEALT_KEY, show, state, t} from './state.js';

// An address that holds a run: its answers go into the form, whole, and
// are checked as typed ones; with a valid seed and zone as well, the run is
// dealt from that seed. A run under way is cancelled first: the form is
// the link's now. A run of more than LINK_TRIALS_UNASKED trials, or one
// whose page was reloaded or came back from the history, waits for a
// click: opening a link, or reloading a page, should not start a long
// run by itself. The address does nothing else.
const LINK_TRIALS_UNASKED = 100000000;
export async function followAddress(onLoad) {
  const fields = handoddsReadAddress(location.hash);
  if (fields === null) return;
  cancelRun();
  waitForClick(null);
  for (const name of ['deck', 'targets', 'trials']) {
    if (name in fields) $(name).value = fields[name];
  }
  if (!('seed' in fields)) return;
  const values = await checkAnswers();
  const seed = handoddsReadSeed(fields.seed);
  const zoneOk = 'zone' in fields && handoddsZoneValid(fields.zone);
  if (seed === null) show('link-notice', () => t('badSeed'));
  else if (!zoneOk) show('link-notice', () => t('badZone'));
  else show('link-notice', null);
  if (values === null || seed === null || !zoneOk) return;
  const run = {...values, seed, zone: fields.zone};
  if (run.trials > LINK_TRIALS_UNASKED || (onLoad && !freshlyOpened())) {
    waitForClick(run);
    return;
  }
  await startRun(run, true);
}

// Whether the page was opened afresh, not reloaded or brought back from
// the history. A page from disk has no navigation entry in Chromium, so
// the address of the last pass dealt in this tab tells too.
function freshlyOpened() {
  const entry = performance.getEntriesByType('navigation')[0];
  if (entry !== undefined && entry.type !== 'navigate') return false;
  try {
    return sessionStorage.getItem(DEALT_KEY) !== location.hash;
  } catch (e) {
    return true;
  }
}

$('link-run').addEventListener(
  'click',
  asking(async () => {
    if (state.waitingRun === null) return;
    await startRun(state.waitingRun, true);
  }),
);

window.addEventListener(
  'hashchange',
  asking(async () => {
    if (state.report !== null && location.hash === handoddsAddress(state.report.run)) {
      return;
    }
    await followAddress(false);
  }),
);
