// The grown opening on the deck view: every figure handodds-exact --deck
// prints (the curve over the turns, the mulligan's, the roles', the
// prizes'), a deck list pasted in each form --list reads, and a sample
// opening dealt by the console's dealer, its seed in the address.
import assert from 'node:assert/strict';
import {existsSync, mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';

import {
  artifactDir,
  browserForFile,
  deckViewSettled as settled,
  exactBinary,
  nativeExactOn,
  openDeckView as openDeckViewIn,
  openPage,
  pageUrl,
} from './harness.mjs';

let browser;
browserForFile((launched) => (browser = launched));
const noExact = !existsSync(exactBinary) && 'handodds-exact is not built';

const native = nativeExactOn;
// Every figure of handodds-exact --deck, in the order it prints them (the
// mean of redraws a plain number, the rest per cents).
const nativeFigures = (text) =>
  [...native(['--deck'], text).matchAll(/([0-9]+\.[0-9]{6})%?/g)].map((m) => m[1]);

const openDeckView = (options) => openDeckViewIn(browser, options);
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

// The turn and the prizes as the form sets them: the lines it writes, the
// figures of those lines, and the form filled back from a pasted text.
const TURN_CASES = [
  {turn: '3', draw: true, prizes: '', lines: ['turn 3 draw']},
  {turn: '2', draw: false, prizes: '6', lines: ['turn 2 play', 'prize 6']},
  {turn: '', draw: true, prizes: '3', lines: ['prize 3']},
  {turn: '20', draw: false, prizes: '10', lines: ['turn 20 play', 'prize 10']},
];
test('the turn and the prizes set in the form', {skip: noExact}, async () => {
  const {context, page, problems} = await openDeckView();
  const base = 'deck 40\nhand 5\ngroup key 3\ngroup land 14\nwant key>=1 land>=2\n';
  await paste(page, base);
  assert.equal(await page.inputValue('#dv-turn'), '');
  assert.equal(await page.inputValue('#dv-prizes'), '');
  for (const c of TURN_CASES) {
    await page.check(c.draw ? '#dv-draw' : '#dv-play');
    await page.fill('#dv-turn', c.turn);
    await page.fill('#dv-prizes', c.prizes);
    await settled(page);
    const text = await page.inputValue('#dv-text');
    const [deck, hand, ...rest] = base.split('\n');
    assert.equal(text, [deck, hand, ...c.lines, ...rest].join('\n'), JSON.stringify(c));
    assert.deepEqual(await shownFigures(page), nativeFigures(text), text);
  }
  // Emptied, the fields write no line.
  await page.fill('#dv-turn', '');
  await page.fill('#dv-prizes', '');
  await settled(page);
  assert.equal(await page.inputValue('#dv-text'), base);
  // A field the line cannot hold is named on its field.
  await page.fill('#dv-turn', '3 draw');
  await settled(page, 'refused');
  assert.notEqual(await page.textContent('#dv-turn-notice'), '');
  await page.fill('#dv-turn', '');
  await settled(page);
  // Filled back from a pasted description, and kept when another field is edited.
  for (const [text, turn, onTheDraw, prizes] of [
    ['deck 60\nhand 7\nturn 4 draw\nprize 6\ngroup a 9\nwant a>=1\n', '4', true, '6'],
    ['deck 60\nhand 7\nturn 1 play\ngroup a 9\nwant a>=1\n', '1', false, ''],
  ]) {
    await paste(page, text);
    assert.equal(await page.inputValue('#dv-turn'), turn, text);
    assert.equal(await page.isChecked('#dv-draw'), onTheDraw, text);
    assert.equal(await page.isChecked('#dv-play'), !onTheDraw, text);
    assert.equal(await page.inputValue('#dv-prizes'), prizes, text);
    await page.fill('#dv-deck', '59');
    await settled(page);
    assert.equal(await page.inputValue('#dv-text'), text.replace('deck 60', 'deck 59'));
  }
  assert.deepEqual(problems, []);
  await context.close();
});

// The mulligan as the form sets it, with keep lines in the want lines'
// editor: the lines written, their figures, and the form filled back.
test('the mulligan and its keep lines set in the form', {skip: noExact}, async () => {
  const {context, page, problems} = await openDeckView();
  const base = 'deck 40\nhand 6\ngroup key 3\ngroup land 14\nwant key>=1 land>=2\n';
  const written = (...lines) => {
    const [deck, hand, ...rest] = base.trimEnd().split('\n');
    const [mulligan, ...keeps] = lines;
    return [deck, hand, mulligan, ...rest, ...keeps, ''].join('\n');
  };
  await paste(page, base);
  assert.equal(await page.inputValue('#dv-mulligan-rule'), 'none');
  assert.equal(await page.isVisible('#dv-add-keep'), false);
  const check = async (text) => {
    await settled(page);
    assert.equal(await page.inputValue('#dv-text'), text);
    assert.deepEqual(await shownFigures(page), nativeFigures(text), text);
  };
  await page.selectOption('#dv-mulligan-rule', 'london');
  await page.fill('#dv-smallest', '4');
  await check(written('mulligan london 4'));
  await page.check('#dv-free');
  await page.click('#dv-add-keep');
  const keep = page.locator('fieldset[id^="dv-k-"]').first();
  await keep.locator('select').selectOption('land');
  await keep.locator('input[id$="-least"]').fill('2');
  await keep.locator('input[id$="-most"]').fill('4');
  await check(written('mulligan london 4 free', 'keep land>=2 land<=4'));
  await page.selectOption('#dv-mulligan-rule', 'redraw');
  assert.equal(await page.isVisible('#dv-smallest'), false);
  await check(written('mulligan redraw', 'keep land>=2 land<=4'));
  // Without a mulligan, no keep line is written.
  await page.selectOption('#dv-mulligan-rule', 'none');
  await check(base);
  // A smallest hand left empty is named on its field.
  await page.selectOption('#dv-mulligan-rule', 'london');
  await page.fill('#dv-smallest', '');
  await settled(page, 'refused');
  assert.notEqual(await page.textContent('#dv-smallest-notice'), '');
  // Filled back from a pasted text, and written again when the form is edited.
  for (const [text, rule, smallest, free, keeps] of [
    [DESCRIPTIONS[3], 'london', '5', false, 1],
    [DESCRIPTIONS[4], 'redraw', null, false, 1],
    ['deck 40\nhand 7\nmulligan london 3 free\ngroup a 9\nwant a>=1\n', 'london', '3', true, 0],
  ]) {
    await paste(page, text);
    assert.equal(await page.inputValue('#dv-mulligan-rule'), rule, text);
    if (smallest !== null) {
      assert.equal(await page.inputValue('#dv-smallest'), smallest, text);
      assert.equal(await page.isChecked('#dv-free'), free, text);
    }
    assert.equal(await page.locator('fieldset[id^="dv-k-"]').count(), keeps, text);
    await page.fill('#dv-deck', '45');
    await settled(page);
    // The form writes no role or search line yet: only those texts compare,
    // line for line in the form's own order.
    if (!/^(role|search) /m.test(text)) {
      const sorted = (t) => t.trimEnd().split('\n').sort();
      assert.deepEqual(
        sorted(await page.inputValue('#dv-text')),
        sorted(text.replace(/^deck [0-9]+/, 'deck 45')),
      );
    }
  }
  assert.deepEqual(problems, []);
  await context.close();
});

// Roles as the form sets them: a name and members put in with a tap, a
// group in two roles; the lines, their figures, and the form filled back.
test('roles set in the form with chips', {skip: noExact}, async () => {
  const {context, page, problems} = await openDeckView();
  const base =
    'deck 40\nhand 5\ngroup starter 4\ngroup both 2\ngroup brick 3\ndraw pot 2 2\nwant starter>=1\n';
  await paste(page, base);
  const role = (n) => page.locator('fieldset[id^="dv-r-"]').nth(n);
  const tap = (n, member) => role(n).locator(`button[data-member="${member}"]`).click();
  await page.click('#dv-add-role');
  await role(0).locator('input[id$="-name"]').fill('start');
  for (const m of ['starter', 'both', 'pot']) await tap(0, m);
  await page.click('#dv-add-role');
  await role(1).locator('input[id$="-name"]').fill('interrupt');
  await tap(1, 'both');
  await tap(1, 'brick');
  await tap(1, 'brick'); // a second tap takes it out
  assert.equal(
    await role(1).locator('button[data-member="brick"]').getAttribute('aria-pressed'),
    'false',
  );
  // A role is a name a condition may stand on.
  const want = page.locator('fieldset[id^="dv-w-"]').first();
  await want.locator('button[data-role="add-condition"]').click();
  await want.locator('.dv-condition').nth(1).locator('select').selectOption('start');
  await want.locator('.dv-condition').nth(1).locator('input[id$="-least"]').fill('2');
  await settled(page);
  const text = await page.inputValue('#dv-text');
  assert.equal(
    text,
    'deck 40\nhand 5\ngroup starter 4\ngroup both 2\ngroup brick 3\ndraw pot 2 2\n' +
      'role start starter both pot\nrole interrupt both\nwant starter>=1 start>=2\n',
  );
  assert.deepEqual(await shownFigures(page), nativeFigures(text), text);
  // Filled back: the members pressed, a member the form has no row for
  // (a search card) kept as a chip of its own.
  await paste(page, DESCRIPTIONS[0]);
  assert.equal(await role(0).locator('input[id$="-name"]').inputValue(), 'start');
  const pressed = (n) =>
    role(n)
      .locator('button[aria-pressed="true"]')
      .evaluateAll((b) => b.map((e) => e.dataset.member));
  assert.deepEqual(await pressed(0), ['starter', 'both', 'finder']);
  assert.deepEqual(await pressed(1), ['both']);
  const plain = 'deck 40\nhand 5\ngroup a 4\ngroup b 3\nrole r a b\nrole s b\nwant r>=2 s>=1\n';
  await paste(page, plain);
  await page.fill('#dv-deck', '41');
  await settled(page);
  assert.equal(await page.inputValue('#dv-text'), plain.replace('deck 40', 'deck 41'));
  assert.deepEqual(problems, []);
  await context.close();
});

// Search cards beside the draw cards, in one list whose order is the order
// they are played in; the lines, their figures, and the form filled back.
test('search cards set in the form beside draw cards', {skip: noExact}, async () => {
  const {context, page, problems} = await openDeckView();
  const base = 'deck 40\nhand 5\ngroup starter 4\ngroup land 14\ndraw pot 2 2\nwant starter>=1\n';
  await paste(page, base);
  const card = (n) => page.locator('fieldset[id^="dv-d-"]').nth(n);
  await page.click('#dv-add-search');
  await card(1).locator('input[id$="-name"]').fill('finder');
  await card(1).locator('input[id$="-copies"]').fill('3');
  await card(1).locator('select').selectOption('starter');
  await settled(page);
  const expect = async (line) => {
    await settled(page);
    const text = await page.inputValue('#dv-text');
    assert.equal(text, base.replace('draw pot 2 2\n', 'draw pot 2 2\n' + line + '\n'));
    assert.deepEqual(await shownFigures(page), nativeFigures(text), text);
  };
  await expect('search finder 3 starter 1');
  await card(1).locator('select').selectOption('land');
  await card(1).locator('input[id$="-count"]').fill('2');
  await card(1).locator('input[id$="-always"]').check();
  await card(1).locator('input[id$="-each"]').check();
  await expect('search finder 3 land 2 always each');
  // An empty count is named on its field.
  await card(1).locator('input[id$="-count"]').fill('');
  await settled(page, 'refused');
  assert.notEqual(await card(1).locator('.notice').textContent(), '');
  // Filled back in the order of the lines, and written in it again.
  for (const text of [
    DESCRIPTIONS[1],
    'deck 40\nhand 5\ngroup a 9\nsearch s 2 a 2 each\ndraw d 2 1 always\nwant a>=2\n',
  ]) {
    await paste(page, text);
    await page.fill('#dv-deck', '61');
    await settled(page);
    const edited = await page.inputValue('#dv-text');
    // The form writes the count of 1 a search line may leave out.
    const expected = text
      .replace(/^deck [0-9]+/, 'deck 61')
      .replace(/^(search \S+ \S+ \S+)$/m, '$1 1');
    assert.equal(edited, expected);
    assert.deepEqual(await shownFigures(page), nativeFigures(edited), edited);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

// A description whose exact count would take more than the budget's states
// (five want conditions: the solver now counts three of them exactly).
const BEYOND =
  'deck 60\nhand 7\nturn 6 draw\nprize 6\nmulligan london 5\n' +
  Array.from({length: 14}, (_, i) => `group g${i + 1} 3\n`).join('') +
  'keep g1>=1\nwant g1>=1 g2>=1 g3>=1 g4>=1 g5>=1\n';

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
    // A refused list is said beside its field in the page's language
    // (web/tests/list.test.mjs tests the words).
    await page.fill('#dv-list', '#main\nnot a number\n');
    await page.click('#dv-list-load');
    await page.waitForFunction(() => document.getElementById('dv-list-notice').textContent !== '');
    assert.match(await page.textContent('#dv-list-notice'), /2行目: /);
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
    await page
      .locator('#dv-form')
      .screenshot({path: join(artifactDir, `opening-form-${width}x${height}.png`)});
    await page
      .locator('fieldset[id^="dv-r-"]')
      .first()
      .screenshot({path: join(artifactDir, `opening-form-role-${width}x${height}.png`)});
    for (const id of [
      'dv-turn-row',
      'dv-mulligan-row',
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
    // A search card in the form.
    await paste(page, DESCRIPTIONS[0]);
    await page
      .locator('fieldset[id^="dv-d-"]')
      .first()
      .screenshot({path: join(artifactDir, `opening-form-search-${width}x${height}.png`)});
    assert.equal(await wider(), false, `the form is wider than ${width} pixels`);
    await context.close();
  }
});
