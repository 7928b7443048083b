// The grown opening's figures beside the question's odds: the question at
// the end of each turn (a chart, and the table of its figures as its text
// alternative), the mulligan's figures, each role's counts held and each
// group's counts prized, all as the engine's JSON gives them, the digits
// handodds-exact --deck prints.
import {chartBox, drawChart} from './charts.js';
import {el, fill, t} from './state.js';

// A dealt figure's interval, a line of its own under the figure in its
// cell (a column of its own would crowd the labels at 360 px). The range
// is never broken (not at its 〜 either): a narrow cell wraps before it.
function withInterval(cell, range) {
  if (range) {
    const [before, after] = t('simulatedInterval').split('{r}');
    cell.append(
      el(
        'span',
        {class: 'dv-interval'},
        before,
        el('span', {class: 'dv-range', text: range.replace(' to ', t('intervalTo'))}),
        after,
      ),
    );
  }
  return cell;
}

// The sections, put into the answer once, after the groups' counts held.
export const turnsArea = el(
  'section',
  {id: 'dv-turns-area', hidden: true},
  el('h3', {'data-dt': 'turnsHeading'}),
  el('div', {id: 'dv-turns', class: 'table-wrap'}),
);
export const mulliganArea = el(
  'section',
  {id: 'dv-mulligan-area', hidden: true},
  el('h3', {'data-dt': 'mulliganHeading'}),
  el('table', {id: 'dv-mulligan'}, el('tbody')),
);
export const rolesArea = el(
  'section',
  {id: 'dv-roles-area', hidden: true},
  el('h3', {'data-dt': 'roleHeldHeading'}),
  el('div', {id: 'dv-roles', class: 'table-wrap'}),
);
export const prizedArea = el(
  'section',
  {id: 'dv-prized-area', hidden: true},
  el('h3', {'data-dt': 'prizedHeading'}),
  el('div', {id: 'dv-prized', class: 'table-wrap'}),
);
const held = document.getElementById('dv-held');
// Before the heading of the counts held, after the odds.
held.previousElementSibling.before(turnsArea, mulliganArea);
// Said above the figures when they were dealt rather than counted.
document.getElementById('dv-odds').before(el('p', {id: 'dv-simulated', class: 'dv-simulated'}));
held.after(rolesArea, prizedArea);

const percentCell = (p) => el('td', {text: p + '%'});
// A table of counts 0, 1, ... for each named entry, as the counts held;
// with the dealt figures' intervals when there are.
function countTables(target, entries, intervals) {
  target.replaceChildren();
  entries.forEach((entry, e) => {
    const tbody = el('tbody');
    entry.percents.forEach((p, n) =>
      tbody.append(
        el(
          'tr',
          {},
          el('th', {scope: 'row', text: String(n)}),
          withInterval(percentCell(p), intervals && intervals[e][n]),
        ),
      ),
    );
    target.append(
      el(
        'table',
        {class: 'dv-count-table'},
        el('caption', {text: entry.name}),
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
        tbody,
      ),
    );
  });
}

// Shows the figures of an answer (or hides them, for a refusal).
export function showOpening(result) {
  const ok = result.ok === true;
  const within = ok && result.intervals ? result.intervals : null;
  const note = document.getElementById('dv-simulated');
  // For tests and tools: the openings and the seed that deal them again.
  note.dataset.openings = within === null ? '' : result.simulated.openings;
  note.dataset.seed = within === null ? '' : result.simulated.seed;
  note.textContent =
    within === null
      ? ''
      : fill(t('simulatedNote'), {
          n: result.simulated.openings,
          s: result.simulated.seed,
          b: result.simulated.overBudget,
        });
  const turns = ok && result.turns ? result.turns : [];
  turnsArea.hidden = turns.length === 0;
  const curve = el(
    'table',
    {id: 'dv-turns-table'},
    el(
      'thead',
      {},
      el(
        'tr',
        {},
        el('th', {scope: 'col', text: t('turnColumn')}),
        el('th', {scope: 'col', text: t('percentColumn')}),
      ),
    ),
  );
  const curveBody = el('tbody');
  turns.forEach((p, i) =>
    curveBody.append(
      el(
        'tr',
        {},
        el('th', {scope: 'row', text: String(i + 1)}),
        withInterval(percentCell(p), within && within.turns[i]),
      ),
    ),
  );
  curve.append(curveBody);
  const turnsBox = document.getElementById('dv-turns');
  if (turns.length === 0) {
    turnsBox.replaceChildren();
  } else {
    const chart = chartBox(
      'dv-turns-chart',
      turns.map((p, i) => ({
        label: String(i + 1),
        percent: p,
        title: fill(t('turnBar'), {n: i + 1, p}),
      })),
      fill(t('turnsChart'), {first: 1, p: turns[0], last: turns.length, q: turns.at(-1)}),
    );
    turnsBox.replaceChildren(chart, curve);
    drawChart(chart);
  }

  const rows = [];
  const row = (label, figure, range) =>
    rows.push(
      el(
        'tr',
        {},
        el('th', {scope: 'row', text: label}),
        withInterval(el('td', {text: figure}), range),
      ),
    );
  if (ok && result.keptAfter) {
    result.keptAfter.forEach((p, m) =>
      row(t('keptAfter').replace('{n}', m), p + '%', within && within.keptAfter[m]),
    );
    row(t('keepMet'), result.keepMet + '%', within && within.keepMet);
  }
  if (ok && result.shuffledBack !== undefined) {
    row(t('shuffledBack'), result.shuffledBack + '%', within && within.shuffledBack);
    row(t('meanRedraws'), result.meanRedraws);
  }
  mulliganArea.hidden = rows.length === 0;
  document.getElementById('dv-mulligan').tBodies[0].replaceChildren(...rows);

  const roles = ok && result.roles ? result.roles : [];
  rolesArea.hidden = roles.length === 0;
  countTables(document.getElementById('dv-roles'), roles, within && within.roles);
  const prized = ok && result.prized ? result.prized : [];
  prizedArea.hidden = prized.length === 0;
  countTables(document.getElementById('dv-prized'), prized, within && within.prized);
}

// The question's and the want lines' rows and the groups' counts held,
// which the answer builds, each given its interval when dealt.
export function markDealt(result) {
  if (!result.ok || !result.intervals) return;
  const within = result.intervals;
  const odds = [...document.getElementById('dv-odds').tBodies[0].rows];
  odds.forEach((tr, i) =>
    withInterval(tr.querySelector('td'), i === 0 ? within.question : within.wants[i - 1]),
  );
  document.querySelectorAll('.dv-held-table').forEach((table, g) => {
    [...table.tBodies[0].rows].forEach((tr, c) =>
      withInterval(tr.querySelector('td'), within.held[g][c]),
    );
  });
}
