// The texts of the deck view ("Your deck"), in Japanese and in English.
// {name} marks a value filled in; values taken from a description are shown
// as text only.
export const HANDODDS_DECK_TEXTS = {
  ja: {
    tabSimulation: 'シミュレーション',
    tabDeck: '自分のデッキ',
    tabsLabel: '表示の切り替え',
    deckIntro:
      'デッキの枚数、初手の枚数、数えたいカードのグループと、ドローカードを入れると、入力のたびに正確な確率を計算します。',
    deckSize: 'デッキ枚数',
    handSize: '初手の枚数',
    first: '先攻 5',
    second: '後攻 6',
    seven: '7枚',
    turnHeading: 'ターンと裏向きに置くカード',
    turnLabel: '判定するターン(1〜20)',
    turnOrder: '先攻・後攻',
    onThePlay: '先攻(2ターン目から1枚ずつ引く)',
    onTheDraw: '後攻(1ターン目から1枚ずつ引く)',
    prizesLabel: '裏向きに置く枚数(1〜10)',
    none: 'なし',
    mulliganLabel: 'マリガン',
    mulligan_none: 'しない',
    mulligan_london: 'ロンドン',
    mulligan_redraw: 'キープできるまで引き直す',
    smallestLabel: '最小の手札(この枚数まで)',
    firstFree: '最初の1回は手札を減らさない',
    searchName: 'サーチカード名',
    searchLegend: 'サーチカード{n}',
    searchTarget: '探すグループ',
    searchCount: '探す枚数',
    addSearch: 'サーチカードを追加',
    rolesHeading: '役割',
    rolesNote:
      'いくつかのグループやドローカードをまとめて数えます。カードをタップして役割に入れたり外したりします。',
    roleLegend: '役割{n}',
    roleName: '役割の名前',
    roleMembers: '役割に入れるもの',
    addRole: '役割を追加',
    keepsHeading: 'キープする手札',
    keepsNote: 'どれか1行を満たす手札をキープします。1行もなければ欲しい手札の行で判定します。',
    keepLine: 'キープ{n}行目',
    addKeep: 'キープの行を追加',
    groupsHeading: 'グループ',
    groupLegend: 'グループ{n}',
    groupName: 'グループ名',
    groupCopies: '枚数',
    addGroup: 'グループを追加',
    remove: '削除',
    drawsHeading: 'ドローカードとサーチカード',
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
    textNote:
      'handodds-exact --deck が読むのと同じ文です。貼り付けて「読み込む」を押すと、フォームに入ります。',
    textLoad: '読み込む',
    shareLabel: '共有用のリンク',
    copy: 'コピー',
    copied: 'コピーしました。',
    copyFailed: 'コピーできませんでした。リンクを選んでコピーしてください。',
    working: '計算中…',
    dealing: '{n} 回配っています…',
    cancel: 'キャンセル',
    cancelled: 'キャンセルしました。',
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
    // The form's own refusals, of a field the text cannot say as meant.
    fieldEmpty: '{what}を入れてください。',
    fieldOneWord: '{what}には空白や「#」を入れられません。',
    fieldNames: {
      deck: 'デッキ枚数',
      hand: '初手の枚数',
      turn: 'ターン',
      smallest: '最小の手札',
      prizes: 'サイドに置く枚数',
      name: '名前',
      copies: '枚数',
      draws: '引く枚数',
      count: '条件の枚数',
      searchCount: '探す枚数',
    },
  },
  en: {
    tabSimulation: 'Simulation',
    tabDeck: 'Your deck',
    tabsLabel: 'Switch view',
    deckIntro:
      'Enter your deck, your opening hand, the groups of cards you count and your draw cards: the exact odds follow as you type.',
    deckSize: 'Cards in the deck',
    handSize: 'Cards in the opening hand',
    first: 'First: 5',
    second: 'Second: 6',
    seven: '7 cards',
    turnHeading: 'Turn and prizes',
    turnLabel: 'Judged at the end of turn (1 to 20)',
    turnOrder: 'Play or draw',
    onThePlay: 'On the play (a card each turn from turn 2)',
    onTheDraw: 'On the draw (a card each turn from turn 1)',
    prizesLabel: 'Prizes set aside once the hand is kept (1 to 10)',
    none: 'none',
    mulliganLabel: 'Mulligan',
    mulligan_none: 'None',
    mulligan_london: 'London',
    mulligan_redraw: 'Redraw until kept',
    smallestLabel: 'Smallest hand kept',
    firstFree: 'The first mulligan is free',
    searchName: 'Search card',
    searchLegend: 'Search card {n}',
    searchTarget: 'Group it finds',
    searchCount: 'Cards it finds',
    addSearch: 'Add a search card',
    rolesHeading: 'Roles',
    rolesNote:
      'Several groups or draw cards counted together. Tap one to put it in the role or take it out.',
    roleLegend: 'Role {n}',
    roleName: 'Role name',
    roleMembers: 'In this role',
    addRole: 'Add a role',
    keepsHeading: 'Hands kept',
    keepsNote: 'A hand meeting any one line is kept; without keep lines the want lines decide.',
    keepLine: 'Keep line {n}',
    addKeep: 'Add a keep line',
    groupsHeading: 'Groups',
    groupLegend: 'Group {n}',
    groupName: 'Group name',
    groupCopies: 'Copies',
    addGroup: 'Add a group',
    remove: 'Remove',
    drawsHeading: 'Draw and search cards',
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
    textNote:
      'The very text handodds-exact --deck reads. Paste one and choose Load to fill the form.',
    textLoad: 'Load',
    shareLabel: 'Link to share',
    copy: 'Copy',
    copied: 'Copied.',
    copyFailed: 'Could not copy: select the link and copy it.',
    working: 'Counting…',
    dealing: 'Dealing {n} openings…',
    cancel: 'Cancel',
    cancelled: 'Cancelled.',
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
    // The form's own refusals, of a field the text cannot say as meant.
    fieldEmpty: 'enter {what}.',
    fieldOneWord: '{what} cannot hold a space or "#".',
    fieldNames: {
      deck: 'the number of cards in the deck',
      hand: 'the number of cards in the opening hand',
      turn: 'the turn',
      smallest: 'the smallest hand',
      prizes: 'the number of prizes',
      name: 'a name',
      copies: 'the number of copies',
      draws: 'the number of cards drawn',
      count: "a condition's count",
      searchCount: 'the number of cards a search card finds',
    },
  },
};

// The grown opening's texts: its figures, a deck list pasted, a sample hand.
Object.assign(HANDODDS_DECK_TEXTS.ja, {
  turnsHeading: 'ターンごとの確率(各ターンの終わり)',
  turnColumn: 'ターン',
  mulliganHeading: 'マリガン',
  keptAfter: 'ちょうど{n}回のマリガンで手札を決める',
  keepMet: '決めた手札がキープの条件を満たす',
  shuffledBack: '最初の手札を戻す',
  meanRedraws: '手札を決めるまでの引き直しの平均回数',
  roleHeldHeading: '役割ごとの、最後の手札にある枚数',
  prizedHeading: 'プライズにある枚数',
  listHeading: 'デッキリストから',
  listNote:
    'デッキ作成ツールが書き出すテキストのリスト、カード番号のデッキファイル、カード番号のリンクのどれでも。貼り付けて「リストを読む」を押すか、ファイルから読むと、カード1種類が1グループになります。',
  listLoad: 'リストを読む',
  listRefused: 'リストを読めません: {m}',
  sampleHeading: '初手の例',
  sampleDeal: '1回配る',
  sampleAgain: 'もう一度',
  sampleHeld: '手札',
  samplePrized: 'プライズ',
  sampleBottomed: 'デッキの下へ',
  sampleOther: 'その他',
  sampleMet: '欲しい手札になりました。',
  sampleNotMet: '欲しい手札になりませんでした。',
  sampleMulligans: 'マリガン {n} 回',
  sampleRedraws: '引き直し {n} 回',
  sampleSeed: '番号 {n}',
  simulatedNote:
    'シミュレーション: 正確に数えると {b} 通りを超えるため、{n} 回配った割合です(シード {s})。各値の下は99.9%の区間です。',
  simulatedInterval: 'シミュレーション、99.9%: {r}',
  intervalTo: '〜',
});
Object.assign(HANDODDS_DECK_TEXTS.en, {
  turnsHeading: 'By the end of each turn',
  turnColumn: 'Turn',
  mulliganHeading: 'The mulligan',
  keptAfter: 'A hand kept after exactly {n} mulligans',
  keepMet: 'A kept hand meets a keep line',
  shuffledBack: 'The first hand is shuffled back',
  meanRedraws: 'Redraws on average before a hand is kept',
  roleHeldHeading: "Each role's copies held at the end",
  prizedHeading: 'Copies prized',
  listHeading: 'From a deck list',
  listNote:
    'A text list as deck builders export it, a deck file of card numbers or a link of card numbers: paste it and choose Read the list, or open its file; each card becomes a group.',
  listLoad: 'Read the list',
  listRefused: 'The list cannot be read: {m}',
  sampleHeading: 'A sample opening',
  sampleDeal: 'Deal one',
  sampleAgain: 'Again',
  sampleHeld: 'Held',
  samplePrized: 'Prized',
  sampleBottomed: 'On the bottom',
  sampleOther: 'other',
  sampleMet: 'The hand you want: yes.',
  sampleNotMet: 'The hand you want: no.',
  sampleMulligans: '{n} mulligans',
  sampleRedraws: '{n} redraws',
  sampleSeed: 'deal number {n}',
  simulatedNote:
    'Simulated: counting exactly would take more than {b} states, so {n} openings were dealt (seed {s}); under each figure its 99.9% interval.',
  simulatedInterval: 'simulated, 99.9%: {r}',
  intervalTo: ' to ',
});

// A list's cards with their roles, a file picked, the bottom line, the
// text copied out.
Object.assign(HANDODDS_DECK_TEXTS.ja, {
  listFile: 'ファイルから読む',
  groupsFold: 'グループを1行ずつ編集({n})',
  roleFold: 'この役割に入れるカード',
  listCardsHeading: 'リストのカードと役割',
  listCardsNote: 'カードの横の役割をタップすると、そのカードが役割に入ったり外れたりします。',
  listCardsNoRole: '役割はまだありません。名前を付けて作ると、各カードの横に出ます。',
  cardRoles: '{name}の役割',
  unnamedRole: '(名前なし)',
  newRoleLabel: '新しい役割の名前',
  newRolePlaceholder: '例: starter、brick',
  newRoleAdd: '役割を作る',
  bottomLabel: 'デッキの下に先に置くもの',
  bottomNote:
    'ロンドン・マリガンで手札を減らすとき、タップした順に先にデッキの下へ置きます。「その他」はどのグループでもないカードです。',
  bottomPlace: '{n}. {name}',
  copyText: '説明文をコピー',
  copyTextFailed: 'コピーできませんでした。説明文を選んでコピーしてください。',
});
Object.assign(HANDODDS_DECK_TEXTS.en, {
  listFile: 'Open a file',
  groupsFold: 'Edit the groups row by row ({n})',
  roleFold: 'The cards in this role',
  listCardsHeading: "The list's cards and their roles",
  listCardsNote: 'Tap a role beside a card to put the card in it or take it out.',
  listCardsNoRole: 'No role yet: name one and it shows beside every card.',
  cardRoles: 'Roles of {name}',
  unnamedRole: '(no name)',
  newRoleLabel: 'Name a new role',
  newRolePlaceholder: 'such as starter, brick',
  newRoleAdd: 'Make the role',
  bottomLabel: 'Put on the bottom first',
  bottomNote:
    'When a London mulligan makes the hand smaller, the kinds tapped go to the bottom first, in the order tapped; "other" is the cards of no group.',
  bottomPlace: '{n}. {name}',
  copyText: 'Copy the text',
  copyTextFailed: 'Could not copy: select the text and copy it.',
});

// The deck view's charts: what each says to a screen reader, a bar's title
// and the current count's mark.
Object.assign(HANDODDS_DECK_TEXTS.ja, {
  turnsChart:
    'ターンごとの確率のグラフ: {first}ターン目の終わりに{p}%、{last}ターン目の終わりに{q}%。下の表に各ターンの値があります。',
  turnBar: '{n}ターン目の終わり: {p}%',
  varyChart:
    '{name}の枚数ごとの確率のグラフ、{from}枚から{to}枚まで。今の{n}枚で{p}%。下の表に各枚数の値があります。',
  varyBar: '{name} {n}枚: {p}%',
  currentCount: '(今)',
});
Object.assign(HANDODDS_DECK_TEXTS.en, {
  turnsChart:
    'Chart of the odds by turn: {p}% by the end of turn {first}, {q}% by the end of turn {last}. The table below gives each turn.',
  turnBar: 'By the end of turn {n}: {p}%',
  varyChart:
    'Chart of the odds for {from} to {to} copies of {name}; with {n}, as now, {p}%. The table below gives each count.',
  varyBar: '{n} {name}: {p}%',
  currentCount: ' (now)',
});

// A refusal in `language`, without its line: the engine words every refusal
// in both languages from the one table the console prints
// (deck/deck_words.h), so this page keeps no copy of the words.
export function handoddsDeckProblem(language, refusal) {
  const words = refusal.words && refusal.words[language];
  if (typeof words !== 'string') {
    throw new Error(`the refusal ${refusal.code} has no ${language} words`);
  }
  return words;
}

// The form's own refusal of a field, `code` 'empty' or 'one_word', in both
// languages as the engine gives its own: {ja, en}.
export function handoddsFieldProblem(code, field) {
  const words = {};
  for (const language of ['ja', 'en']) {
    const texts = HANDODDS_DECK_TEXTS[language];
    const template = texts[code === 'empty' ? 'fieldEmpty' : 'fieldOneWord'];
    words[language] = template.replace('{what}', texts.fieldNames[field]);
  }
  return words;
}

// A want line's conditions as the description writes them ("starter>=1
// brick=0"), read as a sentence in `language`: "starter 1 枚以上、brick 0
// 枚", "at least 1 starter, no brick". At least and at most on one name are
// read together ("1 to 2 starter"). A condition is split at its first <, >
// or =, as the reader splits it; a word of another form is shown as it is.
export function handoddsConditionSentence(language, text) {
  const texts = HANDODDS_DECK_TEXTS[language];
  const fill = (template, values) => template.replace(/\{([a-z])\}/g, (m, k) => String(values[k]));
  const parts = [];
  const open = new Map(); // a name -> its part still taking a bound
  for (const word of String(text)
    .split(' ')
    .filter((w) => w !== '')) {
    const at = word.search(/[<>=]/);
    const operator = at < 0 ? '' : word[at] === '=' ? '=' : word.slice(at, at + 2);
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
  return parts
    .map((p) => {
      if ('word' in p) return p.word;
      const g = p.name.endsWith('@prize')
        ? fill(texts.prized, {g: p.name.slice(0, -'@prize'.length)})
        : p.name;
      const values = {g, a: p.least, b: p.most};
      if (p.most === '0' && (p.least === undefined || p.least === '0')) {
        return fill(texts.condNone, values);
      }
      if (p.least !== undefined && p.most !== undefined) {
        return fill(texts[p.least === p.most ? 'condExactly' : 'condBetween'], values);
      }
      return fill(texts[p.most !== undefined ? 'condAtMost' : 'condAtLeast'], values);
    })
    .join(texts.and);
}
