// The deck view ("Your deck"): descriptions entered through its form answer
// with handodds-exact --deck's digits; the description travels in the
// address and as text; crafted addresses and refused fields are shown as
// text beside their fields, in both languages.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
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
  openDeckView as openDeckViewIn,
  openPage,
  pageUrl,
} from './harness.mjs';

let browser;
browserForFile((launched) => (browser = launched));

const scratch = mkdtempSync(join(tmpdir(), 'handodds-deck-'));
// handodds-exact --deck's figures for `text`, in the order it prints them.
function nativeFigures(text, args = []) {
  const file = join(scratch, 'deck.txt');
  writeFileSync(file, text);
  const {status, out} = nativeExact(['--deck', file, ...args]);
  assert.equal(status, 0, out);
  // The figures the page shows: the question, the want lines and the
  // groups held, not yet the opening's curve, roles, prizes or mulligan.
  const shown = out
    .split('\n')
    .filter(
      (line) =>
        !/\(a role\)$| prized$|by the end of turn|mulligans?$|a keep line$|shuffled back$|redraws on average/.test(
          line,
        ),
    )
    .join('\n');
  return [...shown.matchAll(/([0-9]+\.[0-9]{6})%?/g)].map((m) => m[1]);
}

const shownFigures = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('#dv-odds td, .dv-held-table td')].map((td) =>
      td.textContent.replace(/%$/, ''),
    ),
  );

const openDeckView = (options) => openDeckViewIn(browser, options);

// Enters `deck` through the form alone: every row removed, then added,
// named and counted as a player would.
async function enter(page, deck) {
  for (const kind of ['w', 'd', 'g']) {
    const remove = page.locator(`fieldset[id^="dv-${kind}-"] button[data-role="remove"]`);
    while ((await remove.count()) > 0) await remove.first().click();
  }
  await page.fill('#dv-deck', String(deck.deck));
  await page.fill('#dv-hand', String(deck.hand));
  for (const [name, copies] of deck.groups) {
    await page.click('#dv-add-group');
    const row = page.locator('fieldset[id^="dv-g-"]').last();
    await row.locator('input[id$="-name"]').fill(name);
    await row.locator('input[id$="-copies"]').fill(String(copies));
  }
  for (const [name, copies, draws, always, each] of deck.draws) {
    await page.click('#dv-add-draw');
    const row = page.locator('fieldset[id^="dv-d-"]').last();
    await row.locator('input[id$="-name"]').fill(name);
    await row.locator('input[id$="-copies"]').fill(String(copies));
    await row.locator('input[id$="-draws"]').fill(String(draws));
    if (always) await row.locator('input[id$="-always"]').check();
    if (each) await row.locator('input[id$="-each"]').check();
  }
  for (const line of deck.wants) {
    await page.click('#dv-add-want');
    const box = () => page.locator('fieldset[id^="dv-w-"]').last();
    for (let i = 0; i < line.length; ++i) {
      if (i > 0) await box().locator('button[data-role="add-condition"]').click();
      const condition = box().locator('.dv-condition').nth(i);
      const [group, least, most] = line[i];
      await condition.locator('select').selectOption(group);
      await condition.locator('input[id$="-least"]').fill(String(least));
      await condition.locator('input[id$="-most"]').fill(String(most));
    }
  }
}

const CASES = [
  {
    deck: 40,
    hand: 5,
    groups: [
      ['starter', 9],
      ['extender', 6],
    ],
    draws: [['refill', 2, 2, false, false]],
    wants: [
      [
        ['starter', 1, ''],
        ['extender', 1, ''],
      ],
      [['starter', 2, '']],
    ],
  },
  {
    deck: 40,
    hand: 6,
    groups: [
      ['a', 8],
      ['b', 5],
      ['c', 3],
      ['d', 4],
    ],
    draws: [
      ['pot', 3, 2, true, false],
      ['jar', 2, 1, false, true],
    ],
    wants: [
      [
        ['a', 1, 2],
        ['b', 1, ''],
      ],
      [
        ['c', 1, ''],
        ['d', '', 0],
      ],
      [['a', 2, 2]],
    ],
  },
  {
    deck: 60,
    hand: 7,
    groups: [
      ['土地', 24],
      ['spell', 4],
    ],
    draws: [['ドロー', 4, 3, false, true]],
    wants: [
      [
        ['土地', 2, 4],
        ['spell', 1, ''],
      ],
    ],
  },
];

test(
  "descriptions entered through the form answer with handodds-exact --deck's digits",
  {skip: !existsSync(exactBinary) && 'handodds-exact is not built'},
  async () => {
    const {context, page, problems} = await openDeckView();
    for (const deck of CASES) {
      await enter(page, deck);
      await settled(page);
      const text = await page.inputValue('#dv-text');
      assert.deepEqual(await shownFigures(page), nativeFigures(text), text);
      // The table over the copies of the chosen group, as --vary prints it.
      await page.waitForFunction(
        () => document.getElementById('deck-view').dataset.vary === 'done',
      );
      const group = await page.$eval('#dv-vary-group', (s) => s.selectedOptions[0].textContent);
      const rows = await page.$$eval('#dv-vary-table tbody tr', (trs) =>
        trs.map((tr) => tr.children[1].textContent),
      );
      assert.deepEqual(rows, nativeFigures(text, ['--vary', group]), text);
    }
    // The last want line read back in a sentence.
    assert.equal(await page.textContent('#dv-readback'), '問い: 土地 2〜4 枚、spell 1 枚以上');
    assert.deepEqual(problems, []);
    await context.close();
  },
);

test(
  "the fewest copies for at least P% are handodds-exact --deck --vary --at-least's",
  {skip: !existsSync(exactBinary) && 'handodds-exact is not built'},
  async () => {
    const {context, page, problems} = await openDeckView();
    const text = await page.inputValue('#dv-text');
    await page.selectOption('#dv-vary-group', {label: 'extender'});
    // Read as the simulation view reads its percentage: "80%" and " 80 % "
    // are 80.
    for (const [typed, percent] of [
      ['50', '50'],
      ['75.5', '75.5'],
      ['99.99', '99.99'],
      ['100', '100'],
      ['80%', '80'],
      [' 80 % ', '80'],
    ]) {
      await page.fill('#dv-fewest', typed);
      await page.evaluate(() => {
        document.getElementById('dv-fewest-answer').textContent = '';
      });
      await page.click('#dv-fewest-form button[type="submit"]');
      await page.waitForFunction(
        () => document.getElementById('dv-fewest-answer').textContent !== '',
      );
      const shown = await page.textContent('#dv-fewest-answer');
      const file = join(scratch, 'fewest.txt');
      writeFileSync(file, text);
      const native = nativeExact(['--deck', file, '--vary', 'extender', '--at-least', percent]);
      if (native.status === 0) {
        assert.equal(shown, `extenderが${native.out.trim()}枚以上で${percent}%以上になります。`);
      } else {
        assert.equal(shown, `extenderを何枚にしても${percent}%には届きません。`);
      }
    }
    for (const typed of ['101', '100.01', 'x', '-5', '5%%']) {
      await page.fill('#dv-fewest', typed);
      await page.evaluate(() => {
        document.getElementById('dv-fewest-answer').textContent = '';
      });
      await page.click('#dv-fewest-form button[type="submit"]');
      assert.equal(
        await page.textContent('#dv-fewest-answer'),
        '0から100までの数を入れてください。',
      );
    }
    assert.deepEqual(problems, []);
    await context.close();
  },
);

test('a shared address opens the same question in a fresh context', async () => {
  const first = await openDeckView();
  await enter(first.page, CASES[1]);
  await settled(first.page);
  const text = await first.page.inputValue('#dv-text');
  const figures = await shownFigures(first.page);
  // From disk the link is its #... part alone.
  const shared = await first.page.inputValue('#dv-share');
  assert.match(shared, /^#desc=[A-Za-z0-9_-]+$/);
  const address = pageUrl + shared;
  await first.context.close();
  const second = await openDeckView({url: address});
  assert.equal(await second.page.inputValue('#dv-text'), text);
  assert.deepEqual(await shownFigures(second.page), figures);
  // A simulation's address followed from there shows the simulation.
  await second.page.evaluate(() => {
    location.hash = '#deck=40&targets=3';
  });
  await second.page.waitForFunction(
    () => document.getElementById('tab-simulation').getAttribute('aria-selected') === 'true',
  );
  assert.equal(await second.page.inputValue('#targets'), '3');
  assert.equal(await second.page.isVisible('#deck-view'), false);
  assert.deepEqual(second.problems, []);
  await second.context.close();
});

test('a pasted text travels through the address word for word', async () => {
  const pasted =
    '# my deck\ndeck 40\nhand 5   # going first\ngroup 初動 9\n' +
    'group ex-2 6\ndraw pot 2 2 each\nwant 初動>=1 ex-2>=1\nwant 初動>=2\n';
  const first = await openDeckView();
  await first.page.fill('#dv-text', pasted);
  await first.page.click('#dv-load');
  await settled(first.page);
  const figures = await shownFigures(first.page);
  const address = pageUrl + (await first.page.inputValue('#dv-share'));
  await first.context.close();
  const second = await openDeckView({url: address});
  assert.equal(await second.page.inputValue('#dv-text'), pasted);
  assert.deepEqual(await shownFigures(second.page), figures);
  // The form took the pasted description in.
  assert.equal(await second.page.inputValue('#dv-hand'), '5');
  assert.equal(await second.page.inputValue('fieldset[id^="dv-g-"] input[id$="-name"]'), '初動');
  await second.context.close();
});

test(
  'a comment ended by a lone carriage return ends there, in the form and the figures',
  {skip: !existsSync(exactBinary) && 'handodds-exact is not built'},
  async () => {
    const text = 'deck 40 # a note\rgroup b 30\rwant b>=1\r';
    const encoded = Buffer.from(text, 'utf8').toString('base64url');
    const {context, page, problems} = await openDeckView({url: pageUrl + '#desc=' + encoded});
    // The form is filled from the engine's reading: the group, and the want
    // line's condition on it.
    assert.equal(await page.inputValue('fieldset[id^="dv-g-"] input[id$="-name"]'), 'b');
    assert.equal(await page.inputValue('#dv-deck'), '40');
    const condition = page.locator('fieldset[id^="dv-w-"] .dv-condition').first();
    assert.equal(await condition.locator('select').inputValue(), 'b');
    assert.equal(await condition.locator('input[id$="-least"]').inputValue(), '1');
    assert.deepEqual(await shownFigures(page), nativeFigures(text));
    assert.deepEqual(problems, []);
    await context.close();
  },
);

test('a text too long for a link offers no link, and its text is still answered', async () => {
  const {context, page, problems} = await openDeckView();
  const long = 'deck 40\nhand 5\ngroup a 9\nwant a>=1\n' + '# a note\n'.repeat(600);
  await page.fill('#dv-text', long);
  await page.click('#dv-load');
  await settled(page);
  assert.equal(await page.inputValue('#dv-share'), '');
  assert.match(await page.textContent('#dv-copy-status'), /長すぎてリンクにできません/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('crafted addresses are refused or shown as text, never as markup', async () => {
  const encode = (text) => Buffer.from(text, 'utf8').toString('base64url');
  const cases = [
    {hash: '#desc=' + 'A'.repeat(7000), notice: /too long/},
    {hash: '#desc=%3Cb%3E', notice: /cannot be read/},
    {
      hash: '#desc=' + encode('deck 40\nfrobnicate 3\nwant a>=1\n'),
      text: /Line 2: unknown word 'frobnicate'; a line starts with deck/,
    },
    {
      hash: '#desc=' + encode('deck 40\ngroup <img_src=x_onerror=alert(1)> 3\nwant a>=1\n'),
      text: /Line 2: '<img_src=x_onerror=alert\(1\)>' cannot be a name: a name is 1 to [0-9]+ letters/,
    },
    // A NUL is a byte of its line, as handodds-exact --deck reads it, not
    // the end of the text.
    {
      hash: '#desc=' + encode('deck 40\ngroup a 3\0 b\nwant a>=1\n'),
      text: /Line 2: unexpected word 'b' at the end of the line\./,
    },
  ];
  for (const c of cases) {
    const {context, page, problems} = await openPage(browser, {url: pageUrl + c.hash});
    await page.click('#language'); // English
    if (c.notice) {
      await page.waitForFunction(
        () => document.getElementById('dv-link-notice').textContent !== '',
      );
      assert.match(await page.textContent('#dv-link-notice'), c.notice);
    } else {
      await settled(page, 'refused');
      assert.match(await page.textContent('#dv-text-notice'), c.text);
    }
    assert.equal(await page.$$eval('#deck-view img, #deck-view b', (n) => n.length), 0);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('refusals stand beside their fields, in Japanese and in English', async () => {
  const {context, page, problems} = await openDeckView();
  const copies = page.locator('fieldset[id^="dv-g-"]').first().locator('input[id$="-copies"]');
  await copies.fill('x');
  await settled(page, 'refused');
  const noticeOf = page.locator('fieldset[id^="dv-g-"]').first().locator('.notice');
  assert.ok(
    (await noticeOf.textContent()).includes('枚数は整数で入れてください(「x」は使えません)'),
  );
  assert.equal(await copies.getAttribute('aria-invalid'), 'true');
  await page.click('#language');
  assert.match(await noticeOf.textContent(), /the copies must be a whole number, not 'x'/);
  await copies.fill('9');
  await page.fill('#dv-hand', '41');
  await settled(page, 'refused');
  assert.equal(
    await page.textContent('#dv-hand-notice'),
    "the hand's cards must be from 1 to 20, not 41.",
  );
  assert.deepEqual(problems, []);
  await context.close();
});

// Each field the text cannot say as meant (empty, or more than one word)
// is named beside itself and marked; the text's own refusal would be in
// its terms ("unexpected word") and beside another field.
test('a field the text cannot hold is named beside itself, in both languages', async () => {
  const {context, page, problems} = await openDeckView();
  const group = 'fieldset[id^="dv-g-"] >> nth=0';
  const draw = 'fieldset[id^="dv-d-"] >> nth=0';
  const want = 'fieldset[id^="dv-w-"] >> nth=0';
  // [row, input, typed, notice shown, its English]
  const NAME_ONE = ['名前には空白や「#」を入れられません。', 'a name cannot hold a space or "#".'];
  const CASES = [
    [group, 'input[id$="-name"]', 'my starter', ...NAME_ONE],
    [group, 'input[id$="-name"]', 'my\u3000starter', ...NAME_ONE],
    [group, 'input[id$="-name"]', '', '名前を入れてください。', 'enter a name.'],
    [group, 'input[id$="-name"]', 'a#b', ...NAME_ONE],
    [group, 'input[id$="-name"]', 'a＃b', ...NAME_ONE],
    [group, 'input[id$="-copies"]', '', '枚数を入れてください。', 'enter the number of copies.'],
    [
      group,
      'input[id$="-copies"]',
      '1 2',
      '枚数には空白や「#」を入れられません。',
      'the number of copies cannot hold a space or "#".',
    ],
    [draw, 'input[id$="-name"]', 'my card', ...NAME_ONE],
    [
      draw,
      'input[id$="-draws"]',
      '',
      '引く枚数を入れてください。',
      'enter the number of cards drawn.',
    ],
    [
      want,
      '.dv-condition >> nth=0 >> input[id$="-least"]',
      '1 1',
      '条件の枚数には空白や「#」を入れられません。',
      'a condition\'s count cannot hold a space or "#".',
    ],
    [
      null,
      '#dv-deck',
      '',
      'デッキ枚数を入れてください。',
      'enter the number of cards in the deck.',
    ],
    // The reader's own refusals keep their place: the value refused.
    [
      group,
      'input[id$="-copies"]',
      '２５０',
      '枚数は0から200までです(250は使えません)。',
      'the copies must be from 0 to 200, not 250.',
    ],
  ];
  for (const [row, input, typed, ja, en] of CASES) {
    const field = row === null ? page.locator(input) : page.locator(row).locator(input);
    const before = await field.inputValue();
    await field.fill(typed);
    await settled(page, 'refused');
    const notice =
      row === null ? page.locator(input + '-notice') : page.locator(row).locator('.notice').last();
    assert.equal(await notice.textContent(), ja, typed);
    const marked = await page.$$eval('#dv-form [aria-invalid="true"]', (n) => n.map((i) => i.id));
    assert.deepEqual(marked, [await field.getAttribute('id')], typed);
    await page.click('#language');
    assert.equal(await notice.textContent(), en, typed);
    await page.click('#language');
    await field.fill(before);
    await settled(page);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

// The page's refusals of a pasted text are the console's, hint and all.
test(
  "a pasted text's refusal is worded as handodds-exact words it",
  {skip: !existsSync(exactBinary) && 'handodds-exact is not built'},
  async () => {
    const {context, page, problems} = await openDeckView();
    await page.click('#language');
    const TEXTS = [
      '# nothing but a comment\n',
      'deck 40\nfrobnicate 3\nwant a>=1\n',
      'deck 40\ngroup a\nwant a>=1\n',
      'deck 40 41\nwant a>=1\n',
      'deck x\nwant a>=1\n',
      'deck 400\nwant a>=1\n',
      'deck 40\ndeck 40\n',
      'deck 40\ngroup 12 3\n',
      'deck 40\ngroup a 3\ngroup a 4\nwant a>=1\n',
      'deck 9\ngroup a 1\n' + 'want a>=1\n'.repeat(17),
      'deck 40\ngroup a 30\ngroup b 20\nwant a>=1\n',
      'deck 5\nhand 6\ngroup a 1\nwant a>=1\n',
      'deck 40\ngroup a 3\nwant a>1\n',
      'deck 40\ngroup a 3\nwant b>=1\n',
      'group a 3\nwant a>=1\n',
      'deck 40\ngroup a 3\n',
    ];
    for (const text of TEXTS) {
      await page.fill('#dv-text', text);
      await page.click('#dv-load');
      await settled(page, 'refused');
      const file = join(scratch, 'refused.txt');
      writeFileSync(file, text);
      const native = spawnSync(exactBinary, ['--deck', file]);
      assert.equal(native.status, 2, text);
      const console = native.stderr
        .toString('utf8')
        .trim()
        .replace(/^.*?refused\.txt: /, '');
      const shown = (await page.textContent('#dv-refusal')).replace(/^No answer: /, '');
      // The page quotes with "...", the console with '...'.
      assert.equal(shown.replace(/"/g, "'").replace(/^Line /, 'line '), console + '.', text);
    }
    assert.deepEqual(problems, []);
    await context.close();
  },
);

// Typed with a Japanese input method on: the form's fields and a pasted
// text alike are read as their plain twins, as handodds-exact reads them.
test(
  'full-width digits, signs and spaces are read as handodds-exact reads them',
  {skip: !existsSync(exactBinary) && 'handodds-exact is not built'},
  async () => {
    const {context, page, problems} = await openDeckView();
    await page.fill('#dv-deck', '４０');
    await page.locator('fieldset[id^="dv-g-"] input[id$="-copies"] >> nth=0').fill('\u3000９');
    await settled(page);
    const typed = await page.inputValue('#dv-text');
    assert.match(typed, /^deck ４０\n/);
    const plain = typed.replace('４０', '40').replace('\u3000９', '9');
    assert.deepEqual(await shownFigures(page), nativeFigures(typed));
    assert.deepEqual(await shownFigures(page), nativeFigures(plain));
    const pasted =
      'ｄｅｃｋ　４０　＃ my deck\nhand ５\ngroup starter ９\ngroup brick ３\n' +
      'want starter≧１ brick≦０\nwant starter＞＝２\n';
    await page.fill('#dv-text', pasted);
    await page.click('#dv-load');
    await settled(page);
    assert.deepEqual(await shownFigures(page), nativeFigures(pasted));
    assert.deepEqual(
      await shownFigures(page),
      nativeFigures(
        'deck 40\nhand 5\ngroup starter 9\ngroup brick 3\nwant starter>=1 brick<=0\nwant starter>=2\n',
      ),
    );
    // The form took it in as read.
    assert.equal(await page.inputValue('#dv-hand'), '5');
    assert.deepEqual(await page.$$eval('#dv-odds th', (t) => t.map((h) => h.textContent)), [
      '欲しい手札になる確率',
      'starter 1 枚以上、brick 0 枚',
      'starter 2 枚以上',
    ]);
    // The fewest copies for a percentage typed full-width.
    await page.fill('#dv-fewest', '５０．５');
    await page.click('#dv-fewest-form button[type="submit"]');
    await page.waitForFunction(
      () => document.getElementById('dv-fewest-answer').textContent !== '',
    );
    const file = join(scratch, 'fewest-wide.txt');
    writeFileSync(file, pasted);
    const native = nativeExact(['--deck', file, '--vary', 'starter', '--at-least', '50.5']);
    assert.equal(native.status, 0);
    assert.match(
      await page.textContent('#dv-fewest-answer'),
      new RegExp(`^starterが${native.out.trim()}枚以上で`),
    );
    assert.deepEqual(problems, []);
    await context.close();
  },
);

// The want lines are read as sentences in each language, the legends name
// one row each, and the hand has a button for 7 beside 5 and 6.
test(
  'want lines read as sentences, a legend a row, and a hand of 7 a tap away',
  {skip: !existsSync(exactBinary) && 'handodds-exact is not built'},
  async () => {
    const {context, page, problems} = await openDeckView();
    await enter(page, {
      deck: 40,
      hand: 5,
      groups: [
        ['starter', 9],
        ['brick', 4],
        ['extender', 6],
      ],
      draws: [['pot', 2, 2, false, false]],
      wants: [
        [
          ['starter', 1, ''],
          ['brick', '', 0],
        ],
        [
          ['starter', 1, 2],
          ['extender', 2, 2],
        ],
        [
          ['brick', '', 1],
          ['extender', 1, ''],
        ],
      ],
    });
    await page.click('text=7枚');
    await settled(page);
    const text = await page.inputValue('#dv-text');
    assert.match(text, /^deck 40\nhand 7\n/);
    assert.deepEqual(await shownFigures(page), nativeFigures(text));
    const SAID = {
      ja: [
        'starter 1 枚以上、brick 0 枚',
        'starter 1〜2 枚、extender 2 枚',
        'brick 1 枚以下、extender 1 枚以上',
      ],
      en: [
        'at least 1 starter, no brick',
        '1 to 2 starter, exactly 2 extender',
        'at most 1 brick, at least 1 extender',
      ],
    };
    const LEGENDS = {
      ja: ['グループ1', 'グループ2', 'グループ3', 'ドローカード1', '1行目', '2行目', '3行目'],
      en: ['Group 1', 'Group 2', 'Group 3', 'Draw card 1', 'Line 1', 'Line 2', 'Line 3'],
    };
    for (const language of ['ja', 'en']) {
      if (language === 'en') await page.click('#language');
      const rows = await page.$$eval('#dv-odds tr.dv-want th', (t) => t.map((h) => h.textContent));
      assert.deepEqual(rows, SAID[language]);
      assert.equal(
        await page.textContent('#dv-readback'),
        (language === 'ja' ? '問い: ' : 'Question: ') +
          SAID[language].join(language === 'ja' ? '。または、' : '; or '),
      );
      assert.deepEqual(
        await page.$$eval('#dv-form legend', (l) => l.map((e) => e.textContent)),
        LEGENDS[language],
      );
      assert.ok(await page.isVisible(`text=${language === 'ja' ? '7枚' : '7 cards'}`));
    }
    // A pasted description with a role and the prizes, said the same way.
    const pasted =
      'deck 60\nhand 7\nprize 6\ngroup land 24\ngroup fetch 4\ngroup key 1\n' +
      'role mana land fetch\nwant mana>=2 mana<=4 key@prize=0\nwant key>=1\n';
    await page.fill('#dv-text', pasted);
    await page.click('#dv-load');
    await settled(page);
    // The question and its two want lines (the console prints more of the
    // grown form's figures than the view shows yet).
    const odds = await page.$$eval('#dv-odds td', (t) =>
      t.map((d) => d.textContent.replace(/%$/, '')),
    );
    assert.deepEqual(odds, nativeFigures(pasted).slice(0, 3));
    for (const [language, said] of [
      ['en', ['2 to 4 mana, no key among the prizes', 'at least 1 key']],
      ['ja', ['mana 2〜4 枚、key(プライズ) 0 枚', 'key 1 枚以上']],
    ]) {
      if ((await page.evaluate(() => document.documentElement.lang)) !== language) {
        await page.click('#language');
      }
      assert.deepEqual(
        await page.$$eval('#dv-odds tr.dv-want th', (t) => t.map((h) => h.textContent)),
        said,
      );
    }
    assert.deepEqual(problems, []);
    await context.close();
  },
);

// The page opened again without an address shows the view chosen last,
// with the description last answered there.
test('the view chosen last is the view reopened', async () => {
  const {context, page, problems} = await openDeckView();
  await page.fill('#dv-deck', '30');
  await settled(page);
  const text = await page.inputValue('#dv-text');
  const figures = await shownFigures(page);
  for (const how of ['reload', 'bare address']) {
    if (how === 'reload') await page.reload();
    else await page.goto(pageUrl);
    await page.waitForSelector('body[data-ready="true"]');
    await settled(page);
    assert.equal(await page.getAttribute('#tab-deck', 'aria-selected'), 'true', how);
    assert.equal(await page.isVisible('#deck-view'), true, how);
    assert.equal(await page.inputValue('#dv-text'), text, how);
    assert.equal(await page.inputValue('#dv-deck'), '30', how);
    assert.deepEqual(await shownFigures(page), figures, how);
  }
  await page.click('#tab-simulation');
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.getAttribute('#tab-simulation', 'aria-selected'), 'true');
  assert.equal(await page.isVisible('#deck-view'), false);
  assert.equal(await page.isVisible('#questions'), true);
  // A simulation's address opens the simulation whatever was chosen last.
  await page.click('#tab-deck');
  await settled(page);
  await page.goto(pageUrl + '#deck=40&targets=3');
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.getAttribute('#tab-simulation', 'aria-selected'), 'true');
  assert.equal(await page.inputValue('#targets'), '3');
  assert.deepEqual(problems, []);
  await context.close();
});

test('Cancel ends the count under way, and the next edit is answered afresh', async () => {
  const {context, page, problems} = await openDeckView();
  const figures = await shownFigures(page);
  // The count is cancelled while it is under way, whatever its length.
  await page.evaluate(() => {
    const deck = document.getElementById('dv-deck');
    deck.value = '41';
    deck.dispatchEvent(new Event('input'));
    document.getElementById('dv-cancel').click();
  });
  assert.equal(await page.textContent('#dv-status'), 'キャンセルしました。');
  await page.fill('#dv-deck', '40');
  await settled(page);
  assert.deepEqual(await shownFigures(page), figures);
  assert.deepEqual(problems, []);
  await context.close();
});

// Every worker of the page gets `prefix` before the engine's own text.
const everyWorkerWith = (prefix) => [
  (text) => {
    const RealWorker = window.Worker;
    window.Worker = function (url, options) {
      const source = text + '\n' + document.getElementById('engine-source').textContent;
      return new RealWorker(
        URL.createObjectURL(new Blob([source], {type: 'text/javascript'})),
        options,
      );
    };
  },
  prefix,
];

test('a worker that dies while it counts is replaced, and the next edit is answered', async () => {
  // A request for a text that names "doomed" is never answered: the worker
  // dies of an uncaught error a moment later, as a spoilt memory would.
  const dying = `self.addEventListener('message', (e) => {
    if (e.data.op === 'deckSolve' && String(e.data.args[0]).includes('doomed')) {
      self.postMessage = () => {};
      setTimeout(() => { throw new Error('RuntimeError: memory access out of bounds'); }, 100);
    }
  });`;
  const {context, page, problems} = await openDeckView({init: everyWorkerWith(dying)});
  const figures = await shownFigures(page);
  const name = page.locator('fieldset[id^="dv-g-"] input[id$="-name"]').first();
  await name.fill('doomed');
  await page.waitForFunction(() => document.getElementById('dv-refusal').textContent !== '');
  assert.equal(await page.getAttribute('#deck-view', 'data-state'), 'failed');
  assert.equal(
    await page.textContent('#dv-refusal'),
    '計算エンジンが止まったので、起動し直しました。もう一度お試しください。',
  );
  assert.equal(await page.isVisible('#dv-progress'), false);
  await name.fill('starter');
  await settled(page);
  assert.deepEqual(await shownFigures(page), figures);
  assert.equal(await page.textContent('#dv-refusal'), '');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the view is usable from the keyboard alone', async () => {
  const {context, page} = await openPage(browser);
  await page.focus('#tab-simulation');
  await page.keyboard.press('ArrowRight');
  await settled(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'tab-deck');
  await page.keyboard.press('Tab'); // the first field of the view
  assert.equal(await page.evaluate(() => document.activeElement.id), 'dv-deck');
  await page.focus('#dv-deck');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('30');
  await page.keyboard.press('Tab'); // the hand's field
  await page.keyboard.press('Tab'); // going first: 5
  await page.keyboard.press('Tab'); // going second: 6
  await page.keyboard.press('Enter');
  await settled(page);
  const text = await page.inputValue('#dv-text');
  assert.match(text, /^deck 30\nhand 6\n/);
  assert.match(await page.textContent('#dv-status'), /%/);
  await context.close();
});

test('screenshots of the deck view at 360x740 and 1280x800', async () => {
  mkdirSync(artifactDir, {recursive: true});
  for (const [width, height] of [
    [360, 740],
    [1280, 800],
  ]) {
    const {context, page} = await openDeckView({viewport: {width, height}});
    await page.waitForFunction(() => document.getElementById('deck-view').dataset.vary === 'done');
    await page.screenshot({path: join(artifactDir, `deck-${width}x${height}.png`), fullPage: true});
    const overflow = await page.evaluate(
      () => document.documentElement.scrollWidth > window.innerWidth,
    );
    assert.equal(overflow, false, `the view is wider than ${width} pixels`);
    // In English, a name with a space named beside its field; then the
    // want lines as sentences.
    await page.click('#language');
    const name = page.locator('fieldset[id^="dv-g-"] input[id$="-name"]').first();
    await name.fill('my starter');
    await settled(page, 'refused');
    await page.locator('#dv-form').screenshot({
      path: join(artifactDir, `deck-refusal-en-${width}x${height}.png`),
    });
    await name.fill('starter');
    await settled(page);
    // From the top, so that the odds' sticky line stands where it starts.
    await page.evaluate(() => {
      document.activeElement.blur();
      window.scrollTo(0, 0);
    });
    await page.screenshot({
      path: join(artifactDir, `deck-en-${width}x${height}.png`),
      fullPage: true,
    });
    await context.close();
  }
});
