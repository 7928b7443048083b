// The texts of the deck view ("Your deck"), in Japanese and in English, and
// the wording of the deck solver's refusals by their codes. {name} marks a
// value filled in; values taken from a description are shown as text only.
export const HANDODDS_DECK_TEXTS = {
  ja: {
    tabSimulation: 'シミュレーション',
    tabDeck: '自分のデッキ',
    tabsLabel: '表示の切り替え',
    deckIntro: 'デッキの枚数、初手の枚数、数えたいカードのグループと、ドローカードを入れると、入力のたびに正確な確率を計算します。',
    deckSize: 'デッキ枚数',
    handSize: '初手の枚数',
    first: '先攻 5',
    second: '後攻 6',
    seven: '7枚',
    groupsHeading: 'グループ',
    groupLegend: 'グループ{n}',
    groupName: 'グループ名',
    groupCopies: '枚数',
    addGroup: 'グループを追加',
    remove: '削除',
    drawsHeading: 'ドローカード',
    drawLegend: 'ドローカード{n}',
    drawName: 'カード名',
    drawCopies: '枚数',
    drawDraws: '引く枚数',
    drawAlways: '欲しいものがそろっていても必ず使う',
    drawEach: '手札にある枚数だけ使う(1回きりではない)',
    addDraw: 'ドローカードを追加',
    wantsHeading: '欲しい手札',
    wantsNote: 'どれか1行を満たせば成功です。1行の条件はすべて満たす必要があります。',
    wantLine: '{n}行目',
    conditionGroup: 'グループ',
    atLeast: '以上',
    atMost: '以下',
    addCondition: '条件を追加',
    addWant: '「または」の行を追加',
    removeWant: 'この行を削除',
    answerHeading: '確率',
    questionLine: '欲しい手札になる確率',
    readBack: '問い: {s}',
    wantPercent: '{s}',
    heldHeading: '最後の手札にある枚数',
    heldCaption: '{name}: ちょうど{n}枚',
    copiesColumn: '枚数',
    percentColumn: '確率',
    varyHeading: '枚数を変えたとき',
    varyGroup: '枚数を変えるグループ',
    varyCaption: '{name}の枚数ごとの、欲しい手札になる確率(ほかのカードと入れ替え)',
    fewestPrompt: '確率が何%以上になる最少枚数?',
    fewestRun: '探す',
    fewestAnswer: '{name}が{n}枚以上で{p}%以上になります。',
    fewestNone: '{name}を何枚にしても{p}%には届きません。',
    fewestBad: '0から100までの数を入れてください。',
    textHeading: '説明文(テキスト)',
    textNote: 'handodds-exact --deck が読むのと同じ文です。貼り付けて「読み込む」を押すと、フォームに入ります。',
    textLoad: '読み込む',
    shareLabel: '共有用のリンク',
    copy: 'コピー',
    copied: 'コピーしました。',
    copyFailed: 'コピーできませんでした。リンクを選んでコピーしてください。',
    working: '計算中…',
    cancel: 'キャンセル',
    cancelled: 'キャンセルしました。',
    engineUnable: 'このブラウザでは計算エンジンを起動できません。',
    answerSpoken: '欲しい手札になる確率 {p}%',
    refused: '計算できません: {m}',
    lineOf: '{n}行目: {m}',
    linkTooLong: 'リンクが長すぎるため読み込みません。',
    shareTooLong: '説明文が長すぎてリンクにできません。説明文をコピーして渡してください。',
    linkBroken: 'リンクを読めません(壊れているか、別の形式です)。',
    and: '、',
    or: '。または、',
    condAtLeast: '{g} {a} 枚以上',
    condAtMost: '{g} {b} 枚以下',
    condBetween: '{g} {a}〜{b} 枚',
    condExactly: '{g} {a} 枚',
    condNone: '{g} 0 枚',
    prized: '{g}(プライズ)',
    what: {deck: 'デッキ枚数', hand: '初手の枚数', copies: '枚数',
           draws: '引く枚数', count: '条件の枚数', groups: 'グループ',
           draw_kinds: 'ドローカードの種類', wants: '欲しい手札の行',
           conditions: '1行の条件', name: '名前'},
    problems: {
      too_long: '説明文が長すぎます({0}バイトまで)。',
      not_utf8: '{0}バイト目がUTF-8ではありません。説明文はUTF-8のテキストです。',
      empty: '説明文が空です。deck の行と want の行が必要です。',
      unknown_word: '知らない語「{0}」です。行は deck、hand、group、draw、want のどれかで始まり、draw の行の終わりには always と each を置けます。',
      missing_value: '「{0}」に値がありません。形は「{1}」です。',
      extra_word: '行末に余分な語「{0}」があります。',
      not_a_number: '{w0}は整数で入れてください(「{1}」は使えません)。',
      out_of_range: '{w0}は{2}から{3}までです({1}は使えません)。',
      repeated_line: '「{0}」の行が2つあります(最初は{1}行目)。この行は1つだけです。',
      bad_name: '「{0}」は名前に使えません。名前は1〜20文字の文字・数字・_・-で、数字だけは不可です。',
      name_used_twice: '名前「{0}」は{1}行目で使われています。名前はそれぞれ別にしてください。',
      too_many: '{w0}が多すぎます(最大{1})。',
      copies_over_deck: 'グループとドローカードの枚数の合計{0}枚が、デッキの{1}枚を超えています。',
      hand_over_deck: '初手{0}枚がデッキ{1}枚より多いです。',
      malformed_condition: '条件「{0}」が読めません。条件は 名前>=A、名前<=B、名前=C の形で、名前はグループの名前、A・B・C は整数です。',
      not_a_group: '「{0}」はグループではありません。条件にはグループの行の名前を書きます。',
      no_deck: 'デッキ枚数(deck の行)がありません。「deck 40」のような行が1つ必要です(1〜200枚)。',
      no_want: '欲しい手札(want の行)がありません。「want 名前>=1」のような行が1つ以上必要です。',
      too_complex: '計算が大きすぎます({0}状態を超えます)。条件の枚数を小さくするか、ドローカードや初手を減らしてください。',
      // The form's own: a field left empty, or holding more than one word.
      empty_field: '{w0}を入れてください。',
      one_word: '{w0}は空白や「#」を含まない1語で入れてください。',
    },
  },
  en: {
    tabSimulation: 'Simulation',
    tabDeck: 'Your deck',
    tabsLabel: 'Switch view',
    deckIntro: 'Enter your deck, your opening hand, the groups of cards you count and your draw cards: the exact odds follow as you type.',
    deckSize: 'Cards in the deck',
    handSize: 'Cards in the opening hand',
    first: 'First: 5',
    second: 'Second: 6',
    seven: '7 cards',
    groupsHeading: 'Groups',
    groupLegend: 'Group {n}',
    groupName: 'Group name',
    groupCopies: 'Copies',
    addGroup: 'Add a group',
    remove: 'Remove',
    drawsHeading: 'Draw cards',
    drawLegend: 'Draw card {n}',
    drawName: 'Card name',
    drawCopies: 'Copies',
    drawDraws: 'Cards drawn',
    drawAlways: 'Play it even when the hand already has what I want',
    drawEach: 'Play every copy held, not just one',
    addDraw: 'Add a draw card',
    wantsHeading: 'The hand you want',
    wantsNote: 'Any one line will do; every condition on a line must hold.',
    wantLine: 'Line {n}',
    conditionGroup: 'Group',
    atLeast: 'at least',
    atMost: 'at most',
    addCondition: 'Add a condition',
    addWant: 'Add an "or" line',
    removeWant: 'Remove this line',
    answerHeading: 'Odds',
    questionLine: 'The hand you want',
    readBack: 'Question: {s}',
    wantPercent: '{s}',
    heldHeading: 'Copies held at the end',
    heldCaption: '{name}: exactly {n}',
    copiesColumn: 'Copies',
    percentColumn: 'Odds',
    varyHeading: 'With more or fewer copies',
    varyGroup: 'Group to vary',
    varyCaption: 'The odds of the hand you want for each count of {name} (in place of other cards)',
    fewestPrompt: 'Fewest copies for at least this many per cent',
    fewestRun: 'Find',
    fewestAnswer: '{n} or more copies of {name} give {p}% or more.',
    fewestNone: 'No count of {name} reaches {p}%.',
    fewestBad: 'Enter a number from 0 to 100.',
    textHeading: 'The description as text',
    textNote: 'The very text handodds-exact --deck reads. Paste one and choose Load to fill the form.',
    textLoad: 'Load',
    shareLabel: 'Link to share',
    copy: 'Copy',
    copied: 'Copied.',
    copyFailed: 'Could not copy: select the link and copy it.',
    working: 'Counting…',
    cancel: 'Cancel',
    cancelled: 'Cancelled.',
    engineUnable: 'The engine cannot start in this browser.',
    answerSpoken: 'The hand you want: {p}%',
    refused: 'No answer: {m}',
    lineOf: 'Line {n}: {m}',
    linkTooLong: 'The link is too long; it is not read.',
    shareTooLong: 'The description is too long for a link; copy its text instead.',
    linkBroken: 'The link cannot be read (it is damaged or of another kind).',
    and: ', ',
    or: '; or ',
    condAtLeast: 'at least {a} {g}',
    condAtMost: 'at most {b} {g}',
    condBetween: '{a} to {b} {g}',
    condExactly: 'exactly {a} {g}',
    condNone: 'no {g}',
    prized: '{g} among the prizes',
    what: {deck: 'the deck\'s cards', hand: 'the hand\'s cards',
           copies: 'the copies', draws: 'the cards drawn',
           count: 'a condition\'s count', groups: 'groups',
           draw_kinds: 'kinds of draw card', wants: 'want lines',
           conditions: 'conditions on one want line', name: 'the name'},
    problems: {
      too_long: 'the description is longer than {0} bytes, the most allowed.',
      not_utf8: 'byte {0} is not UTF-8; a description is UTF-8 text.',
      empty: 'the description is empty; it needs a deck line and a want line.',
      unknown_word: 'unknown word "{0}"; a line starts with deck, hand, group, draw or want, and a draw line may end with always and each.',
      missing_value: '"{0}" is missing a value; the form is "{1}".',
      extra_word: 'unexpected word "{0}" at the end of the line.',
      not_a_number: '{w0} must be a whole number, not "{1}".',
      out_of_range: '{w0} must be from {2} to {3}, not {1}.',
      repeated_line: 'a second "{0}" line (the first is line {1}); a description has one.',
      bad_name: '"{0}" cannot be a name: a name is 1 to 20 letters, digits, _ or -, not digits alone.',
      name_used_twice: 'the name "{0}" is already used on line {1}; every group and draw card has a name of its own.',
      too_many: 'too many {w0}; at most {1} are allowed.',
      copies_over_deck: 'the copies of the groups and draw cards come to {0}, more than the deck\'s {1} cards.',
      hand_over_deck: 'a hand of {0} cards is larger than the deck of {1} cards.',
      malformed_condition: 'malformed condition "{0}"; a condition is NAME>=A, NAME<=B or NAME=C with a group\'s name and a whole number.',
      not_a_group: '"{0}" is not a group; a condition names a group line\'s name.',
      no_deck: 'the description has no deck line; it needs one, such as "deck 40" (1 to 200 cards).',
      no_want: 'the description has no want line; it needs one, such as "want NAME>=1".',
      too_complex: 'counting this description exactly would take more than {0} states; name smaller counts in the conditions, or use fewer draw cards or a smaller hand.',
      // The form's own: a field left empty, or holding more than one word.
      empty_field: 'enter {w0}.',
      one_word: '{w0} must be one word, without spaces or "#".',
    },
  },
};

// A refusal ({code, line, values}) in `language`, without its line.
export function handoddsDeckProblem(language, refusal) {
  const texts = HANDODDS_DECK_TEXTS[language];
  const wording = texts.problems[refusal.code] || refusal.code;
  const values = Array.isArray(refusal.values) ? refusal.values : [];
  return wording.replace(/\{(w?)([0-9])\}/g, (m, what, i) => {
    const value = String(values[Number(i)] ?? '');
    return what ? (texts.what[value] || value) : value;
  });
}

// A want line's conditions as the description writes them ("starter>=1
// brick=0"), read as a sentence in `language`: "starter 1 枚以上、brick 0
// 枚", "at least 1 starter, no brick". At least and at most on one name are
// read together ("1 to 2 starter"). A condition is split at its first <, >
// or =, as the reader splits it; a word of another form is shown as it is.
export function handoddsConditionSentence(language, text) {
  const texts = HANDODDS_DECK_TEXTS[language];
  const fill = (template, values) =>
    template.replace(/\{([a-z])\}/g, (m, k) => String(values[k]));
  const parts = [];
  const open = new Map();  // a name -> its part still taking a bound
  for (const word of String(text).split(' ').filter((w) => w !== '')) {
    const at = word.search(/[<>=]/);
    const operator = at < 0 ? '' : (word[at] === '=' ? '=' : word.slice(at, at + 2));
    const count = word.slice(at + operator.length);
    if (at <= 0 || !['>=', '<=', '='].includes(operator) || !/^[0-9]+$/.test(count)) {
      parts.push({word});
      continue;
    }
    const name = word.slice(0, at);
    const n = count.replace(/^0+(?=.)/, '');
    let part = open.get(name);
    const slot = operator === '>=' ? 'least' : 'most';
    if (part === undefined || operator === '=' || slot in part) {
      part = {name};
      parts.push(part);
      open.set(name, part);
    }
    if (operator === '=') {
      part.least = n;
      part.most = n;
      open.delete(name);
    } else {
      part[slot] = n;
    }
  }
  return parts.map((p) => {
    if ('word' in p) return p.word;
    const g = p.name.endsWith('@prize')
      ? fill(texts.prized, {g: p.name.slice(0, -'@prize'.length)}) : p.name;
    const values = {g, a: p.least, b: p.most};
    if (p.most === '0' && (p.least === undefined || p.least === '0')) {
      return fill(texts.condNone, values);
    }
    if (p.least !== undefined && p.most !== undefined) {
      return fill(texts[p.least === p.most ? 'condExactly' : 'condBetween'], values);
    }
    return fill(texts[p.most !== undefined ? 'condAtMost' : 'condAtLeast'], values);
  }).join(texts.and);
}
