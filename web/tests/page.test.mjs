// The page in a real browser (the system's Chromium, headless), held to the
// native programs digit for digit: the reports of many runs and passes, the
// exact odds, the deck's chart and table, "at least P%"; and the page's own
// behaviour: refused answers, Cancel, the shared address, the language
// switch, the page from disk with the network blocked, the keyboard, and
// the screenshots kept as artifacts.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdirSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {
  LOCAL_URL,
  answer,
  artifactDir,
  launchBrowser,
  nativeAvailable,
  nativeExact,
  nativeReports,
  openOffline,
  openPage,
  pageUrl,
  runPass,
  shownReport,
  sourceDir,
  DEALT_40_3_SEED_1,
} from './harness.mjs';

const OUT_OF_RANGE_SEED = 4294967295;

let browser;
before(async () => {
  assert.ok(nativeAvailable(), 'the native programs and libfaketime are needed');
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// The exact odds' seven number texts as handodds-exact DECK TARGETS prints
// them.
function exactLines(deck, targets) {
  const {status, out} = nativeExact([deck, targets]);
  assert.equal(status, 0);
  return [...out.matchAll(/(-?[0-9]+\.[0-9]{6})%/g)].map((m) => m[1]);
}

// Sessions of passes in one page, each pass pressed at its own second
// ("once more" after the first) and compared with the console program run
// at that second in that zone. `seed` is the seed the page must show when
// it is not the second itself.
const SESSIONS = [
  {
    zone: 'Asia/Tokyo',
    passes: [
      {epoch: 1152021678, deck: 40, targets: 3, trials: 1000000},
      {epoch: 1152021685, deck: 40, targets: 3, trials: 1000000},
      {epoch: 1152021742, deck: 60, targets: 12, trials: 250000},
      // Answers typed the ways the console reads them.
      {epoch: 1152021743, deck: 40, targets: 3, trials: 5000, typed: ['+040', ' 03', '5000 ']},
    ],
  },
  {
    zone: 'UTC',
    passes: [
      {epoch: 1700000000, deck: 200, targets: 1, trials: 1000000},
      {epoch: 1700000001, deck: 200, targets: 0, trials: 300000},
      {epoch: 1700000002, deck: 200, targets: 199, trials: 1000},
      // Many pieces, each dealt from where the last one ended.
      {epoch: 1700000100, deck: 40, targets: 3, trials: 30000000},
    ],
  },
  {
    zone: 'America/New_York',
    passes: [
      {epoch: 1593000000, deck: 40, targets: 0, trials: 1000000}, // summer time
      {epoch: 1579000000, deck: 9, targets: 0, trials: 777777}, // winter
    ],
  },
  {
    zone: 'Australia/Sydney',
    passes: [
      {epoch: 1579000000, deck: 6, targets: 1, trials: 100000}, // summer time
      {epoch: 1593000000, deck: 6, targets: 6, trials: 1000}, // every card
      {epoch: 1593000001, deck: 7, targets: 2, trials: 54321},
    ],
  },
  {
    zone: 'Asia/Tehran',
    passes: [
      {epoch: 1234567890, deck: 8, targets: 3, trials: 99999},
      {epoch: 1234567891, deck: 40, targets: 45, trials: 10000}, // every card
      {epoch: 1234567892, deck: 15, targets: 5, trials: 1},
    ],
  },
  {
    zone: 'Europe/London',
    passes: [
      {epoch: 1656000000, deck: 12, targets: 0, trials: 2000000},
      {epoch: 1656000003, deck: 150, targets: 1, trials: 1000000},
    ],
  },
  // Half an hour of daylight saving: the seed still takes off a whole hour,
  // at the console as here.
  {
    zone: 'Australia/Lord_Howe',
    passes: [{epoch: 1579000000, deck: 40, targets: 3, trials: 100000, seed: 1579000000 - 1800}],
  },
  // A clock past 2038 seeds with every bit set, at the console as here.
  {
    zone: 'UTC',
    passes: [{epoch: 2240000000, deck: 40, targets: 3, trials: 100000, seed: OUT_OF_RANGE_SEED}],
  },
];

describe('runs equal the console program digit for digit', () => {
  for (const session of SESSIONS) {
    const name = session.passes.map((p) => `${p.deck}/${p.targets}/${p.trials}`).join(', ');
    test(`${session.zone}: ${name}`, async () => {
      const {context, page, problems} = await openPage(browser, {zone: session.zone});
      try {
        for (const pass of session.passes) {
          await page.clock.setFixedTime(pass.epoch * 1000);
          const typed = pass.typed || [pass.deck, pass.targets, pass.trials];
          await answer(page, ...typed);
          await runPass(page);
          const shown = await shownReport(page);
          const [native] = nativeReports([pass], {epoch: pass.epoch, zone: session.zone});
          assert.deepEqual(shown.dealt, native, `${pass.deck}/${pass.targets}/${pass.trials}`);
          assert.deepEqual(shown.exact, exactLines(pass.deck, pass.targets));
          assert.equal(shown.seed, pass.seed ?? pass.epoch);
          assert.equal(shown.zone, session.zone);
        }
        assert.deepEqual(problems, []);
      } finally {
        await context.close();
      }
    });
  }

  test('"once more" within one second repeats the console\'s passes', async () => {
    const zone = 'Pacific/Chatham';
    const epoch = 1400000000;
    const passes = [
      {deck: 15, targets: 5, trials: 200000},
      {deck: 15, targets: 5, trials: 200000},
      {deck: 60, targets: 12, trials: 100000},
    ];
    const native = nativeReports(passes, {epoch, zone});
    const {context, page} = await openPage(browser, {zone, epoch});
    try {
      for (const [i, pass] of passes.entries()) {
        await answer(page, pass.deck, pass.targets, pass.trials);
        await runPass(page);
        assert.deepEqual((await shownReport(page)).dealt, native[i]);
        assert.equal(await page.textContent('#run'), 'もう一回');
      }
    } finally {
      await context.close();
    }
  });
});

test('answers and percentages are read as the console and handodds-exact read them', async () => {
  const {context, page} = await openPage(browser);
  try {
    const answers = await page.evaluate(() =>
      [
        '40',
        ' +40 ',
        '0040',
        '-0',
        '-7',
        '2147483647',
        '2147483648',
        '99999999999',
        '-2147483648',
        '-99999999999',
        '',
        ' ',
        '+',
        '-',
        '4 0',
        '40x',
        '0x1F',
        '４０',
        '1e5',
        '40.0',
        '\u3000＋４０\u3000',
        '４\u30000',
        '－７',
        '４０ｘ',
        '٤٠',
        ' '.repeat(62) + '４０',
        ' '.repeat(63) + '４０',
      ].map((text) => [text, handoddsReadAnswer(text)]),
    );
    assert.deepEqual(answers, [
      ['40', 40],
      [' +40 ', 40],
      ['0040', 40],
      ['-0', 0],
      ['-7', -7],
      ['2147483647', 2147483647],
      ['2147483648', 2147483647],
      ['99999999999', 2147483647],
      ['-2147483648', -2147483648],
      ['-99999999999', -2147483648],
      ['', null],
      [' ', null],
      ['+', null],
      ['-', null],
      ['4 0', null],
      ['40x', null],
      ['0x1F', null],
      ['４０', 40],
      ['1e5', null],
      ['40.0', null],
      // Typed with a Japanese input method on: full-width digits, signs and
      // spaces; the length is checked before they are read.
      ['\u3000＋４０\u3000', 40],
      ['４\u30000', null],
      ['－７', -7],
      ['４０ｘ', null],
      ['٤٠', null],
      [' '.repeat(62) + '４０', 40],
      [' '.repeat(63) + '４０', null],
    ]);
    const percents = await page.evaluate(() =>
      [
        '50',
        '50%',
        '050.50',
        '.5',
        '5.',
        '100',
        '100.000',
        '0',
        '100.0001',
        '101',
        '-1',
        '',
        '.',
        'abc',
        '1,5',
        '1000',
        '５０％',
        '\u3000５０．５０\u3000％',
        '１０１',
      ].map((text) => [text, handoddsReadPercent(text)]),
    );
    assert.deepEqual(percents, [
      ['50', {whole: 50, decimals: ''}],
      ['50%', {whole: 50, decimals: ''}],
      ['050.50', {whole: 50, decimals: '5'}],
      ['.5', {whole: 0, decimals: '5'}],
      ['5.', {whole: 5, decimals: ''}],
      ['100', {whole: 100, decimals: ''}],
      ['100.000', {whole: 100, decimals: ''}],
      ['0', {whole: 0, decimals: ''}],
      ['100.0001', null],
      ['101', null],
      ['-1', null],
      ['', null],
      ['.', null],
      ['abc', null],
      ['1,5', null],
      ['1000', null],
      ['５０％', {whole: 50, decimals: ''}],
      ['\u3000５０．５０\u3000％', {whole: 50, decimals: '5'}],
      ['１０１', null],
    ]);
    const seeds = await page.evaluate(() =>
      [
        '1',
        '2147483647',
        '2147483648',
        '4294967295',
        '0',
        '01',
        '4294967296',
        '12345678901',
        '1e3',
        ' 1',
      ].map((t) => handoddsReadSeed(t)),
    );
    assert.deepEqual(seeds, [1, 2147483647, null, 4294967295, null, 1, null, null, null, null]);
  } finally {
    await context.close();
  }
});

test("a pass answered in full-width digits is the console's pass of the plain answers", async () => {
  const {context, page, problems} = await openPage(browser, {epoch: 1600000000});
  try {
    await answer(page, '４０', '\u3000３', '１０００');
    await runPass(page);
    const [native] = nativeReports([{deck: 40, targets: 3, trials: 1000}], {
      epoch: 1600000000,
      zone: 'UTC',
    });
    assert.deepEqual((await shownReport(page)).dealt, native);
    assert.match(await page.inputValue('#share'), /^#deck=40&targets=3&trials=1000&/);
    await page.fill('#percent', '５０％');
    await page.click('#find');
    await page.waitForFunction(() => document.getElementById('percent-answer').dataset.targets);
    const {out} = nativeExact([40, '--at-least', 50]);
    assert.equal(await page.$eval('#percent-answer', (p) => p.dataset.targets), out.trim());
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// The title breaks only at a space, never inside a word (初手の確率 stays
// whole), and the line under the intro says what the target cards are and
// why the odds are not the plain hypergeometric figure.
test('the title wraps between words, and the rule is told in both languages', async () => {
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    const {context, page, problems} = await openPage(browser, {viewport: {width, height}});
    try {
      for (const [language, rule] of [
        ['ja', /ルモテは初手に来てほしいカード.*追加ドロー.*超幾何分布/],
        ['en', /Target cards are .*one extra-draw card.*hypergeometric/],
      ]) {
        if ((await page.evaluate(() => document.documentElement.lang)) !== language) {
          await page.click('#language');
        }
        // Each character's line, read from its box.
        const lines = await page.evaluate(() => {
          const node = document.getElementById('title').firstChild;
          const range = document.createRange();
          const tops = [];
          for (let i = 0; i < node.length; ++i) {
            range.setStart(node, i);
            range.setEnd(node, i + 1);
            tops.push(Math.round(range.getBoundingClientRect().top));
          }
          return {text: node.textContent, tops};
        });
        const breaks = [];
        for (let i = 1; i < lines.tops.length; ++i) {
          if (lines.tops[i] > lines.tops[i - 1]) breaks.push(i);
        }
        for (const i of breaks) {
          assert.equal(
            lines.text[i - 1],
            ' ',
            `${width} ${language}: "${lines.text}" breaks at ${i}`,
          );
        }
        if (width === 360) {
          // Too long for one line beside the language switch: it breaks
          // after the dash, the name and the dash together.
          assert.equal(breaks.length, 1, `${language}: ${breaks}`);
          assert.match(lines.text.slice(0, breaks[0]), /^handodds\u00A0— $/);
        } else {
          assert.deepEqual(breaks, []);
        }
        assert.match(await page.textContent('#rule'), rule);
        assert.ok(await page.isVisible('#rule'));
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  }
});

// Inputs an attacker or an unlucky user may give, each leaving the page as
// it was: the field refused with its notice, and the engine answering the
// next request. Each is timed: before the fields were bounded and the
// percentage read in linear time, 4,000 spaces took 21 s here and the long
// percentage broke the engine for good; the bound below only tells a hang
// from an answer.
describe('hostile input', () => {
  const NOT_A_PERCENT = '0から100までの数を入れてください。';
  const NOT_A_NUMBER = '数字で答えてください。';
  // [what, field, text as [head, repeated, times, tail], notice, its text]
  const CASES = [
    [
      'a percentage of 1,311,000 digits',
      'percent',
      ['50.', '1', 1311000, ''],
      '#percent-answer',
      NOT_A_PERCENT,
    ],
    ['2,000 spaces and an x', 'percent', ['', ' ', 2000, 'x'], '#percent-answer', NOT_A_PERCENT],
    ['4,000 spaces and an x', 'percent', ['', ' ', 4000, 'x'], '#percent-answer', NOT_A_PERCENT],
    ['80,000 zeros and a 1', 'percent', ['0.', '0', 80000, '1'], '#percent-answer', NOT_A_PERCENT],
    [
      'a deck of 40, 18 spaces and junk',
      'deck',
      ['40', ' ', 18, 'junkjunk'],
      '#deck-notice',
      NOT_A_NUMBER,
    ],
    [
      'a deck of 100,000 zeros and 40',
      'deck',
      ['', '0', 100000, '40'],
      '#deck-notice',
      NOT_A_NUMBER,
    ],
  ];

  test('is refused at once and the page keeps working', async () => {
    const {context, page, problems} = await openPage(browser);
    try {
      await answer(page, 40, 3, 1);
      await runPass(page);
      for (const [what, field, [head, repeated, times, tail], notice, text] of CASES) {
        const start = Date.now();
        await page.evaluate(
          ([field, head, repeated, times, tail, notice]) => {
            document.getElementById(notice.slice(1)).textContent = '';
            document.getElementById(field).value = head + repeated.repeat(times) + tail;
            document.getElementById(field === 'percent' ? 'find' : 'run').click();
          },
          [field, head, repeated, times, tail, notice],
        );
        await page.waitForFunction(
          ([n, t]) => document.querySelector(n).textContent === t,
          [notice, text],
        );
        const took = Date.now() - start;
        assert.ok(took < 2000, `${what}: ${took} ms`);
        // The engine still answers, and a pass still runs.
        await page.fill('#percent', '50');
        await page.click('#find');
        await page.waitForFunction(
          () => document.getElementById('percent-answer').dataset.targets === '4',
        );
        await answer(page, 40, 3, 1);
        await runPass(page);
      }
      assert.equal(await page.textContent('#engine-notice'), '');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a field's text is bounded and read in linear time", async () => {
    const {context, page} = await openPage(browser);
    try {
      const read = await page.evaluate(() => {
        const pad = (n, text) => ' '.repeat(n - text.length) + text;
        return [
          handoddsReadAnswer(pad(64, '40')),
          handoddsReadAnswer(pad(65, '40')),
          handoddsReadPercent(pad(64, '50 %')),
          handoddsReadPercent(pad(65, '50')),
          handoddsReadPercent('1' + ' '.repeat(60) + '%'),
          handoddsReadPercent('5' + '0'.repeat(50) + ' x'),
        ];
      });
      assert.deepEqual(read, [
        40,
        null,
        {whole: 50, decimals: ''},
        null,
        {whole: 1, decimals: ''},
        null,
      ]);
    } finally {
      await context.close();
    }
  });
});

describe('answers the console refuses', () => {
  // Each answer's notice (null for none), in Japanese and in English.
  const CASES = [
    {
      typed: ['abc', '3', '1000'],
      ja: ['数字で答えてください。', null, null],
      en: ['Please answer with a number.', null, null],
    },
    {
      typed: ['5', '3', '1000'],
      ja: ['デッキ枚数は6から200までです。', null, null],
      en: ['The deck holds 6 to 200 cards.', null, null],
    },
    {
      typed: ['201', '', '0'],
      ja: [
        'デッキ枚数は6から200までです。',
        '数字で答えてください。',
        '精度に0は使えません。1以上の数を入れてください。',
      ],
      en: [
        'The deck holds 6 to 200 cards.',
        'Please answer with a number.',
        'The precision cannot be 0. Enter 1 or more.',
      ],
    },
    {
      typed: ['7', '1', '1000'],
      ja: [null, 'ルモテの枚数は2から199までです。', null],
      en: [null, 'Target cards: from 2 to 199.', null],
    },
    {
      typed: ['40', '200', '1e5'],
      ja: [null, 'ルモテの枚数は0から199までです。', '数字で答えてください。'],
      en: [null, 'Target cards: from 0 to 199.', 'Please answer with a number.'],
    },
    {
      typed: ['6', '-1', '-5'],
      ja: [
        null,
        'ルモテの枚数は1から199までです。',
        '精度に0は使えません。1以上の数を入れてください。',
      ],
      en: [null, 'Target cards: from 1 to 199.', 'The precision cannot be 0. Enter 1 or more.'],
    },
    {
      typed: ['40', '3', '+'],
      ja: [null, null, '数字で答えてください。'],
      en: [null, null, 'Please answer with a number.'],
    },
  ];

  test("show the console's notice beside the answer and start nothing", async () => {
    const {context, page, problems} = await openPage(browser);
    try {
      for (const c of CASES) {
        for (const language of ['ja', 'en']) {
          if ((await page.evaluate(() => document.documentElement.lang)) !== language) {
            await page.click('#language');
          }
          await answer(page, ...c.typed);
          const checks = await page.evaluate(() => Number(document.body.dataset.checks || 0));
          await page.click('#run');
          // The last case's notices stand until this check is done.
          await page.waitForFunction((n) => Number(document.body.dataset.checks || 0) > n, checks);
          const notices = await page.evaluate(() =>
            ['deck', 'targets', 'trials'].map(
              (n) => document.getElementById(n + '-notice').textContent || null,
            ),
          );
          assert.deepEqual(notices, c[language], `${c.typed} in ${language}`);
          assert.equal(await page.isVisible('#progress-area'), false);
          assert.equal(await page.isVisible('#result'), false);
          assert.equal(await page.evaluate(() => document.body.dataset.passes), undefined);
        }
      }
      // The first refused answer has the focus, and a good answer clears the
      // notices.
      await answer(page, '40', 'x', '0');
      await page.click('#run');
      await page.waitForFunction(() => document.activeElement.id === 'targets');
      await answer(page, '40', '3', '100');
      await runPass(page);
      assert.equal(await page.locator('[aria-invalid="true"]').count(), 0);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

// The page deals on as many workers as the device has cores; the stretches
// they deal are joined into the one stream, so the digits are the
// console's whatever their number. Batches of a few million trials take
// several rounds after the first piece, on decks whose trials take six
// values (200/2, whose fresh hands meet the true one late), many (6/1)
// and a mix (40/3).
test("the digits are the console's on 1, 2 and 4 workers", async () => {
  const epoch = 1500000000;
  const passes = [
    {deck: 40, targets: 3, trials: 4000000},
    {deck: 200, targets: 2, trials: 3000000},
    {deck: 6, targets: 1, trials: 2500000},
  ];
  const native = passes.map((p) => nativeReports([p], {epoch, zone: 'UTC'})[0]);
  for (const workers of [1, 2, 4]) {
    const {context, page, problems} = await openPage(browser, {
      epoch,
      init: [
        (n) => {
          window.handoddsWorkers = n;
        },
        workers,
      ],
    });
    try {
      for (const [i, pass] of passes.entries()) {
        await answer(page, pass.deck, pass.targets, pass.trials);
        await runPass(page);
        assert.deepEqual(
          (await shownReport(page)).dealt,
          native[i],
          `${pass.deck}/${pass.targets} on ${workers} workers`,
        );
        // The other workers' stretches were kept, not all dealt again.
        const joined = Number(await page.evaluate(() => document.body.dataset.joined));
        if (workers > 1) assert.ok(joined > 0, `${pass.deck}/${pass.targets}: ${joined}`);
        else assert.equal(joined, 0);
      }
      assert.equal(await page.evaluate(() => document.body.dataset.workers), String(workers));
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  }
});

// The helpers load and warm up their engines as soon as the player turns to
// the form, so that the first pass does not wait for them; that pass then
// starts none.
test('the helper workers start when the form is first used', async () => {
  const {context, page, problems} = await openPage(browser, {
    init: [
      () => {
        window.handoddsWorkers = 4;
        const Real = window.Worker;
        window.workersMade = 0;
        window.Worker = class extends Real {
          constructor(...args) {
            super(...args);
            window.workersMade += 1;
          }
        };
      },
    ],
  });
  try {
    const before = await page.evaluate(() => window.workersMade);
    await page.focus('#deck');
    assert.equal(await page.evaluate(() => window.workersMade), before + 3);
    await answer(page, 40, 3, 2000000);
    await runPass(page);
    assert.equal(await page.evaluate(() => window.workersMade), before + 3);
    assert.equal(await page.evaluate(() => document.body.dataset.workers), '4');
    assert.ok(Number(await page.evaluate(() => document.body.dataset.joined)) > 0);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('Cancel stops a long run and shows nothing of it', async () => {
  const {context, page, problems} = await openPage(browser, {epoch: 1700000000});
  try {
    // The last pass's chart and "at least" answer, of another deck, go too.
    await answer(page, 60, 12, 1);
    await runPass(page);
    await page.fill('#percent', '50');
    await page.click('#find');
    await page.waitForFunction(() => document.getElementById('percent-answer').textContent !== '');
    await answer(page, 40, 3, 2147483647);
    await page.click('#run');
    await page.waitForFunction(() => document.getElementById('progress').value > 0);
    assert.equal(await page.textContent('#wait'), 'please wait');
    await page.click('#cancel');
    assert.equal(await page.isVisible('#progress-area'), false);
    assert.equal(await page.isVisible('#result'), false);
    assert.equal(await page.isVisible('#odds'), false);
    assert.equal(await page.textContent('#percent-answer'), '');
    assert.equal(await page.textContent('#status'), 'キャンセルしました。結果はありません。');
    // The worker is free again at once, and the next pass is whole.
    await page.clock.setFixedTime(1700000050 * 1000);
    await answer(page, 40, 3, 100000);
    await runPass(page);
    const [native] = nativeReports([{deck: 40, targets: 3, trials: 100000}], {
      epoch: 1700000050,
      zone: 'UTC',
    });
    assert.deepEqual((await shownReport(page)).dealt, native);
    assert.equal(await page.textContent('#status'), `結果が出ました。存在${native[0]}%`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

describe("the page's address", () => {
  test('a shared address reproduces its report in another zone and second', async () => {
    const first = await openPage(browser, {zone: 'Asia/Tokyo', epoch: 1152021678});
    let shared;
    let report;
    try {
      await answer(first.page, 40, 3, 2000000);
      await runPass(first.page);
      shared = await first.page.inputValue('#share');
      report = await shownReport(first.page);
      // From disk the link is the question and the seed alone: the file's
      // path is of no use to anyone else, and may hold the user's name.
      assert.equal(shared, '#deck=40&targets=3&trials=2000000&seed=1152021678&zone=Asia%2FTokyo');
      assert.equal(first.page.url(), pageUrl + shared);
      assert.equal(await first.page.isVisible('#share-note'), true);
      assert.match(await first.page.textContent('#share-note'), /「#」からあと/);
    } finally {
      await first.context.close();
    }
    const second = await openPage(browser, {
      zone: 'America/New_York',
      epoch: 1800000000,
      url: pageUrl + shared,
    });
    try {
      await second.page.waitForFunction(() => document.body.dataset.passes === '1');
      assert.deepEqual(await shownReport(second.page), report);
      assert.equal(await second.page.isVisible('#from-link'), true);
      assert.equal(await second.page.inputValue('#deck'), '40');
      // The console at that second in that zone prints the same digits.
      const [native] = nativeReports([{deck: 40, targets: 3, trials: 2000000}], {
        epoch: 1152021678,
        zone: 'Asia/Tokyo',
      });
      assert.deepEqual(report.dealt, native);
      assert.deepEqual(second.problems, []);
    } finally {
      await second.context.close();
    }
  });

  // Addresses that must run nothing, with the notice shown where there is
  // one to show.
  const BAD = [
    [
      'deck=5&targets=3&trials=1000&seed=1&zone=UTC',
      '#deck-notice',
      'デッキ枚数は6から200までです。',
    ],
    [
      'deck=40&targets=3&trials=0&seed=1&zone=UTC',
      '#trials-notice',
      '精度に0は使えません。1以上の数を入れてください。',
    ],
    [
      'deck=40&targets=3&trials=1000&seed=0&zone=UTC',
      '#link-notice',
      'リンクのシードが正しくありません。',
    ],
    [
      'deck=40&targets=3&trials=1000&seed=4294967294&zone=UTC',
      '#link-notice',
      'リンクのシードが正しくありません。',
    ],
    [
      'deck=40&targets=3&trials=1000&seed=12a&zone=UTC',
      '#link-notice',
      'リンクのシードが正しくありません。',
    ],
    [
      'deck=40&targets=3&trials=1000&seed=1&zone=Not%2FA_Zone',
      '#link-notice',
      'リンクのタイムゾーンが正しくありません。',
    ],
    [
      'deck=40&targets=3&trials=1000&seed=1&zone=%3Cimg%20src%3Dx%3E',
      '#link-notice',
      'リンクのタイムゾーンが正しくありません。',
    ],
    [
      'deck=40&targets=3&trials=1000&seed=1',
      '#link-notice',
      'リンクのタイムゾーンが正しくありません。',
    ],
    ['deck=40&targets=3&trials=1000&seed=1&zone=UTC&go=1', null, null],
    ['deck=40&deck=41&targets=3&trials=1000&seed=1&zone=UTC', null, null],
    [
      'deck=%3Cb%3E40&targets=3&trials=1000&seed=1&zone=UTC',
      '#deck-notice',
      '数字で答えてください。',
    ],
    // A value is checked whole, however much of it a field would show.
    [
      'deck=40' + '%20'.repeat(18) + 'junkjunk&targets=3&trials=1000&seed=1&zone=UTC',
      '#deck-notice',
      '数字で答えてください。',
    ],
    [
      'deck=40&targets=3&trials=1000' + '%20'.repeat(18) + '1&seed=1&zone=UTC',
      '#trials-notice',
      '数字で答えてください。',
    ],
    [
      'deck=40&targets=3&trials=1000&seed=1&zone=UTC' + '%20'.repeat(18) + 'x',
      '#link-notice',
      'リンクのタイムゾーンが正しくありません。',
    ],
    // An address too long to read at all.
    ['deck=' + '0'.repeat(100000) + '40&targets=3&trials=1000&seed=1&zone=UTC', null, null],
  ];
  test('an address with a bad field runs nothing', async () => {
    const {context, page, problems} = await openPage(browser);
    try {
      for (const [hash, where, notice] of BAD) {
        // Each address loaded afresh, as a shared link is.
        await page.goto('about:blank');
        await page.goto(pageUrl + '#' + hash);
        await page.waitForSelector('body[data-ready="true"]');
        if (where !== null) assert.equal(await page.textContent(where), notice, hash);
        assert.equal(await page.isVisible('#result'), false, hash);
        assert.equal(await page.isVisible('#progress-area'), false, hash);
        assert.equal(await page.evaluate(() => document.body.dataset.passes), undefined);
        assert.equal(await page.locator('img').count(), 0);
      }
      // An address changed while the page is open is followed too.
      await page.evaluate(() => {
        location.hash = '#deck=40&targets=3&trials=1000&seed=1&zone=UTC';
      });
      await page.waitForFunction(() => document.body.dataset.passes === '1');
      assert.deepEqual((await shownReport(page)).dealt, DEALT_40_3_SEED_1);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('a link opened during a run cancels it and takes the form', async () => {
    const {context, page, problems} = await openPage(browser);
    try {
      await answer(page, 40, 3, 2147483647);
      await page.click('#run');
      await page.waitForFunction(() => document.getElementById('progress').value > 0);
      // Without a seed: the form is the link's, and the old run is gone.
      await page.evaluate(() => {
        location.hash = '#deck=60&targets=12&trials=5000';
      });
      await page.waitForFunction(() => document.getElementById('progress-area').hidden);
      assert.deepEqual(
        [
          await page.inputValue('#deck'),
          await page.inputValue('#targets'),
          await page.inputValue('#trials'),
        ],
        ['60', '12', '5000'],
      );
      assert.equal(await page.textContent('#status'), 'キャンセルしました。結果はありません。');
      await page.waitForTimeout(500);
      assert.equal(await page.isVisible('#result'), false);
      assert.equal(await page.evaluate(() => document.body.dataset.passes), undefined);
      // With a seed, during another long run: the link's run alone is shown.
      await answer(page, 40, 3, 2147483647);
      await page.click('#run');
      await page.waitForFunction(() => document.getElementById('progress').value > 0);
      await page.evaluate(() => {
        location.hash = '#deck=40&targets=3&trials=1000&seed=1&zone=UTC';
      });
      await page.waitForFunction(() => document.body.dataset.passes === '1');
      assert.deepEqual((await shownReport(page)).dealt, DEALT_40_3_SEED_1);
      assert.equal(await page.textContent('#fact-trials'), '1000');
      assert.equal(await page.isVisible('#progress-area'), false);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('a link of over 100 million trials, or a reloaded one, waits for a click', async () => {
    const {context, page, problems} = await openPage(browser, {
      url: pageUrl + '#deck=40&targets=3&trials=100000001&seed=1&zone=UTC',
    });
    try {
      await page.waitForTimeout(300);
      assert.equal(await page.isVisible('#progress-area'), false);
      assert.equal(await page.isVisible('#link-wait'), true);
      assert.equal(
        await page.textContent('#link-wait-text'),
        'このリンクは100000001回配ります。始めるにはボタンを押してください。',
      );
      await page.click('#link-run');
      await page.waitForFunction(() => document.getElementById('progress').value > 0);
      assert.equal(await page.isVisible('#link-wait'), false);
      await page.click('#cancel');

      // A link's run dealt, then the page reloaded: it waits, then deals
      // the same digits.
      await page.goto('about:blank');
      await page.goto(pageUrl + '#deck=40&targets=3&trials=1000&seed=1&zone=UTC');
      await page.waitForFunction(() => document.body.dataset.passes === '1');
      const first = await shownReport(page);
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      await page.waitForTimeout(300);
      assert.equal(await page.isVisible('#link-wait'), true);
      assert.equal(await page.isVisible('#progress-area'), false);
      assert.equal(await page.evaluate(() => document.body.dataset.passes), undefined);
      await page.click('#link-run');
      await page.waitForFunction(() => document.body.dataset.passes === '1');
      assert.deepEqual(await shownReport(page), first);
      assert.equal(await page.isVisible('#from-link'), true);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('an address without a seed fills the form and waits', async () => {
    const {context, page} = await openPage(browser, {
      url: pageUrl + '#deck=60&targets=12&trials=5000',
    });
    try {
      assert.equal(await page.inputValue('#targets'), '12');
      assert.equal(await page.isVisible('#result'), false);
    } finally {
      await context.close();
    }
  });
});

describe("the deck's odds", () => {
  test("the chart and the table are handodds-exact DECK's table", async () => {
    const {context, page, problems} = await openPage(browser);
    try {
      for (const deck of [40, 200, 6, 7, 8, 9, 60]) {
        await answer(page, deck, deck < 9 ? 15 - deck : 0, 1);
        await runPass(page);
        const {status, out} = nativeExact([deck]);
        assert.equal(status, 0);
        const native = out
          .trimEnd()
          .split('\n')
          .slice(1)
          .map((line) => line.trim().split(/\s+/));
        const table = await page.$$eval('#odds-table tbody tr', (rows) =>
          rows.map((r) => [...r.children].map((c) => c.textContent)),
        );
        assert.deepEqual(table, native, `deck ${deck}`);
        const bars = await page.$$eval('#chart rect.bar', (rects) =>
          rects.map((r) => [r.dataset.targets, r.dataset.percent]),
        );
        assert.deepEqual(
          bars,
          native.map((row) => [row[0], row[1]]),
          `deck ${deck}`,
        );
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  // The chart and the table are drawn while the pass deals, into their
  // hidden section; what the pass shows at its end is drawn at the width
  // and in the language of that moment, whatever changed meanwhile.
  test('drawn during a pass, they are shown as the page is at its end', async () => {
    // One worker, so that the pass lasts long enough to change the page.
    const {context, page, problems} = await openPage(browser, {
      init: [
        () => {
          window.handoddsWorkers = 1;
        },
      ],
    });
    try {
      await answer(page, 40, 3, 1);
      await runPass(page);
      const changes = [
        [
          'a narrower window',
          12,
          () => page.setViewportSize({width: 360, height: 740}),
          'ルモテ',
          /^ルモテ12枚: 存在/,
        ],
        [
          'the other language',
          11,
          () => page.click('#language'),
          'Targets',
          /^11 target cards: at least one /,
        ],
      ];
      for (const [i, [change, targets, make, head, point]] of changes.entries()) {
        await answer(page, 60, targets, 100000000);
        await page.click('#run');
        // (The bar stays full from the last pass until this one starts.)
        await page.waitForFunction(
          () =>
            !document.getElementById('progress-area').hidden &&
            document.getElementById('progress').value > 0,
        );
        // Drawn ahead, and still hidden.
        await page.waitForSelector(`#chart rect.bar.chosen[data-targets="${targets}"]`, {
          state: 'attached',
        });
        assert.equal(await page.isVisible('#odds'), false);
        await make();
        await page.waitForFunction((n) => Number(document.body.dataset.passes) === n, i + 2, {
          timeout: 120000,
        });
        const shown = await page.evaluate(
          (k) => ({
            width: Number(
              document.querySelector('#chart svg').getAttribute('viewBox').split(' ')[2],
            ),
            box: document.getElementById('chart').clientWidth,
            head: document.querySelector('#odds-table thead th').textContent,
            title: document.querySelector(`#chart rect.bar[data-targets="${k}"] title`).textContent,
            chosen: document.querySelector('#chart rect.bar.chosen').dataset.targets,
          }),
          targets,
        );
        assert.equal(shown.width, Math.max(280, Math.min(960, shown.box)), change);
        assert.ok(shown.box < 360, `${change}: ${shown.box}`);
        assert.equal(shown.head, head, change);
        assert.match(shown.title, point, change);
        assert.equal(shown.chosen, String(targets), change);
        assert.match(await page.textContent('#chart-readout'), point, change);
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('a bar shows its figure on hover, tap and the arrow keys', async () => {
    const {context, page} = await openPage(browser);
    try {
      await answer(page, 40, 3, 1);
      await runPass(page);
      assert.equal(await page.textContent('#chart-readout'), 'ルモテ3枚: 存在41.877120%');
      await page.hover('#chart rect.hit[data-index="5"]');
      assert.equal(await page.textContent('#chart-readout'), 'ルモテ5枚: 存在60.535043%');
      await page.focus('#chart');
      await page.keyboard.press('ArrowRight');
      assert.match(await page.textContent('#chart-readout'), /^ルモテ6枚: 存在/);
      await page.keyboard.press('Home');
      assert.equal(await page.textContent('#chart-readout'), 'ルモテ0枚: 存在0.000000%');
      await page.click('#chart rect.hit[data-index="1"]');
      assert.match(await page.textContent('#chart-readout'), /^ルモテ1枚: 存在/);
    } finally {
      await context.close();
    }
  });

  test('"at least P%" is handodds-exact DECK --at-least P', async () => {
    const {context, page} = await openPage(browser);
    try {
      const cases = [
        [40, '50'],
        [40, '90.5%'],
        [40, '100'],
        [200, '0'],
        [60, '99.9999'],
        [6, '33.3'],
        [40, ' 41.87712 '],
      ];
      for (const [deck, p] of cases) {
        await answer(page, deck, deck < 9 ? 15 - deck : 0, 1);
        await runPass(page);
        await page.fill('#percent', p);
        await page.click('#find');
        await page.waitForFunction(
          () => document.getElementById('percent-answer').textContent !== '',
        );
        const {status, out} = nativeExact([deck, '--at-least', p.trim()]);
        const shown = await page.textContent('#percent-answer');
        if (status === 0) {
          const k = out.trim();
          assert.equal(await page.getAttribute('#percent-answer', 'data-targets'), k);
          assert.ok(shown.includes(`ルモテ${k}枚から`), shown);
        } else {
          assert.equal(status, 1);
          assert.ok(shown.includes('届きません'), shown);
        }
        await page.evaluate(() => {
          document.getElementById('percent-answer').textContent = '';
        });
      }
      for (const bad of ['101', 'abc', '-1', '100.1']) {
        await page.fill('#percent', bad);
        await page.click('#find');
        assert.equal(
          await page.textContent('#percent-answer'),
          '0から100までの数を入れてください。',
        );
      }
    } finally {
      await context.close();
    }
  });
});

describe("the page's texts", () => {
  // The console's texts as Shift-JIS escapes in dialogue/texts.h, decoded as
  // code page 932 by Python's codec.
  function consoleTexts() {
    const header = readFileSync(join(sourceDir, 'dialogue', 'texts.h'), 'latin1');
    const texts = {};
    for (const m of header.matchAll(/inline constexpr char (k\w+)\[\] =\s*((?:"[^"]*"\s*)+);/g)) {
      const escaped = [...m[2].matchAll(/"([^"]*)"/g)].map((s) => s[1]).join('');
      const bytes = escaped.replace(/\\x([0-9A-Fa-f]{2})/g, (_, h) =>
        String.fromCharCode(parseInt(h, 16)),
      );
      texts[m[1]] = Buffer.from(bytes, 'latin1').toString('hex');
    }
    const decoded = spawnSync(
      'python3',
      [
        '-c',
        'import json,sys; d=json.load(sys.stdin); ' +
          'print(json.dumps({k: bytes.fromhex(v).decode("cp932") for k, v in d.items()}))',
      ],
      {input: JSON.stringify(texts)},
    );
    assert.equal(decoded.status, 0, String(decoded.stderr));
    return JSON.parse(decoded.stdout.toString('utf8'));
  }

  test("the Japanese texts are the console's, without their line feeds", async () => {
    const console_ = consoleTexts();
    const {context, page} = await openPage(browser);
    try {
      const ja = await page.evaluate(() => HANDODDS_TEXTS.ja);
      const pairs = {
        kDeckSizePrompt: ja.deckPrompt,
        kTargetCountPrompt: ja.targetPrompt,
        kTrialCountPrompt: ja.trialPrompt,
        kWaitNotice: ja.waitNotice + '\n',
        kRepeatQuestion: ja.repeatQuestion,
        kNotANumberNotice: ja.notANumber + '\n',
        kDeckSizeNotice: ja.deckRange + '\n',
        kTargetCountNoticeBefore: ja.targetRangeBefore,
        kTargetCountNoticeAfter: ja.targetRangeAfter + '\n',
        kTrialCountNotice: ja.trialZero + '\n',
      };
      assert.deepEqual(Object.keys(console_).sort(), Object.keys(pairs).sort());
      for (const [name, text] of Object.entries(pairs)) {
        assert.equal(text, console_[name], name);
      }
      // The labels the page shows are the report's own.
      await answer(page, 40, 3, 10);
      await runPass(page);
      const labels = await page.$$eval('#report tbody th', (ths) =>
        ths.map((th) => th.textContent),
      );
      const {out} = nativeExact([40, 3]);
      assert.deepEqual(
        labels,
        out
          .trimEnd()
          .split('\n')
          .map((l) => l.slice(0, 2)),
      );
      assert.deepEqual(labels, ja.labels);
      for (const key of ['deckPrompt', 'targetPrompt', 'trialPrompt']) {
        assert.ok((await page.locator(`label:text-is("${ja[key]}")`).count()) === 1, key);
      }
    } finally {
      await context.close();
    }
  });

  test('the English switch is remembered', async () => {
    const {context, page} = await openPage(browser);
    try {
      await page.click('#language');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
      assert.equal(await page.textContent('label[for="deck"]'), 'Cards in the deck (<=200):');
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
      assert.equal(await page.textContent('#language'), '日本語');
      await page.click('#language');
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
    } finally {
      await context.close();
    }
  });
});

test('from disk with the network blocked it works and logs no error', async () => {
  const {context, page, requests, messages} = await openOffline(browser, {
    zone: 'Asia/Tokyo',
    epoch: 1152021678,
  });
  try {
    await answer(page, 40, 3, 100000);
    await runPass(page);
    const [native] = nativeReports([{deck: 40, targets: 3, trials: 100000}], {
      epoch: 1152021678,
      zone: 'Asia/Tokyo',
    });
    assert.deepEqual((await shownReport(page)).dealt, native);
    assert.deepEqual(messages, []);
    assert.deepEqual(
      requests.filter((u) => !LOCAL_URL.test(u)),
      [],
    );
    assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
  } finally {
    await context.close();
  }
});

test("the script policy runs the page's own script and no injected handler", async () => {
  const {context, page, problems} = await openPage(browser);
  try {
    // Markup that reached the page some way: its handler must not run,
    // though the event it waits for comes.
    const outcome = await page.evaluate(async () => {
      window.injectedRan = false;
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) =>
        violations.push(e.effectiveDirective),
      );
      const box = document.createElement('div');
      box.innerHTML = '<img src="data:," onerror="window.injectedRan = true">';
      const errored = new Promise((resolve) => {
        box.querySelector('img').addEventListener('error', resolve);
      });
      document.body.appendChild(box);
      await errored;
      await new Promise((resolve) => setTimeout(resolve, 100));
      return {ran: window.injectedRan, violations};
    });
    assert.equal(outcome.ran, false);
    assert.deepEqual(outcome.violations, ['script-src-attr']);
    assert.ok(
      problems.every((p) => /inline event handler/.test(p)),
      problems.join('\n'),
    );
    // The page and its worker still run under it.
    problems.length = 0;
    await answer(page, 40, 3, 1000);
    await runPass(page);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// An engine that cannot start, or a worker that fails later: the page says
// so in both languages, and a worker that failed after it started is
// replaced, so that the next request is answered.
describe('when the engine fails', () => {
  // The page's first worker gets `prefix` before the engine's own text.
  const firstWorkerWith = [
    (prefix) => {
      const RealWorker = window.Worker;
      let first = true;
      window.Worker = function (url, options) {
        if (first) {
          first = false;
          const text = prefix + '\n' + document.getElementById('engine-source').textContent;
          url = URL.createObjectURL(new Blob([text], {type: 'text/javascript'}));
        }
        return new RealWorker(url, options);
      };
    },
  ];
  const CASES = [
    {
      what: 'a browser without WebAssembly SIMD',
      init: [
        () => {
          WebAssembly.validate = () => false;
        },
      ],
      ja: 'このブラウザでは計算エンジンを動かせません(WebAssemblyのSIMDが必要です)。新しいブラウザで開いてください。',
      en: "This browser cannot run the page's engine (it needs WebAssembly SIMD). Please open the page in a newer browser.",
    },
    {
      what: 'a worker that throws as it loads',
      init: [firstWorkerWith[0], 'throw new Error("the worker cannot load");'],
      ja: '計算エンジンを起動できませんでした。このブラウザでは配ることも確率を出すこともできません。',
      en: "The page's engine could not start: in this browser the page can neither deal nor give the odds.",
    },
    {
      what: 'a worker without WebAssembly',
      init: [firstWorkerWith[0], 'delete self.WebAssembly;'],
      ja: '計算エンジンを起動できませんでした。このブラウザでは配ることも確率を出すこともできません。',
      en: "The page's engine could not start: in this browser the page can neither deal nor give the odds.",
    },
  ];
  for (const c of CASES) {
    test(`${c.what}: the page says so and starts nothing`, async () => {
      const {context, page} = await openPage(browser, {init: c.init});
      try {
        await page.waitForFunction(
          () => document.getElementById('engine-notice').textContent !== '',
        );
        assert.equal(await page.textContent('#engine-notice'), c.ja);
        await answer(page, 40, 3, 1000);
        await page.click('#run');
        await page.waitForTimeout(300);
        assert.equal(await page.isVisible('#progress-area'), false);
        assert.equal(await page.isVisible('#result'), false);
        assert.equal(await page.isEnabled('#run'), true);
        await page.click('#language');
        assert.equal(await page.textContent('#engine-notice'), c.en);
      } finally {
        await context.close();
      }
    });
  }

  test('a worker that fails after it started is replaced', async () => {
    // From its first "at least" request on, the worker answers every
    // request with the error a spoilt WebAssembly memory gives.
    const spoilt = `{
      const post = self.postMessage.bind(self);
      let spoilt = false;
      self.addEventListener('message', (e) => { if (e.data.op === 'fewest') spoilt = true; });
      self.postMessage = (m) => post(spoilt && m.id !== undefined
          ? {id: m.id, error: 'RuntimeError: memory access out of bounds'} : m);
    }`;
    const {context, page, problems} = await openPage(browser, {
      init: [firstWorkerWith[0], spoilt],
    });
    try {
      await answer(page, 40, 3, 1000);
      await runPass(page);
      assert.equal(await page.textContent('#engine-notice'), '');
      await page.fill('#percent', '50');
      await page.click('#find');
      await page.waitForFunction(() => document.getElementById('engine-notice').textContent !== '');
      assert.equal(
        await page.textContent('#engine-notice'),
        '計算エンジンが止まったので、起動し直しました。もう一度お試しください。',
      );
      assert.equal(await page.textContent('#percent-answer'), '');
      // The new worker answers.
      await page.click('#find');
      await page.waitForFunction(
        () => document.getElementById('percent-answer').dataset.targets === '4',
      );
      await page.clock.setFixedTime(1700000000 * 1000);
      await answer(page, 40, 3, 100000);
      await runPass(page);
      const [native] = nativeReports([{deck: 40, targets: 3, trials: 100000}], {
        epoch: 1700000000,
        zone: 'UTC',
      });
      assert.deepEqual((await shownReport(page)).dealt, native);
      assert.equal(await page.textContent('#engine-notice'), '');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('a helper that dies during a pass stops it, and the next pass is whole', async () => {
    // The page's second worker, its one helper, never answers a stretch:
    // it dies of an uncaught error instead, as a spoilt memory would.
    const helperDies = [
      () => {
        window.handoddsWorkers = 2;
        const RealWorker = window.Worker;
        let made = 0;
        window.Worker = function (url, options) {
          if (++made === 2) {
            const text =
              `self.addEventListener('message', (e) => {
            if (e.data.op === 'stretch') {
              self.postMessage = () => {};
              setTimeout(() => { throw new Error('RuntimeError: memory access out of bounds'); });
            }
          });\n` + document.getElementById('engine-source').textContent;
            url = URL.createObjectURL(new Blob([text], {type: 'text/javascript'}));
          }
          return new RealWorker(url, options);
        };
      },
    ];
    const {context, page, problems} = await openPage(browser, {
      init: helperDies,
      epoch: 1700000000,
    });
    try {
      await answer(page, 40, 3, 3000000);
      await page.click('#run');
      await page.waitForFunction(() => document.getElementById('engine-notice').textContent !== '');
      assert.equal(
        await page.textContent('#engine-notice'),
        '計算エンジンが止まったので、起動し直しました。もう一度お試しください。',
      );
      await page.waitForFunction(() => !document.getElementById('run').disabled);
      assert.equal(await page.isVisible('#progress-area'), false);
      assert.equal(await page.isVisible('#result'), false);
      // The helper started in its place deals the next pass with the engine's.
      await runPass(page);
      const [native] = nativeReports([{deck: 40, targets: 3, trials: 3000000}], {
        epoch: 1700000000,
        zone: 'UTC',
      });
      assert.deepEqual((await shownReport(page)).dealt, native);
      assert.equal(await page.evaluate(() => document.body.dataset.workers), '2');
      assert.ok(Number(await page.evaluate(() => document.body.dataset.joined)) > 0);
      assert.equal(await page.textContent('#engine-notice'), '');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

test('usable by keyboard, every field labelled, text in contrast', async () => {
  const {context, page, problems} = await openPage(browser, {epoch: 1700000000});
  try {
    // From the top of the page to the report by keyboard alone.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'language');
    // The switch between the views: the chosen one alone is in the Tab order.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tab-simulation');
    await page.keyboard.press('Tab');
    await page.keyboard.type('40');
    await page.keyboard.press('Tab');
    await page.keyboard.type('3');
    await page.keyboard.press('Tab');
    await page.keyboard.type('1000');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.body.dataset.passes === '1');
    const [native] = nativeReports([{deck: 40, targets: 3, trials: 1000}], {
      epoch: 1700000000,
      zone: 'UTC',
    });
    assert.deepEqual((await shownReport(page)).dealt, native);
    // Every field has a label; every button a name.
    const unlabelled = await page.$$eval('input', (inputs) =>
      inputs.filter((i) => i.labels.length === 0).map((i) => i.id),
    );
    assert.deepEqual(unlabelled, []);
    const unnamed = await page.$$eval('button', (buttons) =>
      buttons.filter((b) => b.textContent.trim() === '').map((b) => b.id),
    );
    assert.deepEqual(unnamed, []);
    // Text against its background, 4.5:1 at least (WCAG AA).
    const ratios = await page.evaluate(() => {
      const rgb = (c) =>
        c
          .match(/[0-9.]+/g)
          .slice(0, 3)
          .map(Number);
      const lum = (c) => {
        const [r, g, b] = rgb(c).map((v) => {
          v /= 255;
          return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const background = (el) => {
        for (let e = el; e; e = e.parentElement) {
          const c = getComputedStyle(e).backgroundColor;
          if (!/rgba\(.*, 0\)$/.test(c) && c !== 'transparent') return c;
        }
        return 'rgb(255, 255, 255)';
      };
      const out = {};
      for (const sel of [
        'h1',
        'label[for="deck"]',
        '#run',
        '#language',
        '#copy',
        '#report td.dealt',
        '#report td.exact',
        '#run-facts dt',
        '#chart-readout',
        'summary',
      ]) {
        const el = document.querySelector(sel);
        const a = lum(getComputedStyle(el).color);
        const b = lum(background(el));
        out[sel] = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
      }
      return out;
    });
    for (const [sel, ratio] of Object.entries(ratios)) {
      assert.ok(ratio >= 4.5, `${sel}: ${ratio.toFixed(2)}:1`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('screenshots at 360x740 and 1280x800', async () => {
  mkdirSync(artifactDir, {recursive: true});
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    const {context, page, problems} = await openPage(browser, {
      zone: 'Asia/Tokyo',
      epoch: 1152021678,
      viewport: {width, height},
    });
    try {
      await answer(page, 40, 3, 1000000);
      await runPass(page);
      // The first chart is drawn at the width it is shown at, so that its
      // labels keep their size on a phone.
      const {viewBox, shown} = await page.evaluate(() => ({
        viewBox: document.querySelector('#chart svg').getAttribute('viewBox'),
        shown: document.getElementById('chart').clientWidth,
      }));
      assert.equal(
        Number(viewBox.split(' ')[2]),
        Math.max(280, Math.min(960, shown)),
        `${width}x${height}: ${viewBox} in ${shown} pixels`,
      );
      // Nothing wider than the screen: no sideways scrolling on a phone.
      assert.ok(
        await page.evaluate(
          () => document.documentElement.scrollWidth <= document.documentElement.clientWidth,
        ),
      );
      await page.screenshot({
        path: join(artifactDir, `page-${width}x${height}.png`),
        fullPage: true,
      });
      // What a cancelled run leaves: the message, and nothing of the run.
      await answer(page, 40, 3, 2147483647);
      await page.click('#run');
      await page.waitForFunction(() => document.getElementById('progress').value > 0);
      await page.click('#cancel');
      await page.waitForFunction(() => document.getElementById('progress-area').hidden);
      await page.screenshot({
        path: join(artifactDir, `page-cancelled-${width}x${height}.png`),
        fullPage: true,
      });
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  }
});
