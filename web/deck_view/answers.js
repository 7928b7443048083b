// The deck view's answers: every edit asks the solver, one request at a
// time with the last text always answered, a notice with Cancel after a
// moment, the odds or the refusal beside its field, the table over a
// group's copies with its chart (the current count marked) and the fewest
// copies for at least P%.
import {handoddsFoldFullWidth, handoddsReadPercent} from '../clock.js';
import {
  handoddsConditionSentence,
  handoddsDeckProblem,
  handoddsFieldProblem,
} from '../deck_texts.js';
import {EngineFailure} from '../worker_client.js';
import {chartBox, drawChart} from './charts.js';
import {ask, stopEngine} from './engine.js';
import {view} from './layout.js';
import {markDealt, showOpening} from './opening.js';
import {sampleAfterShow} from './sample.js';
import {updateShare} from './share.js';
import {$, describe, el, fill, language, state, t} from './state.js';

export const answer = {busy: false, pending: null, last: null, shownFor: null, timer: 0};
const PROGRESS_AFTER_MS = 300;

// The form (or the verbatim text) changed: ask again.
export function edited() {
  state.verbatim = null;
  request();
}
export function request() {
  const {text, fields, faults} =
    state.verbatim !== null ? {text: state.verbatim, fields: null, faults: []} : describe();
  $('dv-text').value = text;
  answer.pending = {text, fields, faults};
  pump();
}
async function pump() {
  if (answer.busy || answer.pending === null) return;
  const job = answer.pending;
  answer.pending = null;
  answer.busy = true;
  view.dataset.state = 'working';
  clearTimeout(answer.timer);
  answer.timer = setTimeout(() => {
    $('dv-progress').hidden = false;
  }, PROGRESS_AFTER_MS);
  let result = null;
  try {
    result = await ask('deckSolve', job.text);
  } catch (e) {
    // The engine's failure is said by its worker's client; Cancel says its
    // own. The next edit is answered by a fresh worker.
    if (!(e instanceof EngineFailure)) throw e;
    view.dataset.state = e.kind === 'stopped' ? 'cancelled' : 'failed';
  } finally {
    clearTimeout(answer.timer);
    $('dv-progress').hidden = true;
    answer.busy = false;
  }
  if (result !== null && answer.pending === null) show(job, ownFault(job, result));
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
$('dv-cancel').addEventListener('click', () => {
  answer.pending = null;
  stopEngine();
  $('dv-status').textContent = t('cancelled');
});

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

async function vary(text, result) {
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
    rows = await ask('deckVary', text, group);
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
    found = await ask('deckFewest', answer.last.job.text, group, p.whole, p.decimals);
  } catch (e) {
    return;
  }
  if (!found.ok) out.textContent = handoddsDeckProblem(language(), found);
  else if (found.fewest < 0) out.textContent = fill(t('fewestNone'), {name, p: typed});
  else out.textContent = fill(t('fewestAnswer'), {name, n: found.fewest, p: typed});
});
