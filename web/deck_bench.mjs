// Times the deck view in Chromium: from the keystroke that completes a
// typical description to its figures on the page, and to the table over the
// chosen group's copies. Needs the built page (make web) and playwright-core.
//
//   node deck_bench.mjs [REPEATS]
import {launchBrowser, openPage, pageUrl} from './tests/harness.mjs';

const repeats = Number(process.argv[2] || 20);
// 40 cards, a hand of 5, four groups, two kinds of draw card, three want
// lines; the deck's size is retyped to time each answer.
// The same description as bench/deck_bench.cpp's typical one.
const TYPICAL =
  'deck 40\nhand 5\n' +
  'group starter 9\ngroup extender 6\ngroup handtrap 8\ngroup brick 3\n' +
  'draw refill 2 2 each\ndraw dig 1 3\n' +
  'want starter>=1 extender>=1\nwant starter>=2\n' +
  'want starter>=1 handtrap>=1 brick<=0\n';

const browser = await launchBrowser();
const {page} = await openPage(browser, {
  url: pageUrl + '#desc=' + Buffer.from(TYPICAL).toString('base64url'),
});
await page.waitForFunction(() => document.getElementById('deck-view').dataset.vary === 'done');
const times = await page.evaluate(async (n) => {
  const view = document.getElementById('deck-view');
  const deck = document.getElementById('dv-deck');
  const until = (test) =>
    new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        if (test()) {
          observer.disconnect();
          resolve(performance.now());
        }
      });
      observer.observe(view, {attributes: true});
    });
  const answer = [];
  const table = [];
  for (let i = 0; i < n; ++i) {
    deck.value = i % 2 === 0 ? '41' : '40';
    const start = performance.now();
    const answered = until(
      () => view.dataset.state === 'answered' && view.dataset.text.startsWith('deck ' + deck.value),
    );
    const tabled = until(
      () => view.dataset.vary === 'done' && view.dataset.text.startsWith('deck ' + deck.value),
    );
    deck.dispatchEvent(new Event('input'));
    answer.push((await answered) - start);
    table.push((await tabled) - start);
  }
  return {answer, table};
}, repeats);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const most = (xs) => Math.max(...xs);
console.log(
  `answer after the keystroke: median ${median(times.answer).toFixed(1)} ms, ` +
    `slowest ${most(times.answer).toFixed(1)} ms (${repeats} keystrokes)`,
);
console.log(
  `table over the copies too:  median ${median(times.table).toFixed(1)} ms, ` +
    `slowest ${most(times.table).toFixed(1)} ms`,
);
await browser.close();
