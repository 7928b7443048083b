// A chart of percentages as bars, drawn in an SVG whose view box is the
// width it is shown at, so that its 12 px labels stay 12 px on a phone:
// the grid and its axis, shared by the simulation view's chart and the
// deck view's.
const SVG = 'http://www.w3.org/2000/svg';

// An SVG element with its attributes (and text), put into parent.
export function svgAdd(parent, name, attrs, text) {
  const node = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, v);
  if (text !== undefined) node.textContent = text;
  parent.appendChild(node);
  return node;
}

// The width to draw at: the box's own, or while it is hidden its parent's
// content width, which the box fills when shown; kept within 280..960.
export function drawWidth(box) {
  let width = box.clientWidth;
  if (width === 0 && box.parentElement) {
    const column = box.parentElement;
    const style = getComputedStyle(column);
    width = column.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  }
  return Math.max(280, Math.min(960, Math.round(width) || 640));
}

// Lines at 0, 25, 50, 75 and 100% across the plot, labelled at its left.
// Requires: svg drawn at width; the plot's top at top, plotH high, from left.
export function percentGrid(svg, {width, left, top, plotH}) {
  for (const p of [0, 25, 50, 75, 100]) {
    const y = top + plotH * (1 - p / 100);
    svgAdd(svg, 'line', {x1: left, x2: width - 4, y1: y, y2: y, class: 'grid'});
    svgAdd(svg, 'text', {x: left - 4, y: y + 4, class: 'axis', 'text-anchor': 'end'}, p + '%');
  }
}

// A bar chart of bars [{label, percent, title, cls}] at width, each bar
// a rect with its title and data-label (a bar with a cls is marked), the
// labels that fit under their bars at 12 px; the figure of each bar above
// it when there is room.
// Requires: every percent a decimal text within 0..100.
export function barChart(bars, width) {
  const height = Math.max(180, Math.min(260, Math.round(width * 0.45)));
  const left = 36;
  const top = 18;
  const bottom = 22;
  const plotW = width - left - 4;
  const plotH = height - bottom - top;
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  percentGrid(svg, {width, left, top, plotH});
  const step = plotW / Math.max(1, bars.length);
  const labelEvery = Math.max(1, Math.ceil(bars.length / Math.floor(plotW / 28)));
  // "100.0" is five digits at about 7 px each.
  const figures = step >= 40;
  // A marked bar's label is always shown, its neighbours' that would touch
  // it left out.
  const marked = bars.map((b, i) => (b.cls ? i : -1)).filter((i) => i >= 0);
  const labelled = (i) =>
    marked.includes(i) ||
    (i % labelEvery === 0 && marked.every((m) => Math.abs(i - m) * step >= 28));
  bars.forEach((b, i) => {
    const p = Math.max(0, Math.min(100, Number(b.percent)));
    const h = (plotH * p) / 100;
    const x = left + i * step;
    const bar = svgAdd(svg, 'rect', {
      x: x + step * 0.1,
      y: top + plotH - h,
      width: Math.max(1, step * 0.8),
      height: h,
      class: 'bar' + (b.cls ? ' ' + b.cls : ''),
      'data-label': b.label,
    });
    svgAdd(bar, 'title', {}, b.title);
    if (figures) {
      svgAdd(
        svg,
        'text',
        {x: x + step / 2, y: top + plotH - h - 4, class: 'figure', 'text-anchor': 'middle'},
        p.toFixed(1),
      );
    }
    if (labelled(i)) {
      svgAdd(
        svg,
        'text',
        {
          x: x + step / 2,
          y: height - 6,
          class: 'axis' + (b.cls ? ' ' + b.cls : ''),
          'text-anchor': 'middle',
        },
        b.label,
      );
    }
  });
  return svg;
}
