// The deck view's two charts: the curve over the turns and the odds over
// a group's copies, each drawn at the width it is shown at (its view box
// as wide as its box, again after the window changes), its figures the
// table's, the current count marked, and said in both languages; with
// screenshots at 360 and 1280 pixels kept as artifacts.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';

import {artifactDir, browserForFile, openPage} from './harness.mjs';

let browser;
browserForFile((launched) => (browser = launched));

// Three turns on the draw; the first group, land, is the one varied.
const TEXT =
  'deck 60\nhand 7\nturn 3 draw\ngroup land 23\ngroup twodrop 8\nwant land>=3 twodrop>=1\n';

async function answered(page, text) {
  await page.waitForFunction(
    (t) => {
      const view = document.getElementById('deck-view');
      return (
        view.dataset.text === t && view.dataset.state === 'answered' && view.dataset.vary === 'done'
      );
    },
    text,
    {timeout: 60000},
  );
}
async function openWith(viewport) {
  const opened = await openPage(browser, {viewport});
  await opened.page.click('#tab-deck');
  await opened.page.fill('#dv-text', TEXT);
  await opened.page.click('#dv-load');
  await answered(opened.page, TEXT);
  return opened;
}

// What both charts show, beside their tables' figures.
const charts = (page) =>
  page.evaluate(() => {
    const chart = (id) => {
      const box = document.getElementById(id);
      const svg = box.querySelector('svg');
      const bars = [...svg.querySelectorAll('rect.bar')];
      return {
        viewBox: Number(svg.getAttribute('viewBox').split(' ')[2]),
        shown: box.clientWidth,
        role: svg.getAttribute('role'),
        label: svg.getAttribute('aria-label'),
        labels: bars.map((b) => b.dataset.label),
        titles: bars.map((b) => b.querySelector('title').textContent),
        marked: bars.filter((b) => b.classList.contains('current')).map((b) => b.dataset.label),
      };
    };
    const cells = (selector) =>
      [...document.querySelectorAll(selector)].map((tr) => [
        tr.querySelector('th').firstChild.textContent,
        tr.querySelector('td').firstChild.textContent.replace(/%$/, ''),
      ]);
    return {
      turns: chart('dv-turns-chart'),
      turnRows: cells('#dv-turns-table tbody tr'),
      vary: chart('dv-vary-chart'),
      varyRows: cells('#dv-vary-table tbody tr'),
      currentRow: [...document.querySelectorAll('#dv-vary-table tr.dv-current')].map((tr) => [
        tr.dataset.copies,
        tr.querySelector('th').textContent,
      ]),
    };
  });

// Each bar's title holds its row's figure, in the table's order.
function sameFigures(chart, rows) {
  assert.deepEqual(
    chart.labels,
    rows.map((r) => r[0]),
  );
  chart.titles.forEach((title, i) => assert.ok(title.includes(rows[i][1] + '%'), title));
}

test('both charts are drawn at the width shown, their figures the tables', async () => {
  mkdirSync(artifactDir, {recursive: true});
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    const {context, page, problems} = await openWith({width, height});
    const shown = await charts(page);
    for (const chart of [shown.turns, shown.vary]) {
      assert.ok(chart.shown > 0 && chart.shown <= width, `${width}: ${chart.shown}`);
      assert.equal(chart.viewBox, chart.shown, `${width}: view box ${chart.viewBox}`);
      assert.equal(chart.role, 'img');
    }
    assert.equal(shown.turnRows.length, 3);
    sameFigures(shown.turns, shown.turnRows);
    sameFigures(shown.vary, shown.varyRows);
    // The curve's text alternative names its ends, the table the rest.
    const [first, last] = [shown.turnRows[0][1], shown.turnRows[2][1]];
    assert.ok(shown.turns.label.includes(`1ターン目の終わりに${first}%`), shown.turns.label);
    assert.ok(shown.turns.label.includes(`3ターン目の終わりに${last}%`), shown.turns.label);
    // The count the description holds, marked once in the chart and the
    // table and said with its odds.
    const now = shown.varyRows.find((r) => r[0] === '23');
    assert.deepEqual(shown.vary.marked, ['23']);
    assert.deepEqual(shown.currentRow, [['23', '23(今)']]);
    assert.ok(shown.vary.label.includes(`今の23枚で${now[1]}%`), shown.vary.label);
    assert.equal(
      await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth),
      false,
      `the charts are wider than ${width} pixels`,
    );
    for (const id of ['dv-turns-area', 'dv-vary']) {
      await page
        .locator('#' + id)
        .screenshot({path: join(artifactDir, `charts-${id}-${width}x${height}.png`)});
    }
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('the charts are drawn again when the width changes', async () => {
  const {context, page, problems} = await openWith({width: 1280, height: 800});
  const wide = await charts(page);
  await page.setViewportSize({width: 360, height: 740});
  await page.waitForFunction(() =>
    ['dv-turns-chart', 'dv-vary-chart'].every((id) => {
      const box = document.getElementById(id);
      return (
        Number(box.querySelector('svg').getAttribute('viewBox').split(' ')[2]) === box.clientWidth
      );
    }),
  );
  const narrow = await charts(page);
  assert.ok(narrow.turns.viewBox < wide.turns.viewBox, `${narrow.turns.viewBox}`);
  assert.deepEqual(narrow.vary.titles, wide.vary.titles);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the charts speak English, and mark the count of the group chosen', async () => {
  const {context, page, problems} = await openWith({width: 360, height: 740});
  await page.click('#language');
  await page.selectOption('#dv-vary-group', {label: 'twodrop'});
  await page.waitForFunction(() =>
    document.querySelector('#dv-vary-chart svg')?.getAttribute('aria-label').includes('twodrop'),
  );
  const shown = await charts(page);
  const now = shown.varyRows.find((r) => r[0] === '8');
  assert.deepEqual(shown.vary.marked, ['8']);
  assert.deepEqual(shown.currentRow, [['8', '8 (now)']]);
  assert.ok(shown.vary.label.includes(`with 8, as now, ${now[1]}%`), shown.vary.label);
  assert.ok(shown.turns.label.startsWith('Chart of the odds by turn'), shown.turns.label);
  assert.ok(shown.turns.titles[0].startsWith('By the end of turn 1: '), shown.turns.titles[0]);
  sameFigures(shown.vary, shown.varyRows);
  assert.deepEqual(problems, []);
  await context.close();
});
