// The deck view's parts that the form's inputs never rebuild: the tabs
// that switch the views, the view itself, the area the form is built in,
// the answer's tables and the description's text with its link. Importing
// it puts them into the page.
import {el} from './state.js';

export const tabs = el(
  'div',
  {id: 'view-tabs', role: 'tablist'},
  el('button', {
    type: 'button',
    id: 'tab-simulation',
    role: 'tab',
    'aria-selected': 'true',
    'aria-controls': 'questions',
    class: 'secondary',
    'data-dt': 'tabSimulation',
  }),
  el('button', {
    type: 'button',
    id: 'tab-deck',
    role: 'tab',
    'aria-selected': 'false',
    'aria-controls': 'deck-view',
    class: 'secondary',
    'data-dt': 'tabDeck',
  }),
);
export const view = el('section', {
  id: 'deck-view',
  hidden: true,
  role: 'tabpanel',
  'aria-labelledby': 'tab-deck',
});
const main = document.querySelector('main');
main.prepend(tabs);
main.append(view);

// The parts that the inputs never rebuild: answers, text, share.
export const formArea = el('div', {id: 'dv-form'});
const answerArea = el(
  'section',
  {id: 'dv-answer', 'aria-labelledby': 'dv-answer-heading'},
  el('h2', {id: 'dv-answer-heading', 'data-dt': 'answerHeading'}),
  el('p', {id: 'dv-readback'}),
  // As the simulation's: what is under way, its bar, Cancel.
  el(
    'div',
    {id: 'dv-progress', class: 'progress-area', hidden: true},
    el('p', {id: 'dv-progress-text', class: 'progress-text'}),
    el('progress', {id: 'dv-progress-bar', max: 1, 'aria-labelledby': 'dv-progress-text'}),
    el('button', {type: 'button', id: 'dv-cancel', class: 'secondary', 'data-dt': 'cancel'}),
  ),
  el('p', {id: 'dv-refusal', class: 'notice', role: 'alert'}),
  el('table', {id: 'dv-odds'}, el('tbody')),
  el('h3', {'data-dt': 'heldHeading'}),
  el('div', {id: 'dv-held', class: 'table-wrap'}),
  el('h3', {'data-dt': 'varyHeading'}),
  el('label', {for: 'dv-vary-group', 'data-dt': 'varyGroup'}),
  el('select', {id: 'dv-vary-group'}),
  el('p', {id: 'dv-vary-caption'}),
  el('div', {id: 'dv-vary', class: 'table-wrap'}),
  el(
    'form',
    {id: 'dv-fewest-form', novalidate: true},
    el('label', {for: 'dv-fewest', 'data-dt': 'fewestPrompt'}),
    el(
      'div',
      {class: 'share-row'},
      el('input', {
        id: 'dv-fewest',
        inputmode: 'decimal',
        autocomplete: 'off',
        'aria-describedby': 'dv-fewest-answer',
      }),
      el('button', {type: 'submit', class: 'secondary', 'data-dt': 'fewestRun'}),
    ),
    el('p', {id: 'dv-fewest-answer', role: 'status'}),
  ),
);
const textArea = el(
  'section',
  {id: 'dv-text-area', 'aria-labelledby': 'dv-text-heading'},
  el('h2', {id: 'dv-text-heading', 'data-dt': 'textHeading'}),
  el('p', {id: 'dv-text-note', 'data-dt': 'textNote'}),
  el('textarea', {
    id: 'dv-text',
    rows: 8,
    spellcheck: 'false',
    'aria-labelledby': 'dv-text-heading',
    'aria-describedby': 'dv-text-note dv-text-notice',
  }),
  el('p', {id: 'dv-text-notice', class: 'notice', role: 'alert'}),
  el(
    'div',
    {class: 'buttons'},
    el('button', {type: 'button', id: 'dv-load', class: 'secondary', 'data-dt': 'textLoad'}),
    el('button', {
      type: 'button',
      id: 'dv-copy-text',
      class: 'secondary',
      'data-dt': 'copyText',
    }),
  ),
  el('p', {id: 'dv-copy-text-status', role: 'status'}),
  el(
    'div',
    {class: 'share'},
    el('label', {for: 'dv-share', 'data-dt': 'shareLabel'}),
    el(
      'div',
      {class: 'share-row'},
      el('input', {id: 'dv-share', readonly: true}),
      el('button', {type: 'button', id: 'dv-copy', class: 'secondary', 'data-dt': 'copy'}),
    ),
    el('p', {id: 'dv-copy-status', role: 'status'}),
  ),
);
// The question's odds stay in sight at the top while the form scrolls.
view.append(
  el('p', {'data-dt': 'deckIntro'}),
  el('p', {id: 'dv-status', role: 'status', 'aria-live': 'polite'}),
  el('p', {id: 'dv-link-notice', class: 'notice', role: 'alert'}),
  formArea,
  answerArea,
  textArea,
);
