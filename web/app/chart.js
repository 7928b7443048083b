// The deck's odds after a pass: the chart of the chance of at least one
// target card for every count of target cards, its table, the bar picked by
// pointer, finger or keys, and "at least P%".
import {percentGrid, svgAdd as add} from '../bar_chart.js';
import {handoddsReadPercent} from '../clock.js';
import {ask, asking} from './engine.js';
import {$, fill, show, state, t} from './state.js';

// The table and chart of a pass under way, drawn into the hidden section
// while the workers deal, so that its end shows them at once: rows is
// that pass's own answer, by which showOdds knows them.
let drawnAhead = null;

// Draws a pass's table and chart before its end, while its section stays
// hidden.
export function drawOddsAhead(deck, targets, rows) {
  const table = newTable(deck, targets, rows);
  drawTable(table);
  drawnAhead = {table, language: state.language};
}

export function showOdds(deck, targets, rows) {
  const ahead = drawnAhead;
  drawnAhead = null;
  // Shown first, so that the chart is drawn at the width it is shown at.
  $('odds').hidden = false;
  if (ahead !== null && ahead.table.rows === rows && ahead.language === state.language) {
    state.table = ahead.table;
    if (chartWidth() !== ahead.table.width) drawChart(state.table);
    return;
  }
  state.table = newTable(deck, targets, rows);
  drawTable(state.table);
}

function newTable(deck, targets, rows) {
  const within = rows.findIndex((r) => r.targets === targets);
  return {deck, targets, rows, picked: within >= 0 ? within : rows.length - 1};
}

export function drawTable(table = state.table) {
  const {rows} = table;
  const head = $('odds-table').tHead;
  head.textContent = '';
  const hr = head.insertRow();
  for (const text of [t('tableTargets'), ...t('labels')]) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = text;
    hr.appendChild(th);
  }
  const body = $('odds-table').tBodies[0];
  body.textContent = '';
  for (const r of rows) {
    const tr = body.insertRow();
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = r.targets;
    tr.appendChild(th);
    for (const n of r.numbers) tr.insertCell().textContent = n;
  }
  drawChart(table);
}

// The width the chart is drawn at, so that its figures stay readable on a
// phone: its box's own; while its section is hidden, the column's, which
// the box fills when shown.
function chartWidth() {
  let width = $('chart').clientWidth;
  if (width === 0) {
    const column = $('odds').parentElement;
    const style = getComputedStyle(column);
    width = column.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  }
  return Math.max(280, Math.min(960, Math.round(width) || 640));
}

function drawChart(table = state.table) {
  const {rows, targets} = table;
  const chart = $('chart');
  chart.textContent = '';
  const width = chartWidth();
  table.width = width;
  const height = Math.max(180, Math.min(280, Math.round(width * 0.45)));
  const left = 36;
  const bottom = 22;
  const plotW = width - left - 4;
  const plotH = height - bottom - 8;
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  svg.setAttribute('aria-hidden', 'true');
  percentGrid(svg, {width, left, top: 8, plotH});
  const step = plotW / rows.length;
  const labelEvery = Math.max(1, Math.ceil(rows.length / Math.floor(plotW / 28)));
  rows.forEach((r, i) => {
    const p = Number(r.numbers[0]);
    const h = (plotH * p) / 100;
    const x = left + i * step;
    const bar = add(svg, 'rect', {
      x: x + step * 0.1,
      y: 8 + plotH - h,
      width: Math.max(1, step * 0.8),
      height: Math.max(0, h),
      class:
        'bar' + (r.targets === targets ? ' chosen' : '') + (i === table.picked ? ' picked' : ''),
      'data-targets': r.targets,
      'data-percent': r.numbers[0],
    });
    add(bar, 'title', {}, fill(t('chartPoint'), {k: r.targets, p: r.numbers[0]}));
    // A wide, invisible target for the pointer and the finger.
    const hit = add(svg, 'rect', {
      x,
      y: 8,
      width: step,
      height: plotH,
      class: 'hit',
      'data-index': i,
    });
    hit.addEventListener('pointerenter', () => pick(i));
    hit.addEventListener('click', () => pick(i));
    if (i % labelEvery === 0) {
      add(
        svg,
        'text',
        {x: x + step / 2, y: height - 6, class: 'axis', 'text-anchor': 'middle'},
        String(r.targets),
      );
    }
  });
  chart.appendChild(svg);
  readout(table);
}

function readout(table = state.table) {
  const r = table.rows[table.picked];
  show('chart-readout', () => fill(t('chartPoint'), {k: r.targets, p: r.numbers[0]}));
}

function pick(i) {
  const {rows} = state.table;
  state.table.picked = Math.max(0, Math.min(rows.length - 1, i));
  for (const bar of $('chart').querySelectorAll('rect.bar')) {
    bar.classList.toggle(
      'picked',
      Number(bar.dataset.targets) === rows[state.table.picked].targets,
    );
  }
  readout();
}

let resizePending = false;
window.addEventListener('resize', () => {
  if (resizePending) return;
  resizePending = true;
  requestAnimationFrame(() => {
    resizePending = false;
    if (state.table !== null) drawChart();
  });
});

$('chart').addEventListener('keydown', (event) => {
  if (state.table === null) return;
  const moves = {ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1};
  if (event.key in moves) {
    pick(state.table.picked + moves[event.key]);
  } else if (event.key === 'Home') {
    pick(0);
  } else if (event.key === 'End') {
    pick(state.table.rows.length - 1);
  } else {
    return;
  }
  event.preventDefault();
});

$('at-least').addEventListener(
  'submit',
  asking(async (event) => {
    event.preventDefault();
    if (state.table === null) return;
    const table = state.table;
    const deck = table.deck;
    const p = handoddsReadPercent($('percent').value);
    if (p === null) {
      $('percent').setAttribute('aria-invalid', 'true');
      show('percent-answer', () => t('atLeastRange'));
      return;
    }
    $('percent').setAttribute('aria-invalid', 'false');
    const text = p.whole + (p.decimals ? '.' + p.decimals : '');
    const k = await ask('fewest', deck, p.whole, p.decimals);
    // A pass started meanwhile has taken the chart away, and the answer
    // with it.
    if (state.table !== table) return;
    if (k < 0) {
      show('percent-answer', () => fill(t('atLeastNone'), {deck, p: text}));
      return;
    }
    const exact = await ask('exact', deck, k);
    if (state.table !== table) return;
    show('percent-answer', () => fill(t('atLeastAnswer'), {deck, k, p: text, q: exact[0].number}));
    $('percent-answer').dataset.targets = String(k);
  }),
);
