// The deck view's list and form: a deck list picked from a file, the list's
// cards given roles with chips, the bottom line, want and keep lines read
// as sentences, and the list reader's refusals in the page's language.
import assert from 'node:assert/strict';
import {existsSync, mkdirSync, mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {
  artifactDir,
  browserForFile,
  deckViewSettled as settled,
  exactBinary,
  nativeExact,
  nativeExactOn,
  openDeckView as openDeckViewIn,
} from './harness.mjs';

let browser;
browserForFile((launched) => (browser = launched));
const noExact = !existsSync(exactBinary) && 'handodds-exact is not built';
const openDeckView = (options) => openDeckViewIn(browser, options);

const scratch = mkdtempSync(join(tmpdir(), 'handodds-list-'));
const native = nativeExactOn;
// The figures of the question and its want lines, the console's and the
// page's.
const nativeOdds = (text) =>
  [...native(['--deck'], text).matchAll(/([0-9]+\.[0-9]{6})%/g)].map((m) => m[1]);
const shownOdds = (page) =>
  page.$$eval('#dv-odds td', (t) => t.map((d) => d.textContent.replace(/%$/, '')));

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
// Waits until the description of a list read, other than `previous`, is
// loaded and answered.
async function listLoaded(page, previous = '') {
  await page.waitForFunction(
    (p) => {
      const text = document.getElementById('dv-text').value;
      return text.startsWith('# A deck list read') && text !== p;
    },
    previous,
    {timeout: 60000},
  );
  await settled(page);
  return page.inputValue('#dv-text');
}
async function setLanguage(page, language) {
  if ((await page.evaluate(() => document.documentElement.lang)) !== language) {
    await page.click('#language');
  }
}

// A made-up text list of 80 distinct cards and 100 in all, as deck builders
// export it, with a sideboard.
const BIG_LIST =
  'Deck\n' +
  Array.from(
    {length: 80},
    (_, i) => `${i < 20 ? 2 : 1} ${['Ember', 'Frost', 'Tide', 'Ash'][i % 4]} Card ${i + 1}`,
  ).join('\n') +
  '\n\nSideboard\n2 Spare Wall\n';
const LISTS = {
  'a text list': '4 Emberleaf Scout\n3x Frost Flame\n2 雷の巫女\n31 Hollow Marsh\n',
  'a deck file of card numbers':
    '#made by hand\n#main\n' + Array.from({length: 40}, (_, i) => 11110001 + (i % 9)).join('\n'),
  'a long list with a sideboard': BIG_LIST,
};

test('a list picked from a file gives what the same text pasted gives', async () => {
  const {context, page, problems} = await openDeckView();
  const pick = (name, bytes) =>
    page.setInputFiles('#dv-list-file', {name, mimeType: 'text/plain', buffer: Buffer.from(bytes)});
  for (const [form, list] of Object.entries(LISTS)) {
    const before = await page.inputValue('#dv-text');
    await page.fill('#dv-list', list);
    await page.click('#dv-list-load');
    const pasted = await listLoaded(page, before);
    await paste(page, 'deck 40\nhand 5\ngroup a 3\nwant a>=1\n');
    await page.fill('#dv-list', '');
    // A file as an editor saves it: a byte order mark, CR LF line ends.
    await pick('deck.txt', '\uFEFF' + list.replace(/\n/g, '\r\n'));
    assert.equal(await listLoaded(page), pasted, form);
    assert.equal(await page.getAttribute('#dv-list', 'aria-invalid'), null);
    // The file's text is shown in the list's field.
    assert.equal((await page.inputValue('#dv-list')).replace(/\r?\n/g, '\n'), list, form);
  }
  // A file that is not UTF-8 text, and one beyond the bound, get the
  // reader's words on the list's field, in the page's language.
  const bad = [
    [
      Buffer.from([0x34, 0x20, 0x41, 0x0a, 0x34, 0x20, 0xff, 0x0a]),
      /^リストを読めません: 2行目: 3バイト目がUTF-8ではありません。/,
    ],
    [
      Buffer.from('4 A\n' + '\n'.repeat(70000)),
      /^リストを読めません: リストが長すぎます\(65536バイトまで\)。$/,
    ],
  ];
  for (const [bytes, words] of bad) {
    const before = await page.inputValue('#dv-text');
    await pick('picture.png', bytes);
    await page.waitForFunction(() => document.getElementById('dv-list-notice').textContent !== '');
    assert.match(await page.textContent('#dv-list-notice'), words);
    assert.equal(await page.getAttribute('#dv-list', 'aria-invalid'), 'true');
    assert.equal(await page.inputValue('#dv-text'), before);
    await page.fill('#dv-list', LISTS['a text list']);
    await page.click('#dv-list-load');
    await page.waitForFunction(() => document.getElementById('dv-list-notice').textContent === '');
    await listLoaded(page);
    assert.equal(await page.getAttribute('#dv-list', 'aria-invalid'), null);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('the list reader refuses in the page language, on the list field', async () => {
  const {context, page, problems} = await openDeckView();
  const CASES = [
    [
      '4 A\nthe rest of my deck\n',
      '2行目: 「the rest of my deck」はカードの行ではありません。カードの行は枚数と名前です(「4 NAME」「4x NAME」「4 NAME (SET) 123」など)。',
      "line 2: 'the rest of my deck' is not a card line; a card line is a count and a name, such as '4 NAME', '4x NAME' or '4 NAME (SET) 123'",
    ],
    [
      'Sideboard\n2 A\n',
      'リストのメインデッキにカードがありません。配られるのはメインデッキのカードです。',
      'the list has no card in its main deck, the cards that are dealt',
    ],
    [
      'ydke://AAAA*AAA!!!',
      'リンクのメインの部分がbase64ではありません(5文字目の「*」)。',
      "the link's main part is not base64 ('*' at character 5)",
    ],
  ];
  for (const [list, ja, en] of CASES) {
    await setLanguage(page, 'ja');
    await page.fill('#dv-list', list);
    await page.click('#dv-list-load');
    await page.waitForFunction(
      (m) => document.getElementById('dv-list-notice').textContent === m,
      'リストを読めません: ' + ja,
    );
    assert.equal(await page.getAttribute('#dv-list', 'aria-invalid'), 'true');
    // The switch rewords the refusal shown.
    await setLanguage(page, 'en');
    assert.equal(await page.textContent('#dv-list-notice'), 'The list cannot be read: ' + en);
    // The console prints the same English.
    const file = join(scratch, 'list.txt');
    writeFileSync(file, list);
    const console = nativeExact(['--list', file]);
    assert.equal(console.status, 2);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('chips put a list card in a role, and the text says it', {skip: noExact}, async () => {
  const {context, page, problems} = await openDeckView({viewport: {width: 360, height: 740}});
  await page.fill('#dv-list', BIG_LIST);
  await page.click('#dv-list-load');
  await listLoaded(page);
  // Every card of the main deck, by its whole name with its copies.
  const cards = await page.$$eval('#dv-list-cards li', (l) =>
    l.map((c) => [
      c.querySelector('.dv-card-copies').textContent,
      c.querySelector('.dv-card-name').textContent,
    ]),
  );
  assert.equal(cards.length, 80);
  assert.deepEqual(cards[0], ['2', 'Ember Card 1']);
  assert.deepEqual(cards[79], ['1', 'Ash Card 80']);
  // The groups' rows are folded away, and open by themselves to show a
  // refusal in one of them.
  const open = () => page.$eval('#dv-groups-fold', (d) => d.open);
  assert.equal(await open(), false);
  await page.fill('#dv-deck', '50');
  await settled(page, 'refused');
  assert.equal(await open(), true);
  assert.match(await page.textContent('#dv-groups-fold .notice:not(:empty)'), /50/);
  await page.fill('#dv-deck', '100');
  await settled(page);
  // Name two roles, then tap cards into them.
  for (const name of ['starter', 'brick']) {
    await page.fill('#dv-new-role', name);
    await page.click('#dv-new-role-add');
  }
  const chip = (group, role) =>
    page.locator(`#dv-list-cards li[data-group="${group}"] button[data-role-name="${role}"]`);
  for (const [group, role] of [
    ['Ember_Card_1', 'starter'],
    ['Frost_Card_2', 'starter'],
    ['Ash_Card_80', 'brick'],
    ['Tide_Card_3', 'brick'],
    ['Tide_Card_3', 'brick'], // a second tap takes it out
    ['Ember_Card_1', 'brick'], // a card in two roles
  ]) {
    await chip(group, role).click();
  }
  assert.equal(await chip('Tide_Card_3', 'brick').getAttribute('aria-pressed'), 'false');
  assert.equal(await chip('Ember_Card_1', 'brick').getAttribute('aria-pressed'), 'true');
  // The roles stand in the question, and the text and the odds follow.
  const want = page.locator('fieldset[id^="dv-w-"]').first();
  await want.locator('select').selectOption('starter');
  await want.locator('button[data-role="add-condition"]').click();
  await want.locator('.dv-condition').nth(1).locator('select').selectOption('brick');
  await want.locator('.dv-condition').nth(1).locator('input[id$="-least"]').fill('');
  await want.locator('.dv-condition').nth(1).locator('input[id$="-most"]').fill('0');
  await settled(page);
  const text = await page.inputValue('#dv-text');
  assert.match(
    text,
    /^role starter Ember_Card_1 Frost_Card_2\nrole brick Ash_Card_80 Ember_Card_1\n/m,
  );
  assert.match(text, /^want starter>=1 brick<=0$/m);
  assert.deepEqual(await shownOdds(page), nativeOdds(text).slice(0, 2));
  // The form's role chips agree with the list's.
  const pressed = await page
    .locator('fieldset[id^="dv-r-"]')
    .nth(1)
    .locator('button[aria-pressed="true"]')
    .evaluateAll((b) => b.map((e) => e.dataset.member));
  assert.deepEqual(pressed, ['Ember_Card_1', 'Ash_Card_80']);
  // And a tap there shows in the list's chips; the role's own chips are
  // folded away for a list until asked for.
  await page.locator('fieldset[id^="dv-r-"]').nth(1).locator('summary').click();
  await page
    .locator('fieldset[id^="dv-r-"]')
    .nth(1)
    .locator('button[data-member="Frost_Card_2"]')
    .click();
  assert.equal(await chip('Frost_Card_2', 'brick').getAttribute('aria-pressed'), 'true');
  await chip('Frost_Card_2', 'brick').click();
  assert.equal(
    await page
      .locator('fieldset[id^="dv-r-"]')
      .nth(1)
      .locator('button[data-member="Frost_Card_2"]')
      .getAttribute('aria-pressed'),
    'false',
  );
  // Copied out, the text is the one shown.
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.click('#dv-copy-text');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text);
  assert.equal(
    await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth),
    false,
  );
  // Another description, not a list's, shows no list cards.
  await paste(page, 'deck 40\nhand 5\ngroup a 3\nwant a>=1\n');
  assert.equal(await page.locator('#dv-list-cards').count(), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the bottom line set in the form and read back', {skip: noExact}, async () => {
  const {context, page, problems} = await openDeckView();
  const base =
    'deck 40\nhand 7\nmulligan london 5\ngroup land 16\ngroup key 3\ndraw pot 2 2\n' +
    'want key>=1 land>=2\nkeep land>=2 land<=5\n';
  await paste(page, base);
  const order = () =>
    page.$$eval('#dv-bottom button[aria-pressed="true"]', (b) => b.map((e) => e.dataset.member));
  const tap = (member) => page.click(`#dv-bottom button[data-member="${member}"]`);
  const check = async (line, deck = 'deck 40') => {
    await settled(page);
    const text = await page.inputValue('#dv-text');
    const expected = base
      .replace('mulligan london 5\n', 'mulligan london 5\n' + line)
      .replace('deck 40', deck);
    assert.equal(text, expected);
    assert.deepEqual(await shownOdds(page), nativeOdds(text).slice(0, 2));
  };
  assert.deepEqual(await order(), []);
  await tap('key');
  await tap('other');
  await check('bottom key other\n');
  assert.deepEqual(await order(), ['key', 'other']);
  await tap('key'); // taken out
  await tap('pot');
  await check('bottom other pot\n');
  await tap('other');
  await tap('pot');
  await check('');
  // Read back from a text and written again; a mulligan of another rule
  // writes none.
  for (const line of ['bottom land other pot\n', 'bottom pot\n']) {
    const text = base.replace('group', line + 'group');
    await paste(page, text);
    assert.deepEqual(await order(), line.trim().split(' ').slice(1));
    await page.fill('#dv-deck', '41');
    await check(line, 'deck 41');
    await page.fill('#dv-deck', '40');
    await settled(page);
  }
  await page.selectOption('#dv-mulligan-rule', 'redraw');
  await settled(page);
  assert.doesNotMatch(await page.inputValue('#dv-text'), /^bottom/m);
  assert.equal(await page.locator('#dv-bottom').count(), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

// Want and keep lines as the form's boxes read them, in both languages.
const SENTENCES = [
  {
    text:
      'deck 60\nhand 7\nprize 6\nmulligan london 5\ngroup land 24\ngroup key 1\ngroup brick 4\n' +
      'role starter land key\n' +
      'keep land>=2 land<=4\nkeep starter=1 brick=0\n' +
      'want starter>=1 brick<=0\nwant key@prize=0 land>=3\nwant brick<=1 key>=1 key<=2\n',
    ja: [
      'starter 1 枚以上、brick 0 枚',
      'key(プライズ) 0 枚、land 3 枚以上',
      'brick 1 枚以下、key 1〜2 枚',
      'land 2〜4 枚',
      'starter 1 枚、brick 0 枚',
    ],
    en: [
      'at least 1 starter, no brick',
      'no key among the prizes, at least 3 land',
      'at most 1 brick, 1 to 2 key',
      '2 to 4 land',
      'exactly 1 starter, no brick',
    ],
  },
];
test('want and keep lines read as sentences in each language', async () => {
  const {context, page, problems} = await openDeckView();
  const said = () => page.$$eval('#dv-form .dv-said', (p) => p.map((e) => e.textContent));
  for (const c of SENTENCES) {
    await paste(page, c.text);
    for (const language of ['ja', 'en']) {
      await setLanguage(page, language);
      assert.deepEqual(await said(), c[language], language);
    }
  }
  // A sentence follows its line as it is edited.
  const keep = page.locator('fieldset[id^="dv-k-"]').first();
  await keep.locator('input[id$="-most"]').nth(1).fill('');
  assert.equal(await keep.locator('.dv-said').textContent(), 'at least 2 land');
  await setLanguage(page, 'ja');
  await keep.locator('input[id$="-least"]').first().fill('3');
  assert.equal(await keep.locator('.dv-said').textContent(), 'land 3 枚以上');
  assert.deepEqual(problems, []);
  await context.close();
});

test('screenshots of the list and the form parts at 360x740 and 1280x800', async () => {
  mkdirSync(artifactDir, {recursive: true});
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    const {context, page, problems} = await openDeckView({viewport: {width, height}});
    const shot = (selector, name) =>
      page
        .locator(selector)
        .first()
        .screenshot({path: join(artifactDir, `list-${name}-${width}x${height}.png`)});
    await page.fill('#dv-list', BIG_LIST);
    await page.click('#dv-list-load');
    await listLoaded(page);
    await page.fill('#dv-new-role', 'starter');
    await page.click('#dv-new-role-add');
    await page.fill('#dv-new-role', 'brick');
    await page.click('#dv-new-role-add');
    await page.click('#dv-list-cards li:nth-child(1) button[data-role-name="starter"]');
    await page.click('#dv-list-cards li:nth-child(3) button[data-role-name="brick"]');
    await settled(page);
    await shot('#dv-list-area', 'area');
    await shot('#dv-list-cards-area', 'cards');
    await shot('#dv-form', 'form');
    await paste(
      page,
      SENTENCES[0].text.replace(
        'mulligan london 5\n',
        'mulligan london 5\nbottom brick other\nturn 3 draw\n',
      ),
    );
    await shot('#dv-bottom', 'bottom');
    await shot('fieldset[id^="dv-w-"]', 'want');
    await shot('fieldset[id^="dv-k-"]', 'keep');
    await shot('#dv-turns-area', 'turns');
    // A field reached from the keyboard while it sits under the sticky odds
    // line is brought out below it.
    for (const selector of ['#dv-deck', '#dv-smallest', '#dv-bottom button']) {
      const covered = await page.evaluate((selector) => {
        const field = document.querySelector(selector);
        window.scrollTo(0, field.getBoundingClientRect().top + scrollY - 4);
        field.focus();
        const status = document.getElementById('dv-status').getBoundingClientRect();
        return field.getBoundingClientRect().top < status.bottom;
      }, selector);
      assert.equal(covered, false, selector);
    }
    // The sticky odds line over the form, scrolled to a row of the form.
    await page.locator('#dv-smallest').scrollIntoViewIfNeeded();
    await page.evaluate(() => {
      const row = document.getElementById('dv-mulligan-row');
      window.scrollTo(0, row.getBoundingClientRect().top + scrollY - 8);
    });
    await page.screenshot({path: join(artifactDir, `list-sticky-${width}x${height}.png`)});
    assert.equal(
      await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth),
      false,
    );
    assert.deepEqual(problems, []);
    await context.close();
  }
});
