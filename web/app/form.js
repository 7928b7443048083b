// The form: the three answers checked as the console checks them, each
// notice beside its field, and the box where a link's run waits for its
// button.
import {handoddsReadAnswer} from '../clock.js';
import {ask} from './engine.js';
import {$, fill, show, state, t} from './state.js';

// Checks the three answers as the console does and shows the console's
// notice beside each one it would refuse. Gives the numbers, or null.
export async function checkAnswers() {
  const values = {};
  const notices = {};
  for (const name of ['deck', 'targets', 'trials']) {
    values[name] = handoddsReadAnswer($(name).value);
    if (values[name] === null) notices[name] = () => t('notANumber');
  }
  if (values.deck !== null) {
    const limits = await ask('limits', values.deck, values.targets ?? 0);
    if (!limits.deckAllowed) {
      notices.deck = () => t('deckRange');
    } else if (values.targets !== null && !limits.targetsAllowed) {
      const min = limits.minTargets;
      notices.targets = () => t('targetRangeBefore') + min + t('targetRangeAfter');
    }
  }
  if (values.trials !== null && values.trials < 1) {
    notices.trials = () => t('trialZero');
  }
  let firstBad = null;
  for (const name of ['deck', 'targets', 'trials']) {
    const bad = name in notices;
    show(name + '-notice', bad ? notices[name] : null);
    $(name).setAttribute('aria-invalid', bad ? 'true' : 'false');
    if (bad && firstBad === null) firstBad = name;
  }
  // The check waits on the worker, so a count of finished checks lets a
  // reader (and the tests) tell this check's notices from the last one's.
  document.body.dataset.checks = String(Number(document.body.dataset.checks || 0) + 1);
  if (firstBad !== null) {
    $(firstBad).focus();
    return null;
  }
  return values;
}

// Shows the box where a link's run waits for a click on its own button, or
// (run null) hides it.
export function waitForClick(run) {
  state.waitingRun = run;
  $('link-wait').hidden = run === null;
  if (run === null) show('link-wait-text', null);
  else show('link-wait-text', () => fill(t('linkWait'), {trials: run.trials}));
}
