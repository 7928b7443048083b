// A description loaded whole: a pasted text, one opened from a link, or
// the description a deck list became.
import {request, whenLoaded} from './answers.js';
import {buildForm} from './form.js';
import {readIntoForm, state} from './state.js';

// Asks the solver of `text` as it is, once: accepted, its answer both fills
// the form and is shown, and the text is kept word for word until the form
// is edited. `listCards` are the cards of the deck list it was made from
// (the engine's deckList answer), shown in the form with their whole
// names; none for any other text.
export function loadText(text, listCards = null) {
  state.listCards = listCards;
  state.verbatim = text;
  request(true);
}
whenLoaded((description) => {
  readIntoForm(description);
  buildForm();
});
