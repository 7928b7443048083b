// A run: the batch dealt in rounds on the workers, the progress bar,
// Cancel, and Run (or "once more"), which starts a fresh pass seeded by the
// clock.
import {handoddsClockSeed} from '../clock.js';
import {drawOddsAhead} from './chart.js';
import {ask, asking, helpers, startHelpers, workerCount} from './engine.js';
import {checkAnswers, waitForClick} from './form.js';
import {showPass} from './report.js';
import {$, show, state, t} from './state.js';

function zoneNow() {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
  } catch (e) {
    return 'UTC';
  }
}

// Values a worker deals before its stretch to fall into step with the
// true stream: at least as many as a fresh hand and the true one take to
// meet, on the largest decks too.
const WARM_UP = 1 << 16;

// Deals the batch in rounds; between rounds the page shows the progress
// and may cancel. A round on one worker deals a piece of whole trials
// from the generator state the last one ended in, which tallies exactly
// as the whole batch at once. On several, the round's stretches start
// `step` values apart (each worker's share at the values a trial takes),
// each after a warm-up from its first trial on, and are joined in stream
// order: the true stream, which ends a trial `at` values on, and a
// stretch's first trial meet where both end a trial, which page_join
// finds by dealing the values between them from the earlier of the two.
// A stretch that does not join, or whose trials would pass the batch's
// end, ends the round there. Gives the summed tallies in report order,
// or null when cancelled. Calls whileDealing once, as soon as the second
// round's requests are on their way: the first, short, round is over, and
// the page has the workers' time for other work.
async function deal(run, token, whileDealing) {
  let state = await ask('seededState', run.seed);
  const count = workerCount();
  startHelpers();
  const dealers = [ask, ...helpers.slice(0, count - 1).map((helper) => helper.ask.bind(helper))];
  document.body.dataset.workers = String(dealers.length); // for the tests
  const ended = [0, 0, 0, 0, 0, 0, 0];
  let done = 0;
  // Trials a worker deals in a round. On one worker the first round is
  // short, so that the progress bar moves and Cancel is quick before the
  // rounds are sized by time. On several it is shorter still, on the
  // engine's worker alone: it only measures the values a trial takes, by
  // which the next round places the stretches, and every worker waits
  // for it.
  let piece = dealers.length === 1 ? 1 << 20 : 1 << 18;
  let valuesPerTrial = 0;
  let joined = 0;
  let rounds = 0;
  // Queued as a task of its own, it runs after the round's messages are
  // posted.
  const posted = () => {
    if (++rounds === 2) setTimeout(whileDealing, 0);
  };
  const sum = (a) => a.reduce((x, y) => x + y, 0);
  while (done < run.trials) {
    if (token.cancelled) return null;
    const rest = run.trials - done;
    const per = Math.min(
      piece,
      Math.floor((rest * 0.98) / dealers.length),
      Math.floor(2 ** 31 / (dealers.length * (valuesPerTrial + 1))),
    );
    let trials;
    let eachDealt; // trials each worker dealt in the round
    let took; // milliseconds the slowest worker of the round dealt
    if (dealers.length === 1 || valuesPerTrial === 0 || per < 1 << 14) {
      trials = Math.min(piece, rest);
      const asked = ask('stretch', run.deck, run.targets, trials, state, 0, 0);
      posted();
      const r = await asked;
      if (token.cancelled) return null;
      r.ended.forEach((e, i) => (ended[i] += e));
      state = r.state;
      valuesPerTrial = r.values / trials;
      eachDealt = trials;
      took = r.ms;
    } else {
      const step = Math.round(per * valuesPerTrial);
      const asked = Promise.all(
        dealers.map((dealer, k) =>
          dealer(
            'stretch',
            run.deck,
            run.targets,
            per,
            state,
            k * step,
            Math.min(k * step, WARM_UP),
          ),
        ),
      );
      posted();
      const stretches = await asked;
      if (token.cancelled) return null;
      const round = [...stretches[0].ended];
      trials = per;
      let at = stretches[0].values;
      let atState = stretches[0].state;
      for (const [k, s] of stretches.entries()) {
        if (k === 0) continue;
        const from = k * step + s.lead;
        const j =
          from >= at
            ? await ask('join', run.deck, run.targets, from - at, atState, 0)
            : await ask('join', run.deck, run.targets, at - from, state, from);
        if (token.cancelled) return null;
        if (!j.endsTrial) break;
        const part = s.ended.map((e, i) => (from >= at ? e + j.ended[i] : e - j.ended[i]));
        if (trials + sum(part) > rest) break;
        part.forEach((e, i) => (round[i] += e));
        trials += sum(part);
        at = from + s.values;
        atState = s.state;
        joined += 1;
      }
      round.forEach((e, i) => (ended[i] += e));
      state = atState;
      valuesPerTrial = at / trials;
      eachDealt = per;
      took = Math.max(...stretches.map((s) => s.ms));
    }
    done += trials;
    $('progress').value = done / run.trials;
    // Rounds of about a fifth of a second keep Cancel quick and cost
    // nothing measurable. They are sized by the time the workers took to
    // deal, not by the time to their answers, which adds the messages'
    // latency and would cut a round that could have ended the batch in
    // two. A time below the clock's grain (a browser may round it to a
    // tenth of a millisecond or more) counts as half a millisecond.
    piece = Math.max(
      1 << 16,
      Math.min(1 << 28, Math.round((eachDealt * 200) / Math.max(0.5, took))),
    );
  }
  // For the tests: stretches that other workers dealt and that joined.
  document.body.dataset.joined = String(joined);
  // Report order: at least one target card, then exactly one to six.
  return [run.trials - ended[0], ...ended.slice(1)];
}

// The exact odds of a question and its deck's table, [exact, rows]: asked
// of the engine, or the last ones again where the question is the same, as
// on "once more". They depend on the deck and the target cards alone.
let lastOdds = null;
function exactOdds(deck, targets) {
  if (lastOdds === null || lastOdds.deck !== deck || lastOdds.targets !== targets) {
    const answers = Promise.all([ask('exact', deck, targets), ask('table', deck)]);
    lastOdds = {deck, targets, answers};
    // A failed request is not kept for the next pass to find.
    answers.catch(() => {
      if (lastOdds !== null && lastOdds.answers === answers) lastOdds = null;
    });
  }
  return lastOdds.answers;
}

export async function startRun(run, fromLink) {
  if (state.running !== null) state.running.cancelled = true;
  const token = {cancelled: false};
  state.running = token;
  waitForClick(null);
  // The last pass's report, chart and "at least" answer go with it: they
  // belong to its deck, which need not be this one's.
  $('result').hidden = true;
  $('odds').hidden = true;
  state.table = null;
  show('percent-answer', null);
  delete $('percent-answer').dataset.targets;
  show('status', null);
  $('progress').value = 0;
  $('progress-area').hidden = false;
  $('run').disabled = true;
  let sums;
  let report;
  let exact;
  let rows;
  try {
    // The exact odds and the deck's table do not wait for the dealing:
    // the engine's worker answers them before its first round (or they are
    // the last pass's, for the same question), the page draws the table
    // and chart into their hidden section while the workers deal (not
    // before: the drawing holds up the page's answers to the workers),
    // and the report alone is asked once the tallies are in.
    // (A failure of theirs is the engine's, said once; exactOdds handles
    // it, and a dealing that fails first ends the pass.)
    const odds = exactOdds(run.deck, run.targets);
    const dealt = deal(run, token, () =>
      odds.then(
        (answers) => {
          if (state.running === token) drawOddsAhead(run.deck, run.targets, answers[1]);
        },
        () => {},
      ),
    );
    sums = await dealt;
    if (sums !== null) {
      [exact, rows] = await odds;
      report = await ask('report', run.trials, sums);
    }
  } finally {
    if (state.running === token) {
      state.running = null;
      $('progress-area').hidden = true;
      $('run').disabled = false;
    }
  }
  if (sums === null || token.cancelled) return;
  showPass(run, report, exact, rows, fromLink);
}

$('questions').addEventListener('focusin', startHelpers, {once: true});

// Run: a fresh pass from the form's answers.
$('questions').addEventListener(
  'submit',
  asking(async (event) => {
    event.preventDefault();
    show('link-notice', null);
    waitForClick(null);
    const values = await checkAnswers();
    if (values === null) return;
    // A fresh pass seeds from the clock, read after the answers, as the
    // console reads it after the third answer.
    await startRun({...values, seed: handoddsClockSeed(new Date()), zone: zoneNow()}, false);
  }),
);

export function cancelRun() {
  if (state.running === null) return;
  state.running.cancelled = true;
  state.running = null;
  $('progress-area').hidden = true;
  $('run').disabled = false;
  show('status', () => t('cancelled'));
}
$('cancel').addEventListener('click', () => {
  cancelRun();
  $('run').focus();
});
