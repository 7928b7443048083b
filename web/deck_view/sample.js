// A sample opening: one opening of the description dealt in the worker by
// the dealer handodds-exact --deck deals with, by the description's rules
// (the mulligan, prizes, cards played, turns), its cards shown as named
// chips, held, prized and put on the bottom, and whether the question held.
// Its seed travels in the address, so that a shared link deals it again.
import {ask} from './engine.js';
import {updateShare} from './share.js';
import {$, el, fill, state, t} from './state.js';

export const sampleArea = el(
  'section',
  {id: 'dv-sample-area', 'aria-labelledby': 'dv-sample-heading'},
  el('h2', {id: 'dv-sample-heading', 'data-dt': 'sampleHeading'}),
  el(
    'div',
    {class: 'buttons'},
    el('button', {type: 'button', id: 'dv-sample', class: 'secondary', 'data-dt': 'sampleDeal'}),
  ),
  el('div', {id: 'dv-sample-hand', 'aria-live': 'polite'}),
);
$('dv-answer').after(sampleArea);

const sample = {text: null, shown: null, pendingSeed: null};

// A link's seed, dealt once the linked description is answered.
export function dealOnAnswer(seed) {
  sample.pendingSeed = seed;
}

function chips(kind, names) {
  if (names.length === 0) return [];
  return [
    el('h3', {text: t(kind)}),
    el(
      'ul',
      {class: 'dv-chips', 'data-kind': kind},
      ...names.map((name) =>
        el('li', {
          class: name === '' ? 'dv-chip dv-chip-other' : 'dv-chip',
          text: name === '' ? t('sampleOther') : name,
        }),
      ),
    ),
  ];
}

function render() {
  const hand = $('dv-sample-hand');
  const dealt = sample.shown;
  $('dv-sample').textContent = t(dealt === null ? 'sampleDeal' : 'sampleAgain');
  if (dealt === null) {
    hand.replaceChildren();
    delete hand.dataset.seed;
    return;
  }
  hand.dataset.seed = String(dealt.seed);
  hand.dataset.question = String(dealt.question);
  const notes = [fill(t('sampleSeed'), {n: dealt.seed})];
  if (dealt.mulligans > 0) notes.push(fill(t('sampleMulligans'), {n: dealt.mulligans}));
  if (dealt.redraws > 0) notes.push(fill(t('sampleRedraws'), {n: dealt.redraws}));
  hand.replaceChildren(
    el('p', {
      class: dealt.question ? 'dv-sample-met' : 'dv-sample-missed',
      text: t(dealt.question ? 'sampleMet' : 'sampleNotMet'),
    }),
    ...chips('sampleHeld', dealt.held),
    ...chips('samplePrized', dealt.prized),
    ...chips('sampleBottomed', dealt.bottomed),
    el('p', {class: 'dv-sample-notes', text: notes.join(' · ')}),
  );
}

async function deal(text, seed) {
  let dealt;
  try {
    dealt = await ask('deckSample', text, seed);
  } catch (e) {
    return;
  }
  if (!dealt.ok) return;
  sample.text = text;
  sample.shown = dealt;
  state.sampleSeed = dealt.seed;
  render();
  updateShare(text);
}

const freshSeed = () => crypto.getRandomValues(new Uint32Array(1))[0];
$('dv-sample').addEventListener('click', () => {
  const text = $('deck-view').dataset.text;
  if (text !== undefined) deal(text, freshSeed());
});

// An answer shown: a linked seed is dealt; a hand of another description
// is put away with its seed.
export function sampleAfterShow(job, result) {
  if (sample.pendingSeed !== null) {
    const seed = sample.pendingSeed;
    sample.pendingSeed = null;
    if (result.ok || result.code === 'too_complex') {
      deal(job.text, seed);
      return;
    }
  }
  if (sample.text !== null && sample.text !== job.text) {
    sample.text = null;
    sample.shown = null;
    state.sampleSeed = null;
  }
  render();
}
