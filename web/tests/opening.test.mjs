// The grown opening on the deck view: every figure handodds-exact --deck
// prints (the curve over the turns, the mulligan's, the roles', the
// prizes'), a deck list pasted in each form --list reads, and a sample
// opening dealt by the console's dealer, its seed in the address.
import assert from 'node:assert/strict';
import {existsSync, mkdirSync, mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {
  artifactDir,
  exactBinary,
  launchBrowser,
  nativeExact,
  openPage,
  pageUrl,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});
const noExact = !existsSync(exactBinary) && 'handodds-exact is not built';

const scratch = mkdtempSync(join(tmpdir(), 'handodds-opening-'));
function native(args, text) {
  const file = join(scratch, 'input.txt');
  writeFileSync(file, text);
  const {status, out} = nativeExact([...args, file]);
  assert.equal(status, 0, out);
  return out;
}
// Every figure of handodds-exact --deck, in the order it prints them (the
// mean of redraws a plain number, the rest per cents).
const nativeFigures = (text) =>
  [...native(['--deck'], text).matchAll(/([0-9]+\.[0-9]{6})%?/g)].map((m) => m[1]);

async function settled(page, state = 'answered') {
  await page.waitForFunction(
    (want) => {
      const view = document.getElementById('deck-view');
      return (
        view.dataset.text === document.getElementById('dv-text').value &&
        view.dataset.state === want
      );
    },
    state,
    {timeout: 60000},
  );
}
async function openDeckView(options = {}) {
  const opened = await openPage(browser, options);
  if (!(options.url || '').includes('#desc=')) await opened.page.click('#tab-deck');
  await settled(opened.page, options.state || 'answered');
  return opened;
}
async function paste(page, text) {
  await page.fill('#dv-text', text);
  await page.click('#dv-load');
  await page.waitForFunction(
    (t) =>
      document.getElementById('deck-view').dataset.text === t &&
      document.getElementById('deck-view').dataset.state === 'answered',
    text,
    {timeout: 60000},
  );
}
// The page's figures in the console's order: the question, each turn, each
// want line, the mulligan's, each group's counts held, each role's, the
// prized counts.
const shownFigures = (page) =>
  page.evaluate(() => {
    const cells = (selector) =>
      [...document.querySelectorAll(selector)].map((td) => td.textContent.replace(/%$/, ''));
    const odds = cells('#dv-odds td');
    return [
      odds[0],
      ...cells('#dv-turns-table td:not(.dv-bar-cell)'),
      ...odds.slice(1),
      ...cells('#dv-mulligan td'),
      ...cells('.dv-held-table td'),
      ...cells('#dv-roles td'),
      ...cells('#dv-prized td'),
    ];
  });

const DESCRIPTIONS = [
  // Roles over groups and a search card.
  'deck 40\nhand 5\ngroup starter 4\ngroup both 2\ngroup brick 3\n' +
    'search finder 6 starter\nrole start starter both finder\nrole interrupt both\n' +
    'want start>=1 brick<=1\n',
  // Turns on the draw, a search card.
  'deck 60\nhand 7\nturn 3 draw\ngroup land 23\ngroup twodrop 8\n' +
    'search fetch 4 land\nwant land>=3 twodrop>=1\n',
  // Prizes; on the play.
  'deck 60\nhand 7\nturn 2 play\nprize 6\ngroup key 1\ngroup basic 12\nwant key@prize=0 basic>=1\n',
  // A London mulligan with a keep line and a role.
  'deck 60\nhand 7\nturn 3 draw\nmulligan london 5\ngroup land 24\ngroup twodrop 8\n' +
    'role mana land twodrop\nkeep land>=2 land<=5\nwant land>=3 twodrop>=1\n',
  // A redraw until kept, with prizes and a draw card.
  'deck 60\nhand 7\nprize 6\nmulligan redraw\ngroup basic 10\ngroup key 1\n' +
    'draw pot 2 2\nkeep basic>=1\nwant key@prize=0\n',
];

test("every figure of the grown opening is handodds-exact --deck's", {skip: noExact}, async () => {
  const {context, page, problems} = await openDeckView();
  for (const text of DESCRIPTIONS) {
    await paste(page, text);
    assert.deepEqual(await shownFigures(page), nativeFigures(text), text);
  }
  // A description without them hides their sections.
  await paste(page, 'deck 40\nhand 5\ngroup a 9\nwant a>=1\n');
  for (const id of ['dv-turns-area', 'dv-mulligan-area', 'dv-roles-area', 'dv-prized-area']) {
    assert.equal(await page.isVisible('#' + id), false, id);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

// A description whose exact count would take more than the budget's states.
const BEYOND =
  'deck 60\nhand 7\nturn 6 draw\nprize 6\nmulligan london 5\n' +
  Array.from({length: 14}, (_, i) => `group g${i + 1} 3\n`).join('') +
  'keep g1>=1\nwant g1>=1 g2>=1 g3>=1\n';

// Beyond the exact budget: dealt, marked, each figure with its interval,
// the very figures of handodds-exact --deck --simulate with the page's
// openings and seed.
test(
  'a description beyond the budget is dealt as the console deals it',
  {skip: noExact},
  async () => {
    const text = BEYOND;
    const {context, page, problems} = await openDeckView();
    await paste(page, text);
    const openings = await page.getAttribute('#dv-simulated', 'data-openings');
    const seed = await page.getAttribute('#dv-simulated', 'data-seed');
    assert.match(await page.textContent('#dv-simulated'), new RegExp(`${openings}.*${seed}`));
    const shown = await page.evaluate(() => {
      const rows = (selector) => [...document.querySelectorAll(selector)];
      const odds = rows('#dv-odds tbody tr');
      const all = [
        odds[0],
        ...rows('#dv-turns-table tbody tr'),
        ...odds.slice(1),
        ...rows('#dv-mulligan tbody tr'),
        ...rows('.dv-held-table tbody tr'),
        ...rows('#dv-roles tbody tr'),
        ...rows('#dv-prized tbody tr'),
      ];
      return all
        .map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent).join(' '))
        .join('\n');
    });
    const figures = (out) => [...out.matchAll(/[0-9]+\.[0-9]{6}/g)].map((m) => m[0]);
    const console = native(['--simulate', openings, '--seed', seed, '--deck'], text);
    assert.deepEqual(figures(shown), figures(console.slice(console.indexOf('\n'))));
    assert.match(shown, /シミュレーション、99\.9%: /);
    assert.deepEqual(problems, []);
    await context.close();
  },
);

// One made-up deck of 40 as a deck file of card numbers and as a link of
// them; and a text list as deck builders export it.
const MAIN = [
  ...Array(3).fill(11110001),
  ...Array(3).fill(11110002),
  ...Array.from({length: 34}, (_, i) => 11110003 + (i % 12)),
];
const EXTRA = [22220001, 22220002];
const SIDE = [33330001, 33330001];
const numberFile =
  '#made by hand\n#main\n' +
  MAIN.join('\n') +
  '\n#extra\n' +
  EXTRA.join('\n') +
  '\n!side\n' +
  SIDE.join('\n') +
  '\n';
const linkPart = (numbers) => {
  const bytes = Buffer.alloc(4 * numbers.length);
  numbers.forEach((n, i) => bytes.writeUInt32LE(n, 4 * i));
  return bytes.toString('base64');
};
// The scheme a link of card numbers opens with, as the list reader reads it.
const LINK_SCHEME = 'ydke://';
const LISTS = {
  'a text list':
    'Name My Deck\n4 Emberleaf Scout\n3x Frost Flame\n2 雷の巫女\n' +
    '51 Hollow Marsh\n\nSideboard\n2 Ash Wall\n',
  'a deck file of card numbers': numberFile,
  'a link of card numbers': LINK_SCHEME + [MAIN, EXTRA, SIDE].map(linkPart).join('!') + '!',
};

test(
  "a deck list in each form gives handodds-exact --list's description",
  {skip: noExact},
  async () => {
    const {context, page, problems} = await openDeckView();
    for (const [form, list] of Object.entries(LISTS)) {
      const description = native(['--list'], list);
      await page.fill('#dv-list', list);
      await page.click('#dv-list-load');
      // Its example want line taken as the question.
      const expected = description.replace(/^# (want .*)$/m, '$1');
      await page.waitForFunction((t) => document.getElementById('dv-text').value === t, expected, {
        timeout: 60000,
      });
      await settled(page);
      // The form shows a group a card, with its copies.
      const groups = [...description.matchAll(/^group (\S+) ([0-9]+)/gm)].map((m) => [m[1], m[2]]);
      const shown = await page.$$eval('fieldset[id^="dv-g-"]', (rows) =>
        rows.map((row) => [
          row.querySelector('input[id$="-name"]').value,
          row.querySelector('input[id$="-copies"]').value,
        ]),
      );
      assert.deepEqual(shown, groups, form);
      assert.equal(await page.inputValue('#dv-deck'), description.match(/^deck ([0-9]+)/m)[1]);
    }
    // A refused list is said beside its field in the console's words.
    await page.fill('#dv-list', '#main\nnot a number\n');
    await page.click('#dv-list-load');
    await page.waitForFunction(() => document.getElementById('dv-list-notice').textContent !== '');
    assert.match(await page.textContent('#dv-list-notice'), /line 2: /);
    assert.equal(await page.getAttribute('#dv-list', 'aria-invalid'), 'true');
    assert.deepEqual(problems, []);
    await context.close();
  },
);

const dealtSeed = (page, before) =>
  page
    .waitForFunction(
      (b) => {
        const s = document.getElementById('dv-sample-hand').dataset.seed;
        return s !== undefined && s !== b ? s : false;
      },
      before,
      {timeout: 60000},
    )
    .then((h) => h.jsonValue());

test('sample openings meet the question as often as the exact odds say', async () => {
  // A London mulligan, prizes and a turn: every rule the dealer follows.
  const text =
    'deck 30\nhand 5\nturn 1 draw\nprize 3\nmulligan london 4\n' +
    'group a 6\ngroup b 4\nkeep a>=1\nwant a>=1 b>=1\n';
  const {context, page, problems} = await openDeckView();
  await paste(page, text);
  const exact =
    Number(await page.textContent('#dv-odds .dv-question td').then((s) => s.replace('%', ''))) /
    100;
  const N = 400;
  let met = 0;
  let seed;
  const seeds = new Set();
  for (let i = 0; i < N; ++i) {
    await page.click('#dv-sample');
    seed = await dealtSeed(page, seed);
    seeds.add(seed);
    if ((await page.getAttribute('#dv-sample-hand', 'data-question')) === 'true') ++met;
    if (i === 0) {
      // Five held and one drawn, three prized, as named chips.
      const held = await page.$$eval('[data-kind="sampleHeld"] li', (l) => l.length);
      const prized = await page.$$eval('[data-kind="samplePrized"] li', (l) => l.length);
      assert.equal(prized, 3);
      assert.ok(held <= 6 && held >= 5, String(held));
    }
  }
  assert.ok(seeds.size > N - 5);
  const se = Math.sqrt((exact * (1 - exact)) / N);
  assert.ok(Math.abs(met / N - exact) <= 4.5 * se, `${met}/${N} against ${exact}`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a shared link with a seed shows the same sample opening', async () => {
  const first = await openDeckView();
  await paste(first.page, DESCRIPTIONS[3]);
  await first.page.click('#dv-sample');
  const seed = await dealtSeed(first.page, undefined);
  const chips = () => first.page.$eval('#dv-sample-hand', (h) => h.textContent);
  const hand = await chips();
  const shared = await first.page.inputValue('#dv-share');
  assert.match(shared, new RegExp(`&seed=${seed}$`));
  await first.context.close();
  const second = await openDeckView({url: pageUrl + shared});
  await dealtSeed(second.page, undefined);
  assert.equal(await second.page.$eval('#dv-sample-hand', (h) => h.textContent), hand);
  // Another description puts the hand and its seed away.
  await paste(second.page, DESCRIPTIONS[0]);
  assert.equal(await second.page.$eval('#dv-sample-hand', (h) => h.textContent), '');
  assert.doesNotMatch(await second.page.inputValue('#dv-share'), /seed/);
  assert.deepEqual(second.problems, []);
  await second.context.close();
  // A seed beyond 32 bits is a broken link, said so.
  const third = await openPage(browser, {
    url: pageUrl + shared.replace(/&seed=.*/, '&seed=4294967296'),
  });
  await third.page.waitForFunction(
    () => document.getElementById('dv-link-notice').textContent !== '',
  );
  await third.context.close();
});

test("screenshots of the opening's parts at 360x740 and 1280x800", async () => {
  mkdirSync(artifactDir, {recursive: true});
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    const {context, page} = await openDeckView({viewport: {width, height}});
    await paste(page, DESCRIPTIONS[3]);
    await page.fill('#dv-list', LISTS['a text list']);
    await page.click('#dv-sample');
    await dealtSeed(page, undefined);
    for (const id of [
      'dv-turns-area',
      'dv-mulligan-area',
      'dv-roles-area',
      'dv-sample-area',
      'dv-list-area',
    ]) {
      await page
        .locator('#' + id)
        .screenshot({path: join(artifactDir, `opening-${id}-${width}x${height}.png`)});
    }
    const wider = () =>
      page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth);
    assert.equal(await wider(), false, `the view is wider than ${width} pixels`);
    // The list read into the form; then figures dealt beyond the budget.
    await page.click('#dv-list-load');
    await page.waitForFunction(() =>
      document.getElementById('dv-text').value.includes('Emberleaf'),
    );
    await settled(page);
    await page
      .locator('#dv-form')
      .screenshot({path: join(artifactDir, `opening-list-form-${width}x${height}.png`)});
    await paste(page, BEYOND);
    // Its first screenful: the note, the odds and the curve with their intervals.
    const box = await page.$eval('#dv-answer', (a) => {
      const r = a.getBoundingClientRect();
      return {x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height};
    });
    await page.screenshot({
      path: join(artifactDir, `opening-simulated-${width}x${height}.png`),
      fullPage: true,
      clip: {x: box.x, y: box.y, width: box.width, height: Math.min(box.height, 900)},
    });
    assert.equal(await wider(), false, `the dealt figures are wider than ${width} pixels`);
    await context.close();
  }
});
