// A deck list pasted or picked from a file: any form handodds-exact --list
// reads (a text list as deck builders export it, a deck file of card
// numbers, a link of card numbers), turned by the same C++ into the
// description it writes, which is then loaded as a pasted description is:
// the form shows a group a card with its copies, and the list's cards by
// their whole names with a chip for each role.
import {ask} from './engine.js';
import {loadText} from './load.js';
import {$, el, fill, language, t} from './state.js';

// The reader refuses a list of more than this many bytes (kDeckMaxBytes);
// a file is read to one byte beyond it, so that a larger one is refused by
// the reader itself, in its words, as a pasted text of that size is.
const LIST_MOST_BYTES = 65536;

export const listArea = el(
  'section',
  {id: 'dv-list-area', 'aria-labelledby': 'dv-list-heading'},
  el('h2', {id: 'dv-list-heading', 'data-dt': 'listHeading'}),
  el('p', {id: 'dv-list-note', 'data-dt': 'listNote'}),
  el('textarea', {
    id: 'dv-list',
    rows: 6,
    spellcheck: 'false',
    'aria-labelledby': 'dv-list-heading',
    'aria-describedby': 'dv-list-note dv-list-notice',
  }),
  el('p', {id: 'dv-list-notice', class: 'notice', role: 'alert'}),
  el(
    'div',
    {class: 'buttons'},
    el('button', {type: 'button', id: 'dv-list-load', class: 'secondary', 'data-dt': 'listLoad'}),
    el(
      'label',
      {class: 'dv-file', for: 'dv-list-file'},
      el('span', {'data-dt': 'listFile'}),
      el('input', {
        type: 'file',
        id: 'dv-list-file',
        accept: '.txt,.ydk,.dek,.dck,.csv,text/plain',
        'aria-describedby': 'dv-list-notice',
      }),
    ),
  ),
);
$('dv-text-area').before(listArea);

// The reader's answer, shown: its refusal on the list's field in the
// page's language, or the description loaded with the list's cards.
let lastRefusal = null;
function sayRefusal() {
  $('dv-list-notice').textContent =
    lastRefusal === null ? '' : fill(t('listRefused'), {m: lastRefusal.words[language()]});
}
function read(answer, text) {
  if (!answer.ok) {
    lastRefusal = answer;
    sayRefusal();
    $('dv-list').setAttribute('aria-invalid', 'true');
    return;
  }
  lastRefusal = null;
  sayRefusal();
  $('dv-list').removeAttribute('aria-invalid');
  if (text !== null) $('dv-list').value = text;
  // The description ends with an example want line, commented; it is
  // taken as the question, so that the form fills and the odds follow at
  // once, and the player changes it there.
  const description = answer.text.replace(/^# (want .*)$/m, '$1');
  $('dv-text').value = description;
  loadText(description, answer.cards);
}
new MutationObserver(sayRefusal).observe(document.documentElement, {
  attributes: true,
  attributeFilter: ['lang'],
});

$('dv-list-load').addEventListener('click', async () => {
  try {
    read(await ask('deckList', $('dv-list').value), null);
  } catch (e) {
    // The engine's failure is said by its worker's client.
  }
});

// A file is read as its bytes, by the same reader: one that is not UTF-8
// text is refused as the console refuses it; one it reads is shown in the
// list's field as text.
$('dv-list-file').addEventListener('change', async () => {
  const file = $('dv-list-file').files[0];
  if (file === undefined) return;
  const bytes = new Uint8Array(await file.slice(0, LIST_MOST_BYTES + 1).arrayBuffer());
  $('dv-list-file').value = '';
  try {
    const answer = await ask('deckListBytes', bytes);
    read(answer, answer.ok ? new TextDecoder().decode(bytes) : null);
  } catch (e) {
    // As above.
  }
});
