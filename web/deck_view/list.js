// A deck list pasted: any form handodds-exact --list reads (a text list as
// deck builders export it, a deck file of card numbers, a link of card
// numbers), turned by the same C++ into the description it writes, which
// is then loaded as a pasted description is: the form shows a group a card
// with its copies.
import {ask} from './engine.js';
import {$, el, fill, t} from './state.js';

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
  ),
);
$('dv-text-area').before(listArea);

$('dv-list-load').addEventListener('click', async () => {
  let read;
  try {
    read = await ask('deckList', $('dv-list').value);
  } catch (e) {
    return;
  }
  const notice = $('dv-list-notice');
  if (!read.ok) {
    // The console's words, in English alone: a list's lines are in the
    // player's own language whatever the page's.
    notice.textContent = fill(t('listRefused'), {m: read.words.en});
    $('dv-list').setAttribute('aria-invalid', 'true');
    return;
  }
  notice.textContent = '';
  $('dv-list').removeAttribute('aria-invalid');
  // The description ends with an example want line, commented; it is
  // taken as the question, so that the form fills and the odds follow at
  // once, and the player changes it there.
  $('dv-text').value = read.text.replace(/^# (want .*)$/m, '$1');
  $('dv-load').click();
});
