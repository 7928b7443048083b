// The deck view's charts: a box that holds a bar chart drawn at the width
// it is shown at and drawn again when that width changes, the chart named
// for a screen reader by its text alternative (the table beside it gives
// every figure).
import {barChart, drawWidth} from '../bar_chart.js';
import {el} from './state.js';

// What each box shows: its bars and its label, kept to draw again; and
// the box shown under each id, the one observed.
const charts = new WeakMap();
const shown = new Map();

const observer = new ResizeObserver((entries) => {
  for (const entry of entries) {
    const box = entry.target;
    const chart = charts.get(box);
    if (chart && box.clientWidth > 0 && drawWidth(box) !== chart.width) draw(box);
  }
});

function draw(box) {
  const chart = charts.get(box);
  chart.width = drawWidth(box);
  const svg = barChart(chart.bars, chart.width);
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', chart.label);
  box.replaceChildren(svg);
}

// A new chart box of bars [{label, percent, title, cls}] with its text
// alternative label; drawn at once (at its column's width while hidden).
export function chartBox(id, bars, label) {
  const box = el('div', {id, class: 'dv-chart'});
  charts.set(box, {bars, label, width: 0});
  if (shown.has(id)) observer.unobserve(shown.get(id));
  shown.set(id, box);
  observer.observe(box);
  return box;
}

// Draws a box put into the page by chartBox, at the width it is shown at.
export function drawChart(box) {
  if (charts.has(box)) draw(box);
}
