// The deck view ("Your deck"): a form for a player's own deck description
// (deck and hand size, groups, draw cards, want lines) whose exact odds are
// counted as the player types by the engine in a worker of the view's own,
// never on the page's thread. The form writes the very text handodds-exact
// --deck reads; that text travels in the address (#desc=, base64url of its
// UTF-8) and can be copied out and pasted in.
//
// Everything taken from a description or an address is shown as text
// (textContent, value), never as markup.
//
// This file: the tools the view's other files use ($, language, t, fill,
// el), the form's state with newKey for its rows, which view shows, and the
// description written from the state, and the form filled from the
// description the engine read.
import {handoddsFoldFullWidth} from '../clock.js';
import {HANDODDS_DECK_TEXTS} from '../deck_texts.js';

export const $ = (id) => document.getElementById(id);
// The view's language follows the page's switch (app/start.js sets <html lang>).
export const language = () => (document.documentElement.lang === 'en' ? 'en' : 'ja');
export const t = (key) => HANDODDS_DECK_TEXTS[language()][key];
export const fill = (text, values) =>
  text.replace(/\{([a-z]+)\}/g, (m, k) => (k in values ? String(values[k]) : m));

// An element with attributes and children; text children become text
// nodes, so that nothing here is ever read as markup.
export function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (value === null || value === undefined || value === false) continue;
    if (key === 'text') node.textContent = value;
    else node.setAttribute(key, value === true ? '' : String(value));
  }
  for (const child of children) {
    if (child !== null) node.append(child);
  }
  return node;
}

// Values are kept as typed: the solver alone decides what is valid, so the
// page refuses exactly what handodds-exact --deck refuses.
let serial = 0;
export const newKey = () => 'k' + serial++;
export const state = {
  deck: '40',
  hand: '5',
  // Empty: no turn line (judged once the hand's cards are played), no
  // prizes.
  turn: '',
  onTheDraw: false,
  prizes: '',
  // 'none', 'london' (down to `smallest`, the first `free`) or 'redraw';
  // keep lines (as want lines) only with a mulligan.
  mulligan: 'none',
  smallest: '5',
  free: false,
  keeps: [],
  // With London: the names (groups, draw and search cards, "other") put on
  // the bottom first, in order.
  bottom: [],
  // Roles: a name and the names of its members (groups and draw cards).
  roles: [],
  groups: [
    {key: newKey(), name: 'starter', copies: '9'},
    {key: newKey(), name: 'extender', copies: '6'},
  ],
  draws: [
    {
      key: newKey(),
      search: false,
      name: 'refill',
      copies: '2',
      draws: '2',
      always: false,
      each: false,
    },
  ],
  wants: [
    {
      key: newKey(),
      conditions: [
        {key: newKey(), group: 'starter', atLeast: '1', atMost: ''},
        {key: newKey(), group: 'extender', atLeast: '1', atMost: ''},
      ],
    },
    {key: newKey(), conditions: [{key: newKey(), group: 'starter', atLeast: '2', atMost: ''}]},
  ],
  // A text pasted or opened from a link is kept word for word (comments
  // and all) until the form is edited.
  verbatim: null,
  // The cards of the deck list the description was made from ({group,
  // name, copies} each), shown in the form by their whole names; null for
  // a description of any other making.
  listCards: null,
  // The seed of the sample opening shown, which the address carries.
  sampleSeed: null,
  varyGroup: 0,
};
// Which view shows: 'simulation' or 'deck'.
export let showing = 'simulation';
export function setShowing(which) {
  showing = which;
}

// The description's text, and for each of its lines the id of the field
// that wrote it, so that a refusal is shown beside its field. Also the
// fields the text cannot say as meant (`faults`, in the order of their
// lines): one left empty, or holding a space or a "#", which the text would
// read as two words or a comment. The reader refuses every such line, but
// in the text's terms ("unexpected word", "missing a value") and beside
// the wrong field; the form names the field itself.
export function describe() {
  const lines = [];
  const fields = [];
  const faults = [];
  const add = (line, field) => {
    lines.push(line);
    fields.push(field);
  };
  // The value of a field that is one word of the line about to be added.
  const word = (value, input, what, optional = false) => {
    const folded = handoddsFoldFullWidth(value).trim();
    const code =
      folded === '' ? (optional ? null : 'empty') : /[ \t#]/.test(folded) ? 'one_word' : null;
    if (code !== null) faults.push({line: lines.length + 1, input, code, what});
    return value.trim();
  };
  add('deck ' + word(state.deck, 'dv-deck', 'deck'), 'dv-deck');
  add('hand ' + word(state.hand, 'dv-hand', 'hand'), 'dv-hand');
  const turn = word(state.turn, 'dv-turn', 'turn', true);
  if (turn !== '') add('turn ' + turn + (state.onTheDraw ? ' draw' : ' play'), 'dv-turn');
  const prizes = word(state.prizes, 'dv-prizes', 'prizes', true);
  if (prizes !== '') add('prize ' + prizes, 'dv-prizes');
  if (state.mulligan === 'london') {
    const smallest = word(state.smallest, 'dv-smallest', 'smallest');
    add('mulligan london ' + smallest + (state.free ? ' free' : ''), 'dv-smallest');
    if (state.bottom.length > 0) add('bottom ' + state.bottom.join(' '), 'dv-bottom');
  } else if (state.mulligan === 'redraw') {
    add('mulligan redraw', 'dv-mulligan-rule');
  }
  for (const g of state.groups) {
    const id = 'dv-g-' + g.key;
    add(
      'group ' +
        word(g.name, id + '-name', 'name') +
        ' ' +
        word(g.copies, id + '-copies', 'copies'),
      id,
    );
  }
  // Draw and search cards in one list: they are played in its order.
  for (const d of state.draws) {
    const id = 'dv-d-' + d.key;
    if (d.search) {
      add(
        'search ' +
          word(d.name, id + '-name', 'name') +
          ' ' +
          word(d.copies, id + '-copies', 'copies') +
          ' ' +
          d.target.trim() +
          ' ' +
          word(d.count, id + '-count', 'searchCount') +
          (d.always ? ' always' : '') +
          (d.each ? ' each' : ''),
        id,
      );
      continue;
    }
    add(
      'draw ' +
        word(d.name, id + '-name', 'name') +
        ' ' +
        word(d.copies, id + '-copies', 'copies') +
        ' ' +
        word(d.draws, id + '-draws', 'draws') +
        (d.always ? ' always' : '') +
        (d.each ? ' each' : ''),
      id,
    );
  }
  for (const r of state.roles) {
    const id = 'dv-r-' + r.key;
    add(['role', word(r.name, id + '-name', 'name'), ...r.members].join(' '), id);
  }
  // Want and keep lines alike: "KEYWORD name>=a name<=b ...".
  const conditionLines = (keyword, list, prefix) => {
    for (const w of list) {
      for (const c of w.conditions) {
        const cid = prefix + w.key + '-' + c.key;
        word(c.atLeast, cid + '-least', 'count', true);
        word(c.atMost, cid + '-most', 'count', true);
      }
      const words = conditionWords(w);
      if (words !== '') add(keyword + ' ' + words, prefix + w.key);
    }
  };
  conditionLines('want', state.wants, 'dv-w-');
  if (state.mulligan !== 'none') conditionLines('keep', state.keeps, 'dv-k-');
  return {text: lines.join('\n') + '\n', fields, faults};
}

// A want or keep line's conditions as the line writes them: "a>=1 b<=2
// c=0" ("" for none).
export function conditionWords(line) {
  const words = [];
  for (const c of line.conditions) {
    const name = c.group.trim();
    const a = c.atLeast.trim();
    const b = c.atMost.trim();
    if (a !== '' && a === b) words.push(name + '=' + a);
    else {
      if (a !== '') words.push(name + '>=' + a);
      if (b !== '') words.push(name + '<=' + b);
    }
  }
  return words.join(' ');
}

// A description read into the form, as the engine read it (the solve
// answer's `description`, web/deck_engine.h): the page keeps no reader of
// the grammar of its own. A condition on prized cards keeps its "@prize".
const text = (n) => String(n);
const conditionsIntoForm = (w) => ({
  key: newKey(),
  conditions: w.conditions.map((c) => {
    const count = text(c.count);
    return {
      key: newKey(),
      group: c.name + (c.prized ? '@prize' : ''),
      atLeast: c.relation === '<=' ? '' : count,
      atMost: c.relation === '>=' ? '' : count,
    };
  }),
});
// The draw cards and the search cards in the order of their lines.
function drawsIntoForm(description) {
  const draws = description.draws.map((d) => ({
    key: newKey(),
    search: false,
    name: d.name,
    copies: text(d.copies),
    draws: text(d.draws),
    always: d.always,
    each: d.each,
  }));
  for (const c of description.searches) {
    draws.splice(c.at, 0, {
      key: newKey(),
      search: true,
      name: c.name,
      copies: text(c.copies),
      target: c.target,
      count: text(c.count),
      always: c.always,
      each: c.each,
    });
  }
  return draws;
}
export function readIntoForm(description) {
  Object.assign(state, {
    deck: text(description.deck),
    hand: text(description.hand),
    turn: description.turn > 0 ? text(description.turn) : '',
    onTheDraw: description.onTheDraw,
    prizes: description.prizes > 0 ? text(description.prizes) : '',
    groups: description.groups.map((g) => ({key: newKey(), name: g.name, copies: text(g.copies)})),
    draws: drawsIntoForm(description),
    roles: description.roles.map((r) => ({key: newKey(), name: r.name, members: [...r.members]})),
    wants: description.wants.map(conditionsIntoForm),
    mulligan: description.mulligan,
    smallest: description.mulligan === 'london' ? text(description.smallest) : '5',
    free: description.free,
    keeps: description.keeps.map(conditionsIntoForm),
    bottom: [...description.bottom],
  });
}
