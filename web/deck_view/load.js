// A description loaded whole: a pasted text, one opened from a link, or
// the description a deck list became.
import {request} from './answers.js';
import {ask} from './engine.js';
import {buildForm} from './form.js';
import {readIntoForm, state} from './state.js';

// Asks the solver of `text` as it is; accepted, it fills the form and is
// kept word for word until the form is edited. `listCards` are the cards
// of the deck list it was made from (the engine's deckList answer), shown
// in the form with their whole names; none for any other text.
export async function loadText(text, listCards = null) {
  let result;
  try {
    result = await ask('deckSolve', text);
  } catch (e) {
    return;
  }
  state.listCards = listCards;
  if (result.ok) {
    readIntoForm(result.description);
    buildForm();
  }
  state.verbatim = text;
  request();
}
