// The deck view started: the tabs between the two views, a text pasted or
// opened from a link, the address followed, the texts in the page's
// language, the view shown last reopened.
import {answer, request, show} from './answers.js';
import {buildForm} from './form.js';
import {tabs, view} from './layout.js';
import './list.js';
import {loadText} from './load.js';
import {dealOnAnswer} from './sample.js';
import {
  ADDRESS_KEY,
  TEXT_KEY,
  VIEW_KEY,
  decodeAddress,
  recalled,
  remember,
  shareAddress,
} from './share.js';
import {$, setShowing, showing, t} from './state.js';

$('dv-load').addEventListener('click', () => loadText($('dv-text').value));

// ---- Switching views ----------------------------------------------------------
function showView(which, answerNow = true) {
  setShowing(which);
  remember(VIEW_KEY, which);
  document.body.classList.toggle('deck-mode', which === 'deck');
  view.hidden = which !== 'deck';
  // A tab list: only the chosen tab is in the Tab order; the arrows move
  // between the tabs.
  for (const [id, chosen] of [
    ['tab-simulation', which !== 'deck'],
    ['tab-deck', which === 'deck'],
  ]) {
    $(id).setAttribute('aria-selected', String(chosen));
    $(id).tabIndex = chosen ? 0 : -1;
  }
  if (which === 'deck' && answerNow && !answer.started && answer.pending === null) {
    request();
  }
}
$('tab-simulation').addEventListener('click', () => {
  showView('simulation');
  if (location.hash.startsWith(ADDRESS_KEY)) {
    history.replaceState(null, '', location.href.split('#')[0]);
  }
});
$('tab-deck').addEventListener('click', () => showView('deck'));
tabs.addEventListener('keydown', (event) => {
  if (!['ArrowLeft', 'ArrowRight', 'Home', 'End'].includes(event.key)) return;
  event.preventDefault();
  const next = showing === 'deck' ? 'tab-simulation' : 'tab-deck';
  $(next).click();
  $(next).focus();
});
$('tab-deck').tabIndex = -1;

let linkProblem = null; // the key of the address's notice, if any
function followAddress() {
  if (!location.hash.startsWith(ADDRESS_KEY)) {
    // Another address is the simulation's: its view shows what it does.
    if (location.hash.length > 1 && showing === 'deck') showView('simulation');
    return;
  }
  const decoded = decodeAddress(location.hash);
  showView('deck', false);
  linkProblem = 'error' in decoded ? decoded.error : null;
  $('dv-link-notice').textContent = linkProblem === null ? '' : t(linkProblem);
  if ('error' in decoded) {
    request();
    return;
  }
  // The text box reads every line end as a line feed: what it shows is what
  // is answered.
  $('dv-text').value = decoded.text;
  if (decoded.seed !== null) dealOnAnswer(decoded.seed);
  loadText($('dv-text').value);
}
window.addEventListener('hashchange', () => {
  if (answer.last !== null && location.hash === shareAddress(answer.last.job.text)) return;
  followAddress();
});

// The texts follow the page's language switch.
function applyTexts() {
  for (const node of document.querySelectorAll('[data-dt]')) {
    node.textContent = t(node.getAttribute('data-dt'));
  }
  $('view-tabs').setAttribute('aria-label', t('tabsLabel'));
  if (linkProblem !== null) $('dv-link-notice').textContent = t(linkProblem);
  buildForm();
  if (answer.last !== null) show(answer.last.job, answer.last.result);
}
new MutationObserver(applyTexts).observe(document.documentElement, {
  attributes: true,
  attributeFilter: ['lang'],
});
applyTexts();
// A page opened without an address reopens the view shown last, with the
// description last answered there; the text is read like a pasted one.
const lastText = recalled(TEXT_KEY);
if (location.hash.length <= 1 && recalled(VIEW_KEY) === 'deck') {
  showView('deck', lastText === null);
  if (lastText !== null) {
    $('dv-text').value = lastText;
    loadText(lastText);
  }
} else {
  followAddress();
}
