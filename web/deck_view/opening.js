// The grown opening's figures beside the question's odds: the question at
// the end of each turn (a table with a bar a row, its own text
// alternative), the mulligan's figures, each role's counts held and each
// group's counts prized, all as the engine's JSON gives them, the digits
// handodds-exact --deck prints.
import {el, t} from './state.js';

// The sections, put into the answer once, after the groups' counts held.
export const turnsArea = el('section', {id: 'dv-turns-area', hidden: true},
  el('h3', {'data-dt': 'turnsHeading'}),
  el('div', {id: 'dv-turns', class: 'table-wrap'}));
export const mulliganArea = el('section', {id: 'dv-mulligan-area', hidden: true},
  el('h3', {'data-dt': 'mulliganHeading'}),
  el('table', {id: 'dv-mulligan'}, el('tbody')));
export const rolesArea = el('section', {id: 'dv-roles-area', hidden: true},
  el('h3', {'data-dt': 'rolesHeading'}),
  el('div', {id: 'dv-roles', class: 'table-wrap'}));
export const prizedArea = el('section', {id: 'dv-prized-area', hidden: true},
  el('h3', {'data-dt': 'prizedHeading'}),
  el('div', {id: 'dv-prized', class: 'table-wrap'}));
const held = document.getElementById('dv-held');
held.before(turnsArea, mulliganArea);
held.after(rolesArea, prizedArea);

const percentCell = (p) => el('td', {text: p + '%'});
function barCell(p) {
  const bar = el('span', {class: 'dv-bar'});
  bar.style.width = Math.max(0, Math.min(100, Number(p))) + '%';
  return el('td', {class: 'dv-bar-cell', 'aria-hidden': 'true'}, bar);
}

// A table of counts 0, 1, ... for each named entry, as the counts held.
function countTables(target, entries) {
  target.replaceChildren();
  for (const entry of entries) {
    const tbody = el('tbody');
    entry.percents.forEach((p, n) => tbody.append(el('tr', {},
      el('th', {scope: 'row', text: String(n)}), percentCell(p))));
    target.append(el('table', {class: 'dv-count-table'},
      el('caption', {text: entry.name}),
      el('thead', {}, el('tr', {},
        el('th', {scope: 'col', text: t('copiesColumn')}),
        el('th', {scope: 'col', text: t('percentColumn')}))),
      tbody));
  }
}

// Shows the figures of an answer (or hides them, for a refusal).
export function showOpening(result) {
  const ok = result.ok === true;
  const turns = ok && result.turns ? result.turns : [];
  turnsArea.hidden = turns.length === 0;
  const curve = el('table', {id: 'dv-turns-table'},
    el('thead', {}, el('tr', {},
      el('th', {scope: 'col', text: t('turnColumn')}),
      el('th', {scope: 'col', text: t('percentColumn')}),
      el('th', {scope: 'col', class: 'visually-hidden', text: ''}))));
  const curveBody = el('tbody');
  turns.forEach((p, i) => curveBody.append(el('tr', {},
    el('th', {scope: 'row', text: String(i + 1)}), percentCell(p), barCell(p))));
  curve.append(curveBody);
  document.getElementById('dv-turns').replaceChildren(...(turns.length ? [curve] : []));

  const rows = [];
  const row = (label, figure) => rows.push(el('tr', {},
    el('th', {scope: 'row', text: label}), el('td', {text: figure})));
  if (ok && result.keptAfter) {
    result.keptAfter.forEach((p, m) => row(t('keptAfter').replace('{n}', m), p + '%'));
    row(t('keepMet'), result.keepMet + '%');
  }
  if (ok && result.shuffledBack !== undefined) {
    row(t('shuffledBack'), result.shuffledBack + '%');
    row(t('meanRedraws'), result.meanRedraws);
  }
  mulliganArea.hidden = rows.length === 0;
  document.getElementById('dv-mulligan').tBodies[0].replaceChildren(...rows);

  const roles = ok && result.roles ? result.roles : [];
  rolesArea.hidden = roles.length === 0;
  countTables(document.getElementById('dv-roles'), roles);
  const prized = ok && result.prized ? result.prized : [];
  prizedArea.hidden = prized.length === 0;
  countTables(document.getElementById('dv-prized'), prized);
}
