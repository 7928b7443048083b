// The deck view's answers: every edit asks the solver, one request at a
// time with the last text always answered, beyond the exact budget a batch
// dealt on every core, a progress bar with Cancel, the odds or the refusal
// beside its field, the table over a group's copies with its chart (the
// current count marked) and the fewest copies for at least P%.
import {handoddsFoldFullWidth, handoddsReadPercent} from '../clock.js';
import {
  handoddsConditionSentence,
  handoddsDeckProblem,
  handoddsFieldProblem,
} from '../deck_texts.js';
import {EngineFailure} from '../worker_client.js';
import {chartBox, drawChart} from './charts.js';
import {dealBatch} from './dealing.js';
import {ask, askAside, stopEngine} from './engine.js';
import {view} from './layout.js';
import {markDealt, showOpening} from './opening.js';
import {sampleAfterShow} from './sample.js';
import {updateShare} from './share.js';
import {$, describe, el, fill, language, state, t} from './state.js';

// `running` the job under way ({text, fields, faults, load, phase,
// dropped}), `pending` the newer text waiting for it, `last` the job and
// result shown, `started` once any job has been.
export const answer = {
  busy: false,
  pending: null,
  running: null,
  last: null,
  started: false,
  timer: 0,
};
// A form edit's answer mostly comes within a frame or a few; its progress
// shows once it has taken this long, so that typing does not flash it. A
// text loaded (pasted, linked, reopened) shows it at once, and so does a
// batch to deal, as soon as the engine names it.
const PROGRESS_AFTER_MS = 100;

// What fills the form from a loaded text the engine read: load.js sets it,
// as form.js, which builds the form, imports this file.
let fillForm = () => {};
export function whenLoaded(filler) {
  fillForm = filler;
}

// The form (or the verbatim text) changed: ask again.
export function edited() {
  state.verbatim = null;
  request();
}
// Asks for the text the view holds now; `load` for a text pasted or
// linked, whose answer also fills the form. A newer text supersedes the
// one under way: its answer is never shown, and a batch being dealt for
// it stops at the pieces under way.
export function request(load = false) {
  const {text, fields, faults} =
    state.verbatim !== null ? {text: state.verbatim, fields: null, faults: []} : describe();
  $('dv-text').value = text;
  answer.pending = {text, fields, faults, load, phase: 'counting', dropped: false};
  if (answer.running !== null) answer.running.dropped = true;
  pump();
}

// The progress of the job under way: a bar that moves while counting
// (the engine counts in one call, with nothing to report until it ends),
// the share dealt while dealing.
function showProgress(job, share) {
  if (answer.running !== job) return;
  job.share = share;
  const bar = $('dv-progress-bar');
  if (share === undefined) {
    bar.removeAttribute('value');
    $('dv-progress-text').textContent = t('working');
  } else {
    bar.value = share;
    $('dv-progress-text').textContent = fill(t('dealing'), {n: job.openings});
  }
  $('dv-progress').hidden = false;
}

// Its words follow the page's language switch while it shows.
new MutationObserver(() => {
  const job = answer.running;
  if (job !== null && !$('dv-progress').hidden) showProgress(job, job.share);
}).observe(document.documentElement, {attributes: true, attributeFilter: ['lang']});

async function pump() {
  if (answer.busy || answer.pending === null) return;
  const job = answer.pending;
  answer.pending = null;
  answer.busy = true;
  answer.running = job;
  answer.started = true;
  // Where the player was (the field edited, the button that loaded the
  // text): Cancel puts them back there.
  job.focus = document.activeElement;
  // The figures shown answer another text: marked so at once (dimmed after
  // a moment by the style, for the same reason as the progress).
  view.dataset.state = 'working';
  $('dv-answer').setAttribute('aria-busy', 'true');
  // "Cancelled" or a failure said of the question before.
  if (answer.last === null) $('dv-status').textContent = '';
  clearTimeout(answer.timer);
  if (job.load) showProgress(job);
  else answer.timer = setTimeout(() => showProgress(job), PROGRESS_AFTER_MS);
  let result = null;
  try {
    result = await ask('deckSolve', job.text);
    if (result.ok && result.deal) {
      const {deal, description} = result;
      result = null;
      if (!job.dropped) {
        // A loaded text fills the form at once, not once it is dealt.
        if (job.load) fillForm(description);
        job.filled = job.load;
        job.phase = 'dealing';
        job.openings = deal.openings;
        clearTimeout(answer.timer);
        showProgress(job, 0);
        result = await dealBatch(job.text, deal, job, (share) => showProgress(job, share));
      }
    }
  } catch (e) {
    // The engine's failure is said by its worker's client; Cancel says its
    // own. The next edit is answered by a fresh worker.
    if (!(e instanceof EngineFailure)) throw e;
    result = null;
    if (!job.dropped) {
      // The figures of the text before answer nothing the form shows; the
      // refusal line keeps what the worker's client said of the failure.
      const said = $('dv-refusal').textContent;
      answer.last = null;
      clearFigures();
      $('dv-refusal').textContent = said;
      view.dataset.text = job.text;
      view.dataset.state = e.kind === 'stopped' ? 'cancelled' : 'failed';
    }
  } finally {
    clearTimeout(answer.timer);
    if (answer.running === job) {
      $('dv-progress').hidden = true;
      $('dv-answer').removeAttribute('aria-busy');
      answer.running = null;
    }
    answer.busy = false;
  }
  if (result !== null && !job.dropped) {
    if (job.load && result.ok && !job.filled) fillForm(result.description);
    show(job, ownFault(job, result));
  }
  pump();
}

// The reader stops at the first line it refuses; a field the form cannot
// write as meant is named as such, unless an earlier line is refused.
function ownFault(job, result) {
  const fault = job.faults[0];
  if (fault === undefined || (!result.ok && result.line > 0 && result.line < fault.line)) {
    return result;
  }
  return {
    ok: false,
    code: 'field_' + fault.code,
    line: fault.line,
    values: [],
    words: handoddsFieldProblem(fault.code, fault.what),
    input: fault.input,
  };
}
// Cancel: the job under way is dropped, and with it the figures of the
// text before, which the form no longer shows. A count cannot be stopped
// inside the engine, so its worker is ended (the next request starts a
// fresh one); a batch being dealt stops at the pieces under way.
$('dv-cancel').addEventListener('click', () => {
  const job = answer.running;
  answer.pending = null;
  if (job === null) return;
  job.dropped = true;
  if (job.phase === 'counting') stopEngine();
  answer.running = null;
  answer.last = null;
  $('dv-progress').hidden = true;
  $('dv-answer').removeAttribute('aria-busy');
  clearFigures();
  view.dataset.text = job.text;
  view.dataset.state = 'cancelled';
  // Said at the top, which stays in sight, and where the figures were.
  $('dv-status').textContent = t('cancelled');
  $('dv-readback').textContent = t('cancelled');
  if (job.focus && job.focus.isConnected && job.focus !== document.body) job.focus.focus();
});

// No figures: the tables emptied, the opening's sections hidden, the
// notices and the refusal line cleared.
function clearFigures() {
  clearNotices();
  showOpening({ok: false});
  $('dv-odds').tBodies[0].replaceChildren();
  $('dv-readback').textContent = '';
  $('dv-refusal').textContent = '';
  $('dv-held').replaceChildren();
  $('dv-vary').replaceChildren();
  $('dv-vary-group').replaceChildren();
  $('dv-vary-caption').textContent = '';
}

function clearNotices() {
  for (const n of view.querySelectorAll('.notice')) {
    // The address's notice and the deck list's are not the answer's.
    if (n.id !== 'dv-link-notice' && n.id !== 'dv-list-notice') n.textContent = '';
  }
  for (const i of view.querySelectorAll('[aria-invalid]:not(#dv-list)')) {
    i.removeAttribute('aria-invalid');
  }
}

export function show(job, result) {
  answer.last = {job, result};
  // For tests and tools: which text the figures shown answer.
  view.dataset.text = job.text;
  view.dataset.state = result.ok ? 'answered' : 'refused';
  clearNotices();
  showOpening(result);
  sampleAfterShow(job, result);
  const body = $('dv-odds').tBodies[0];
  body.replaceChildren();
  if (!result.ok) {
    const message = handoddsDeckProblem(language(), result);
    const fieldId = job.fields && result.line > 0 ? job.fields[result.line - 1] : null;
    if (fieldId && $(fieldId + '-notice')) {
      $(fieldId + '-notice').textContent = message;
      // The input the form's own check named, else the input of the row
      // that holds the value refused (as the reader read it), else its first.
      const inputs =
        $(fieldId).tagName === 'INPUT'
          ? [$(fieldId)]
          : [...$(fieldId).querySelectorAll('input:not([type="checkbox"])')];
      const values = (result.values || []).map(String);
      const input =
        (result.input && $(result.input)) ||
        inputs.find((i) => values.includes(handoddsFoldFullWidth(i.value).trim())) ||
        inputs[0];
      if (input) input.setAttribute('aria-invalid', 'true');
    } else if (job.fields === null && result.line > 0) {
      $('dv-text-notice').textContent = fill(t('lineOf'), {n: result.line, m: message});
    }
    $('dv-refusal').textContent = fill(t('refused'), {
      m: result.line > 0 ? fill(t('lineOf'), {n: result.line, m: message}) : message,
    });
    $('dv-status').textContent = '';
    $('dv-held').replaceChildren();
    $('dv-vary').replaceChildren();
    return;
  }
  const row = (label, percent, cls) =>
    el('tr', {class: cls}, el('th', {scope: 'row', text: label}), el('td', {text: percent + '%'}));
  body.append(row(t('questionLine'), result.question, 'dv-question'));
  const said = (w) => handoddsConditionSentence(language(), w.text);
  for (const w of result.wants) body.append(row(said(w), w.percent, 'dv-want'));
  $('dv-status').textContent = fill(t('answerSpoken'), {p: result.question});
  $('dv-readback').textContent = fill(t('readBack'), {s: result.wants.map(said).join(t('or'))});
  const held = $('dv-held');
  held.replaceChildren();
  for (const g of result.held) {
    const table = el(
      'table',
      {class: 'dv-held-table'},
      el('caption', {text: g.name}),
      el(
        'thead',
        {},
        el(
          'tr',
          {},
          el('th', {scope: 'col', text: t('copiesColumn')}),
          el('th', {scope: 'col', text: t('percentColumn')}),
        ),
      ),
    );
    const tbody = el('tbody');
    g.percents.forEach((p, n) =>
      tbody.append(
        el('tr', {}, el('th', {scope: 'row', text: String(n)}), el('td', {text: p + '%'})),
      ),
    );
    table.append(tbody);
    held.append(table);
  }
  const select = $('dv-vary-group');
  const chosen = Math.min(state.varyGroup, Math.max(0, result.held.length - 1));
  select.replaceChildren(
    ...result.held.map((g, i) => el('option', {value: i, text: g.name, selected: i === chosen})),
  );
  state.varyGroup = chosen;
  markDealt(result);
  updateShare(job.text);
  vary(job.text, result);
}

// The table over a group's copies takes some solves (hundreds of
// milliseconds for a grown description): it is worked out beside the
// solver's worker, so that the next keystroke's answer does not wait for
// it, one at a time, a newer one replacing any waiting.
const tables = {busy: false, waiting: null};
async function vary(text, result) {
  tables.waiting = {text, result};
  if (tables.busy) return;
  tables.busy = true;
  try {
    while (tables.waiting !== null) {
      const next = tables.waiting;
      tables.waiting = null;
      await varyOnce(next.text, next.result);
    }
  } finally {
    tables.busy = false;
  }
}

async function varyOnce(text, result) {
  const target = $('dv-vary');
  view.dataset.vary = 'working';
  if (result.held.length === 0) {
    target.replaceChildren();
    return;
  }
  const group = state.varyGroup;
  const name = result.held[group].name;
  $('dv-vary-caption').textContent = fill(t('varyCaption'), {name});
  let rows;
  try {
    rows = await askAside('deckVary', text, group);
  } catch (e) {
    return;
  }
  if (answer.last === null || answer.last.job.text !== text) return;
  target.replaceChildren();
  view.dataset.vary = 'done';
  if (!rows.ok) {
    target.append(el('p', {class: 'notice', text: handoddsDeckProblem(language(), rows)}));
    return;
  }
  // The count the description holds now, marked in the chart and the table.
  const now = result.held[group].copies;
  const current = rows.rows.find((r) => r.copies === now);
  const chart = chartBox(
    'dv-vary-chart',
    rows.rows.map((r) => ({
      label: String(r.copies),
      percent: r.percent,
      title: fill(t('varyBar'), {name, n: r.copies, p: r.percent}),
      cls: r.copies === now ? 'current' : '',
    })),
    fill(t('varyChart'), {
      name,
      from: rows.rows.length ? rows.rows[0].copies : now,
      to: rows.rows.length ? rows.rows.at(-1).copies : now,
      n: now,
      p: current ? current.percent : '',
    }),
  );
  const table = el(
    'table',
    {id: 'dv-vary-table'},
    el(
      'thead',
      {},
      el(
        'tr',
        {},
        el('th', {scope: 'col', text: name}),
        el('th', {scope: 'col', text: t('percentColumn')}),
      ),
    ),
  );
  const tbody = el('tbody');
  for (const r of rows.rows) {
    const isNow = r.copies === now;
    tbody.append(
      el(
        'tr',
        {'data-copies': r.copies, class: isNow ? 'dv-current' : null},
        el(
          'th',
          {scope: 'row'},
          String(r.copies),
          ...(isNow ? [el('span', {class: 'dv-now', text: t('currentCount')})] : []),
        ),
        el('td', {text: r.percent}),
      ),
    );
  }
  table.append(tbody);
  target.append(chart, table);
  drawChart(chart);
}
$('dv-vary-group').addEventListener('change', () => {
  state.varyGroup = Number($('dv-vary-group').value) || 0;
  if (answer.last && answer.last.result.ok) vary(answer.last.job.text, answer.last.result);
});

$('dv-fewest-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  const out = $('dv-fewest-answer');
  // Read as the simulation view reads its percentage, so that "80%" means
  // the same in both.
  const p = handoddsReadPercent($('dv-fewest').value);
  if (p === null) {
    out.textContent = t('fewestBad');
    return;
  }
  const typed = p.whole + (p.decimals === '' ? '' : '.' + p.decimals);
  if (answer.last === null || !answer.last.result.ok || answer.last.result.held.length === 0)
    return;
  const group = state.varyGroup;
  const name = answer.last.result.held[group].name;
  let found;
  try {
    found = await askAside('deckFewest', answer.last.job.text, group, p.whole, p.decimals);
  } catch (e) {
    return;
  }
  if (!found.ok) out.textContent = handoddsDeckProblem(language(), found);
  else if (found.fewest < 0) out.textContent = fill(t('fewestNone'), {name, p: typed});
  else out.textContent = fill(t('fewestAnswer'), {name, n: found.fewest, p: typed});
});
