// The page's engine in headless Chromium against the straightforward engine
// (run_trial, once per trial) on the bench's decks, side
// by side in one run. The page's engine is the worker the page starts,
// built from the same text the page carries, each batch one request of the
// whole batch from seed 1; its tallies and end state are checked against
// the straightforward engine's. Beside it, the page as a player runs it
// (a pass from Run to the report) on one worker and on two, set by
// window.handoddsWorkers. Times are medians of R runs.
//
//   node bench.mjs [--trials=N] [--repetitions=R] [--deck=D/K ...]
//
// HANDODDS_STRAIGHTFORWARD_BENCH is the native timer
// (build/handodds_straightforward_bench unless given).
import {spawnSync} from 'node:child_process';
import {join} from 'node:path';

import {answer, launchBrowser, openPage, pageUrl, runPass, sourceDir} from './tests/harness.mjs';

let trials = 20000000;
let repetitions = 3;
let decks = ['40/3', '200/1', '9/0', '12/0', '15/5', '6/1', '60/12', '150/1'];
let decksGiven = false;
for (const arg of process.argv.slice(2)) {
  if (arg.startsWith('--trials=')) trials = Number(arg.slice(9));
  else if (arg.startsWith('--repetitions=')) repetitions = Math.max(1, Number(arg.slice(14)));
  else if (arg.startsWith('--deck=')) {
    if (!decksGiven) decks = [];
    decksGiven = true;
    decks.push(arg.slice(7));
  } else {
    console.error(`unknown argument ${arg}`);
    process.exit(2);
  }
}

const nativeTimer =
  process.env.HANDODDS_STRAIGHTFORWARD_BENCH ||
  join(sourceDir, 'build', 'handodds_straightforward_bench');

const browser = await launchBrowser();
const page = await browser.newPage();
await page.goto(pageUrl);
await page.waitForSelector('body[data-ready="true"]');
const engineInfo = await page.evaluate(() => {
  window.benchWorker = new Worker(
    URL.createObjectURL(
      new Blob([document.getElementById('engine-source').textContent], {type: 'text/javascript'}),
    ),
  );
  let next = 0;
  window.benchAsk = (op, ...args) =>
    new Promise((resolve, reject) => {
      const id = next++;
      const listen = (event) => {
        if (event.data.id !== id) return;
        window.benchWorker.removeEventListener('message', listen);
        if (event.data.error !== undefined) reject(new Error(event.data.error));
        else resolve(event.data.result);
      };
      window.benchWorker.addEventListener('message', listen);
      window.benchWorker.postMessage({id, op, args});
    });
  return navigator.userAgent;
});
// The worker's first request compiles the module: not part of any time.
await page.evaluate(() => window.benchAsk('limits', 40, 3));

console.log(`Chromium: ${engineInfo}`);
console.log(
  `${trials} trials per batch from seed 1; medians of ${repetitions} runs;` +
    ' seconds, and how many times faster the page is',
);
// The whole page as a player runs it (Run pressed, the report shown), on
// `workers` workers: seconds from the click to the report, median of R.
// The time is taken in the page, from the click's arrival to the end of
// the first frame that shows the report, and the click is a plain press
// and release of the mouse over the button, as a player's is. Playwright's
// own click and its waits would add their work: before the click it waits
// for the button to hold still over two frames, and its checks around the
// click held the worker's first answer back by a frame (13 ms here).
async function pagePass(deck, targets, workers) {
  const {context, page} = await openPage(browser, {
    init: [
      (n) => {
        window.handoddsWorkers = n;
        window.addEventListener(
          'click',
          (event) => {
            if (event.target.id === 'run') window.benchClickAt = performance.now();
          },
          true,
        );
      },
      workers,
    ],
  });
  try {
    await answer(page, deck, targets, trials);
    // The first pass compiles the helpers' modules: not part of any time.
    await runPass(page);
    const box = await page.locator('#run').boundingBox();
    const times = [];
    for (let r = 0; r < repetitions; ++r) {
      await page.evaluate(() => {
        const before = Number(document.body.dataset.passes);
        window.benchShown = new Promise((resolve) => {
          const seen = new MutationObserver(() => {
            if (Number(document.body.dataset.passes) === before) return;
            seen.disconnect();
            // The frame's callbacks run before it is drawn; a task queued
            // from them runs after.
            requestAnimationFrame(() =>
              setTimeout(() => resolve(performance.now() - window.benchClickAt), 0),
            );
          });
          seen.observe(document.body, {attributes: true, attributeFilter: ['data-passes']});
        });
      });
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      times.push((await page.evaluate(() => window.benchShown)) / 1000);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  } finally {
    await context.close();
  }
}

console.log(
  'deck      native plain   page (wasm)   page/plain   Mtrials/s in page' +
    '   page 1 worker   1 worker/plain   page 2 workers   2 workers/plain',
);
let worstOne = Infinity;
let worstTwo = Infinity;
let worst = Infinity;
for (const deck of decks) {
  const [n, k] = deck.split('/').map(Number);
  const native = spawnSync(nativeTimer, [String(trials), String(repetitions), deck]);
  if (native.status !== 0) throw new Error(`native timer failed: ${native.stderr}`);
  const cells = native.stdout.toString().trim().split(' ');
  const plainSeconds = Number(cells[3]);
  const plainResult = cells.slice(4).join(',');
  const times = [];
  let pageResult;
  for (let r = 0; r < repetitions; ++r) {
    const out = await page.evaluate(
      async ([n, k, trials]) => {
        const state = await window.benchAsk('seededState', 1);
        const start = performance.now();
        const result = await window.benchAsk('run', n, k, trials, state);
        return {ms: performance.now() - start, result};
      },
      [n, k, trials],
    );
    times.push(out.ms / 1000);
    pageResult = [...out.result.tallies, out.result.state].join(',');
  }
  if (pageResult !== plainResult) {
    throw new Error(`deck ${deck}: the page dealt ${pageResult}, the native engine ${plainResult}`);
  }
  times.sort((a, b) => a - b);
  const pageSeconds = times[Math.floor(times.length / 2)];
  const ratio = plainSeconds / pageSeconds;
  worst = Math.min(worst, ratio);
  const oneWorker = await pagePass(n, k, 1);
  const twoWorkers = await pagePass(n, k, 2);
  worstOne = Math.min(worstOne, plainSeconds / oneWorker);
  worstTwo = Math.min(worstTwo, plainSeconds / twoWorkers);
  console.log(
    `${deck.padEnd(8)} ${plainSeconds.toFixed(3).padStart(8)}  ` +
      `${pageSeconds.toFixed(3).padStart(12)}  ${ratio.toFixed(2).padStart(10)}x  ` +
      `${(trials / pageSeconds / 1e6).toFixed(1).padStart(12)}` +
      `${oneWorker.toFixed(3).padStart(16)}` +
      `${(plainSeconds / oneWorker).toFixed(2).padStart(16)}x` +
      `${twoWorkers.toFixed(3).padStart(17)}` +
      `${(plainSeconds / twoWorkers).toFixed(2).padStart(17)}x`,
  );
}
console.log(
  `Slowest deck for the page: ${worst.toFixed(2)}x the native straightforward engine` +
    ` in one request, ${worstOne.toFixed(2)}x as a pass on one worker,` +
    ` ${worstTwo.toFixed(2)}x on two.`,
);
await browser.close();
