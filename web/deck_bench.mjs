// Times the deck view in Chromium as a player meets it: from the last
// keystroke that completes a description to the end of the first frame
// that shows its figures (and to the table over the chosen group's copies),
// for the typical descriptions, the grown one with a London mulligan, the
// dealer's typical one (with a keep line) and one beyond the exact budget
// (dealt, on every core and on one worker);
// a link opened, from the start of the page to its figures; and from the
// click on "Read the list" for a list of 100 cards to its cards in the
// form, and to their figures. Needs the built page (make web)
// and playwright-core; `make bench-web` runs it after bench.mjs.
//
//   node deck_bench.mjs [REPEATS]
import {BEYOND_BUDGET as BEYOND, launchBrowser, openPage, pageUrl} from './tests/harness.mjs';

const repeats = Number(process.argv[2] || 20);
// The same descriptions as bench/deck_bench.cpp's typical and grown ones
// and bench/dealer_bench.cpp's typical one.
const TYPICAL =
  'deck 40\nhand 5\n' +
  'group starter 9\ngroup extender 6\ngroup handtrap 8\ngroup brick 3\n' +
  'draw refill 2 2 each\ndraw dig 1 3\n' +
  'want starter>=1 extender>=1\nwant starter>=2\n' +
  'want starter>=1 handtrap>=1 brick<=0\n';
const GROWN =
  'deck 60\nhand 7\nturn 4 draw\n' +
  'group land 22\ngroup fetch 4\ngroup two 8\ngroup key 1\n' +
  'group three 6\ngroup removal 4\n' +
  'role mana land fetch\nrole early two three\n' +
  'search tutor 2 key\ndraw cantrip 4 1\n' +
  'want mana>=3 two>=1\nwant key>=1 mana>=2\nwant early>=2 mana>=4\n';
const DEALT =
  'deck 60\nhand 7\nturn 4 draw\nmulligan london 5\n' +
  'group land 22\ngroup fetch 4\ngroup two 8\ngroup three 6\n' +
  'group key 2\ngroup removal 6\n' +
  'role mana land fetch\nrole threat two three key\n' +
  'search tutor 2 key\ndraw cantrip 4 1\n' +
  'keep mana>=2 mana<=5\n' +
  'want mana>=3 two>=1\nwant key>=1 mana>=2\nwant threat>=3 removal>=1\n';
// A text list as deck builders export it: 100 cards, one copy each.
const LIST = Array.from({length: 100}, (_, i) => `1 Sample Card ${i + 1}`).join('\n') + '\n';

const browser = await launchBrowser();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const most = (xs) => Math.max(...xs);
const said = (what, xs) =>
  `${what}: median ${median(xs).toFixed(1)} ms, slowest ${most(xs).toFixed(1)} ms (${xs.length})`;

// Before the page's scripts: the time of each key press and click as it
// arrives, and `until(test)`, the time from it to the end of the first
// frame after the deck view's attributes pass `test` (the frame's
// callbacks run before it is drawn; a task queued from them runs after).
const timing = [
  (workers) => {
    if (workers) window.handoddsWorkers = workers;
    for (const kind of ['keydown', 'click']) {
      window.addEventListener(kind, () => (window.benchFrom = performance.now()), true);
    }
    window.benchUntil = (test) =>
      new Promise((resolve) => {
        const seen = new MutationObserver(() => {
          if (!test()) return;
          seen.disconnect();
          requestAnimationFrame(() =>
            setTimeout(() => resolve(performance.now() - window.benchFrom), 0),
          );
        });
        seen.observe(document.getElementById('deck-view'), {
          attributes: true,
          childList: true,
          subtree: true,
        });
      });
  },
];

const settled = (page) =>
  page.waitForFunction(
    () => {
      const view = document.getElementById('deck-view');
      return (
        view.dataset.text === document.getElementById('dv-text').value &&
        ['answered', 'refused'].includes(view.dataset.state) &&
        view.dataset.vary === 'done'
      );
    },
    null,
    {timeout: 120000},
  );

// The deck size retyped: "6" (untimed), then its last digit, alternately
// 1 and 0, timed from the key press to the figures and to the table. Or,
// `typing`, as a player types over an answer: once the figures of the
// last are shown (its table still being worked out), Backspace and the
// digit, timed from the digit's key press to its figures.
async function keystrokes(text, times, workers, typing = false) {
  const {context, page} = await openPage(browser, {
    url: pageUrl + '#desc=' + Buffer.from(text).toString('base64url'),
    init: [timing[0], workers],
  });
  await settled(page);
  const answer = [];
  const table = [];
  const first = text.startsWith('deck 40') ? '4' : '6';
  for (let i = 0; i < times; ++i) {
    if (!typing) {
      await page.fill('#dv-deck', first);
      await settled(page);
    }
    const digit = i % 2 === 0 ? '1' : '0';
    await page.evaluate(
      (w) => {
        const view = document.getElementById('deck-view');
        const now = () => view.dataset.text.startsWith(w);
        window.benchAnswer = window.benchUntil(() => now() && view.dataset.state === 'answered');
        window.benchTable = window.benchUntil(() => now() && view.dataset.vary === 'done');
      },
      'deck ' + first + digit + '\n',
    );
    if (typing) {
      await page.press('#dv-deck', 'End');
      await page.press('#dv-deck', 'Backspace');
    }
    await page.press('#dv-deck', digit);
    answer.push(await page.evaluate(() => window.benchAnswer));
    if (!typing) table.push(await page.evaluate(() => window.benchTable));
  }
  await context.close();
  return {answer, table};
}

const LONDON = GROWN + 'mulligan london 5\n';
for (const [what, text, times, workers, typing] of [
  ['typical description (40 cards)', TYPICAL, repeats],
  ['grown description (60 cards, turn 4, roles, a search)', GROWN, repeats],
  ['grown description with mulligan london 5', LONDON, repeats],
  ['the same, typed over the table before', LONDON, repeats, 0, true],
  ['the same, typed over the table before, one worker', LONDON, repeats, 1, true],
  ["dealer's typical description (a keep line too)", DEALT, repeats],
  ['beyond the budget, dealt on every core', BEYOND, Math.min(repeats, 5)],
  ['beyond the budget, dealt on one worker', BEYOND, Math.min(repeats, 5), 1],
]) {
  const {answer, table} = await keystrokes(text, times, workers, typing);
  console.log(what);
  console.log('  ' + said('key press to the figures', answer));
  if (table.length > 0) console.log('  ' + said('to the table over the copies too', table));
}

// A link opened, from the start of the page's navigation to the end of the
// first frame that shows its figures: 16 want lines of 16 conditions over
// some 980,000 states (counted while the budget counted states alone,
// dealt since it counts the conditions judged too) and one beyond the
// budget.
const HEAVY =
  'deck 200\nhand 19\ndraw x 3 2\n' +
  Array.from({length: 6}, (_, i) => `group g${i} 12\n`).join('') +
  Array.from(
    {length: 16},
    (_, w) =>
      'want ' +
      [
        ...Array.from({length: 6}, (_, i) => `g${i}>=${1 + ((w + i) % 2)}`),
        ...Array.from({length: 6}, (_, i) => `g${(w + i) % 6}>=1`),
        ...Array.from({length: 4}, (_, i) => `g${(w + i) % 6}>=2`),
      ].join(' ') +
      '\n',
  ).join('');
for (const [what, text] of [
  ['a link of 16 want lines of 16 conditions', HEAVY],
  ['a link beyond the budget, dealt on every core', BEYOND],
]) {
  const times = [];
  for (let i = 0; i < Math.min(repeats, 5); ++i) {
    const {context, page} = await openPage(browser, {
      url: pageUrl + '#desc=' + Buffer.from(text).toString('base64url'),
      init: [
        () => {
          window.benchShown = new Promise((resolve) => {
            document.addEventListener('DOMContentLoaded', () => {
              const view = document.getElementById('deck-view');
              const seen = new MutationObserver(() => {
                if (view.dataset.state !== 'answered') return;
                seen.disconnect();
                requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0));
              });
              seen.observe(view, {attributes: true});
            });
          });
        },
      ],
    });
    times.push(await page.evaluate(() => window.benchShown));
    await context.close();
  }
  console.log(what);
  console.log('  ' + said('navigation to the figures', times));
}

// The list pasted, then "Read the list" clicked (a plain press and release
// of the mouse over it, as bench.mjs clicks Run).
{
  const {context, page} = await openPage(browser, {init: [timing[0], 0]});
  await page.click('#tab-deck');
  await settled(page);
  const cards = [];
  const figures = [];
  for (let i = 0; i < repeats; ++i) {
    // Every other time a card more, so that each read is of a new text.
    const list = i % 2 === 0 ? LIST : LIST + '1 Sample Card 101\n';
    const count = i % 2 === 0 ? 100 : 101;
    await page.fill('#dv-list', list);
    await page.evaluate((n) => {
      const groups = () => document.querySelectorAll('fieldset[id^="dv-g-"]').length;
      const view = document.getElementById('deck-view');
      window.benchCards = window.benchUntil(() => groups() === n);
      window.benchFigures = window.benchUntil(
        () =>
          groups() === n &&
          view.dataset.state === 'answered' &&
          view.dataset.text === document.getElementById('dv-text').value,
      );
    }, count);
    const box = await page.locator('#dv-list-load').boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    cards.push(await page.evaluate(() => window.benchCards));
    figures.push(await page.evaluate(() => window.benchFigures));
    await settled(page);
  }
  console.log('a list of 100 cards read');
  console.log('  ' + said('click to its cards in the form', cards));
  console.log('  ' + said('to their figures', figures));
  await context.close();
}
await browser.close();
