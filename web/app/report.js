// A pass shown: its report beside the exact odds and the facts of its run,
// the address it leaves (the page's, the tab's note of the last pass dealt,
// and the link to share with its Copy button), then its deck's chart.
import {handoddsAddress} from '../clock.js';
import {showOdds} from './chart.js';
import {engine} from './engine.js';
import {$, DEALT_KEY, fill, show, state, t} from './state.js';

// Shows a pass that ended: its report beside the exact odds, its address
// (the page's own, and the link to share) and its deck's chart and table.
export function showPass(run, report, exact, rows, fromLink) {
  // A worker replaced before this pass has been said enough.
  if (engine.unable === null) show('engine-notice', null);
  state.passes += 1;
  $('run').textContent = t('onceMore');
  state.report = {run, report, exact, fromLink};
  drawReport();
  // Said once by a screen reader; the report itself is a table to read.
  show('status', () => fill(t('done'), {p: report[0].number}));
  $('result').hidden = false;
  const address = handoddsAddress(run);
  try {
    history.replaceState(null, '', address);
  } catch (e) {
    // Some browsers refuse to change the address of a page from disk;
    // the link below still holds it.
  }
  try {
    sessionStorage.setItem(DEALT_KEY, address);
  } catch (e) {
    // Without it a reload of a page from disk deals again at once.
  }
  // A page opened from disk has an address no one else can open, and which
  // may name the user: its link holds the question and the seed alone.
  const fromDisk = location.protocol === 'file:';
  $('share').value = fromDisk ? address : location.href.split('#')[0] + address;
  $('share-note').hidden = !fromDisk;
  show('copy-status', null);
  showOdds(run.deck, run.targets, rows);
  document.body.dataset.passes = String(state.passes);
}

export function drawReport() {
  const {run, report, exact, fromLink} = state.report;
  const body = $('report').tBodies[0];
  body.textContent = '';
  report.forEach((line, i) => {
    const row = body.insertRow();
    const head = document.createElement('th');
    head.scope = 'row';
    head.textContent = t('labels')[i];
    if (state.language !== 'ja') head.title = line.label;
    row.appendChild(head);
    const dealt = row.insertCell();
    dealt.className = 'dealt';
    dealt.textContent = line.number + '%';
    const odds = row.insertCell();
    odds.className = 'exact';
    odds.textContent = exact[i].number + '%';
  });
  $('fact-deck').textContent = run.deck;
  $('fact-targets').textContent = run.targets;
  $('fact-trials').textContent = run.trials;
  $('fact-seed').textContent = run.seed;
  $('fact-zone').textContent = run.zone;
  $('from-link').hidden = !fromLink;
}

$('copy').addEventListener('click', async () => {
  $('share').select();
  try {
    await navigator.clipboard.writeText($('share').value);
    show('copy-status', () => t('copied'));
  } catch (e) {
    // Without the clipboard the link stays selected for the user to copy.
  }
});
