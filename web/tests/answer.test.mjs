// The deck view's long answers: a text loaded from the address or pasted
// is solved once; a description beyond the exact budget shows its progress
// and is dealt on any number of workers to the console's figures; the old
// figures are marked stale as soon as a new question starts; Cancel stops
// the work and leaves the form usable; a newer text supersedes a batch.
import assert from 'node:assert/strict';
import {existsSync, mkdirSync, mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {
  BEYOND_BUDGET as BEYOND,
  artifactDir,
  browserForFile,
  deckViewSettled as settled,
  exactBinary,
  nativeExact,
  openDeckView,
  openPage,
  pageUrl,
} from './harness.mjs';

let browser;
browserForFile((launched) => (browser = launched));
const noExact = !existsSync(exactBinary) && 'handodds-exact is not built';
mkdirSync(artifactDir, {recursive: true});

const scratch = mkdtempSync(join(tmpdir(), 'handodds-answer-'));
// handodds-exact's figures for `text` with `args`, in the order it prints them.
function nativeFigures(args, text) {
  const file = join(scratch, 'input.txt');
  writeFileSync(file, text);
  const {status, out} = nativeExact([...args, file]);
  assert.equal(status, 0, out);
  return [...out.slice(out.indexOf('\n')).matchAll(/[0-9]+\.[0-9]{6}/g)].map((m) => m[0]);
}

const SMALL = 'deck 40\nhand 5\ngroup a 9\nwant a>=1\n';
const address = (text) => pageUrl + '#desc=' + Buffer.from(text).toString('base64url');

// Before the page's scripts: `workers` workers, every request any worker
// is sent kept by its name in window.sentOps, and each value the deck
// view's progress bar takes (null while it has none) in window.barValues.
// Each answer to a piece of a batch is held back by `pieceMs`, and each
// answer to a count by `solveMs`, so that a test can act while a batch or
// a count is under way.
const watching = [
  ({workers, pieceMs, solveMs}) => {
    if (workers) window.handoddsWorkers = workers;
    window.sentOps = [];
    window.barValues = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message) {
      if (message && message.op) window.sentOps.push(message.op);
      return post.call(this, message);
    };
    if (pieceMs || solveMs) {
      const RealWorker = window.Worker;
      const slow = `{
        const held = new Map();
        self.addEventListener('message', (e) => {
          if (e.data.op === 'deckDeal') held.set(e.data.id, ${pieceMs || 0});
          if (e.data.op === 'deckSolve') held.set(e.data.id, ${solveMs || 0});
        });
        const post = self.postMessage.bind(self);
        self.postMessage = (m) => {
          if (m && held.get(m.id)) setTimeout(() => post(m), held.get(m.id));
          else post(m);
        };
      }`;
      window.Worker = function (url, options) {
        const source = slow + '\n' + document.getElementById('engine-source').textContent;
        return new RealWorker(
          URL.createObjectURL(new Blob([source], {type: 'text/javascript'})),
          options,
        );
      };
      window.Worker.prototype = RealWorker.prototype;
    }
    const record = () => {
      const bar = document.getElementById('dv-progress-bar');
      const area = document.getElementById('dv-progress');
      if (bar && !area.hidden) {
        const value = bar.hasAttribute('value') ? bar.value : null;
        if (window.barValues.at(-1) !== value) window.barValues.push(value);
      }
    };
    document.addEventListener('DOMContentLoaded', () => {
      record();
      new MutationObserver(record).observe(document.body, {subtree: true, attributes: true});
    });
  },
];
const watch = (options) => [watching[0], options];
const sent = (page, op) => page.evaluate((o) => window.sentOps.filter((x) => x === o).length, op);

// The figures shown, in the console's order, with their intervals' text.
const shownFigures = (page) =>
  page.evaluate(() => {
    const rows = (selector) => [...document.querySelectorAll(selector)];
    const odds = rows('#dv-odds tbody tr');
    return [
      odds[0],
      ...rows('#dv-turns-table tbody tr'),
      ...odds.slice(1),
      ...rows('#dv-mulligan tbody tr'),
      ...rows('.dv-held-table tbody tr'),
      ...rows('#dv-roles tbody tr'),
      ...rows('#dv-prized tbody tr'),
    ]
      .filter((tr) => tr !== undefined)
      .map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent).join(' '))
      .join('\n');
  });
const figuresOf = (shown) => [...shown.matchAll(/[0-9]+\.[0-9]{6}/g)].map((m) => m[0]);

test(
  'a linked description beyond the budget is solved once and dealt, with its progress, to the console figures on any number of workers',
  {skip: noExact},
  async () => {
    const console = nativeFigures(['--simulate', '1000000', '--seed', '1', '--deck'], BEYOND);
    for (const workers of [1, 3]) {
      const {context, page, problems} = await openPage(browser, {
        url: address(BEYOND),
        init: watch({workers}),
      });
      await settled(page);
      // One solve; the million openings in pieces of 65536; one request for
      // the figures of their sums.
      assert.equal(await sent(page, 'deckSolve'), 1);
      assert.equal(await sent(page, 'deckDeal'), Math.ceil(1000000 / 65536));
      assert.equal(await sent(page, 'deckDealt'), 1);
      // The bar: moving while counting (no value), then the share dealt,
      // rising to the whole.
      const values = await page.evaluate(() => window.barValues);
      assert.equal(values[0], null, values);
      const shares = values.slice(1);
      assert.ok(shares.length >= 3 && shares.at(-1) === 1, values);
      assert.ok(
        shares.every((v, i) => i === 0 || v > shares[i - 1]),
        values,
      );
      assert.equal(await page.isVisible('#dv-progress'), false);
      // Marked dealt, with the openings, the seed and every interval.
      const shown = await shownFigures(page);
      assert.deepEqual(figuresOf(shown), console, `${workers} workers`);
      assert.match(await page.textContent('#dv-simulated'), /1000000 回配った.*シード 1/);
      assert.match(shown, /シミュレーション、99\.9%: [0-9.]+%〜[0-9.]+%/);
      await page.click('#language');
      assert.match(
        await page.textContent('#dv-simulated'),
        /1000000 openings were dealt \(seed 1\)/,
      );
      assert.match(await shownFigures(page), /simulated, 99\.9%: [0-9.]+% to [0-9.]+%/);
      // The form holds the linked description, and an edit asks once more.
      assert.equal(await page.inputValue('#dv-deck'), '60');
      await page.fill('#dv-hand', '6');
      await settled(page);
      assert.equal(await sent(page, 'deckSolve'), 2);
      assert.deepEqual(problems, []);
      await context.close();
    }
  },
);

test('a pasted text is solved once, and a text reopened from storage too', async () => {
  const {context, page, problems} = await openDeckView(browser, {init: watch({})});
  const before = await sent(page, 'deckSolve');
  await page.fill('#dv-text', SMALL);
  await page.click('#dv-load');
  await settled(page);
  assert.equal(await page.inputValue('#dv-deck'), '40');
  assert.equal(await sent(page, 'deckSolve'), before + 1);
  // Reopened: the text kept is read like a pasted one, once.
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await settled(page);
  assert.equal(await page.inputValue('#dv-text'), SMALL);
  assert.equal(await sent(page, 'deckSolve'), 1);
  assert.deepEqual(problems, []);
  await context.close();
});

// Waits until the bar shows a share dealt above `share`.
const dealtPast = (page, share) =>
  page.waitForFunction(
    (s) => {
      const bar = document.getElementById('dv-progress-bar');
      return (
        !document.getElementById('dv-progress').hidden && bar.hasAttribute('value') && bar.value > s
      );
    },
    share,
    {timeout: 60000},
  );

test('a new question marks the old figures at once, and Cancel stops the batch and says so', async () => {
  const {context, page, problems} = await openDeckView(browser, {
    init: watch({workers: 2, pieceMs: 150}),
  });
  const oldFigures = await shownFigures(page);
  assert.notEqual(oldFigures, '');
  // The moment the new question starts: marked busy, the progress shown.
  const atStart = await page.evaluate((text) => {
    document.getElementById('dv-text').value = text;
    document.getElementById('dv-load').click();
    return {
      state: document.getElementById('deck-view').dataset.state,
      busy: document.getElementById('dv-answer').getAttribute('aria-busy'),
      progress: !document.getElementById('dv-progress').hidden,
    };
  }, BEYOND);
  assert.deepEqual(atStart, {state: 'working', busy: 'true', progress: true});
  await dealtPast(page, 0);
  // The figures of the text before are dimmed while it deals.
  const opacity = await page.$eval('#dv-odds', (t) => Number(getComputedStyle(t).opacity));
  assert.ok(opacity < 0.5, `opacity ${opacity}`);
  assert.match(await page.textContent('#dv-progress-text'), /1000000 回配っています/);
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    await page.setViewportSize({width, height});
    await page.$eval('#dv-progress', (p) => p.scrollIntoView({block: 'center'}));
    await page.screenshot({path: join(artifactDir, `answer-dealing-${width}x${height}.png`)});
  }
  await page.click('#dv-cancel');
  const dealtAtCancel = await sent(page, 'deckDeal');
  assert.equal(await page.textContent('#dv-status'), 'キャンセルしました。');
  assert.equal(await page.textContent('#dv-readback'), 'キャンセルしました。');
  assert.equal(await page.getAttribute('#deck-view', 'data-state'), 'cancelled');
  assert.equal(await page.isVisible('#dv-progress'), false);
  // No figures stay: those shown answered another text.
  assert.equal(await shownFigures(page), '');
  assert.equal(await page.textContent('#dv-simulated'), '');
  // No piece is asked after Cancel, and none of its pieces is shown.
  await page.waitForTimeout(400);
  assert.equal(await sent(page, 'deckDeal'), dealtAtCancel);
  assert.equal(await sent(page, 'deckDealt'), 0);
  assert.equal(await page.getAttribute('#deck-view', 'data-state'), 'cancelled');
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    await page.setViewportSize({width, height});
    await page.$eval('#dv-answer', (a) => a.scrollIntoView({block: 'start'}));
    await page.screenshot({path: join(artifactDir, `answer-cancelled-${width}x${height}.png`)});
  }
  // The form stays usable: it holds the description, and the next edit
  // is answered (dealt again, from the start). Cancelled from the
  // keyboard, the player is back in the field edited.
  assert.equal(await page.inputValue('#dv-deck'), '60');
  await page.fill('#dv-hand', '6');
  await dealtPast(page, 0);
  assert.equal(await page.textContent('#dv-status'), '');
  await page.focus('#dv-cancel');
  await page.keyboard.press('Enter');
  assert.equal(await page.getAttribute('#deck-view', 'data-state'), 'cancelled');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'dv-hand');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('7');
  await settled(page);
  assert.match(await page.textContent('#dv-simulated'), /1000000/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a newer text supersedes a batch under way: its figures are never shown', async () => {
  const {context, page, problems} = await openDeckView(browser, {
    init: watch({workers: 2, pieceMs: 150}),
  });
  await page.fill('#dv-text', BEYOND);
  await page.click('#dv-load');
  await dealtPast(page, 0);
  // Its words follow the language switch.
  await page.click('#language');
  assert.match(await page.textContent('#dv-progress-text'), /^Dealing 1000000 openings…$/);
  const dealt = await sent(page, 'deckDeal');
  await page.fill('#dv-text', SMALL);
  await page.click('#dv-load');
  await settled(page);
  assert.equal(await page.inputValue('#dv-deck'), '40');
  assert.equal(await page.textContent('#dv-simulated'), '');
  // The batch stopped at the pieces under way, one a worker at most.
  await page.waitForTimeout(400);
  assert.ok((await sent(page, 'deckDeal')) <= dealt + 2);
  assert.equal(await sent(page, 'deckDealt'), 0);
  assert.equal(await page.getAttribute('#deck-view', 'data-text'), SMALL);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a worker that dies while it deals ends the batch, and the next text is answered', async () => {
  // Every worker dies of an uncaught error a moment after it is asked for
  // the fourth piece, as a spoilt memory would.
  const dying = [
    ({workers}) => {
      window.handoddsWorkers = workers;
      const RealWorker = window.Worker;
      const prefix = `self.addEventListener('message', (e) => {
        if (e.data.op === 'deckDeal' && e.data.args[1] === 3 * 65536) {
          self.postMessage = () => {};
          setTimeout(() => { throw new Error('RuntimeError: memory access out of bounds'); }, 50);
        }
      });`;
      window.Worker = function (url, options) {
        const source = prefix + '\n' + document.getElementById('engine-source').textContent;
        return new RealWorker(
          URL.createObjectURL(new Blob([source], {type: 'text/javascript'})),
          options,
        );
      };
    },
    {workers: 2},
  ];
  const {context, page, problems} = await openDeckView(browser, {init: dying});
  await page.fill('#dv-text', BEYOND);
  await page.click('#dv-load');
  await settled(page, 'failed');
  assert.equal(
    await page.textContent('#dv-refusal'),
    '計算エンジンが止まったので、起動し直しました。もう一度お試しください。',
  );
  assert.equal(await page.isVisible('#dv-progress'), false);
  assert.equal(await page.textContent('#dv-simulated'), '');
  await page.fill('#dv-text', SMALL);
  await page.click('#dv-load');
  await settled(page);
  assert.equal(await page.textContent('#dv-refusal'), '');
  assert.notEqual(await shownFigures(page), '');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a long count shows its moving bar at once, and Cancel ends it', async () => {
  // Counted exactly; its answer is held back, as a count of a second or
  // more would be.
  const counted =
    'deck 60\nhand 7\nturn 4 draw\nmulligan london 5\ngroup land 22\nkeep land>=2\nwant land>=3\n';
  const {context, page, problems} = await openDeckView(browser, {
    init: watch({solveMs: 2000}),
  });
  const atStart = await page.evaluate((text) => {
    document.getElementById('dv-text').value = text;
    document.getElementById('dv-load').click();
    const bar = document.getElementById('dv-progress-bar');
    return {
      shown: !document.getElementById('dv-progress').hidden,
      moving: !bar.hasAttribute('value'),
      text: document.getElementById('dv-progress-text').textContent,
    };
  }, counted);
  assert.deepEqual(atStart, {shown: true, moving: true, text: '計算中…'});
  // The figures of the text before dim while it counts.
  await page.waitForFunction(
    () => Number(getComputedStyle(document.getElementById('dv-odds')).opacity) < 0.5,
  );
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    await page.setViewportSize({width, height});
    await page.$eval('#dv-progress', (p) => p.scrollIntoView({block: 'center'}));
    await page.screenshot({path: join(artifactDir, `answer-counting-${width}x${height}.png`)});
  }
  await page.click('#dv-cancel');
  assert.equal(await page.textContent('#dv-status'), 'キャンセルしました。');
  assert.equal(await shownFigures(page), '');
  // A fresh worker answers the next text.
  await page.fill('#dv-text', SMALL);
  await page.click('#dv-load');
  await settled(page);
  assert.equal(await sent(page, 'deckDealt'), 0);
  assert.notEqual(await shownFigures(page), '');
  assert.deepEqual(problems, []);
  await context.close();
});
