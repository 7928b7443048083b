// The page: the three questions as a form, the run in the worker in pieces
// with a progress bar and Cancel, the report with the exact odds beside it,
// the deck's chart and table, "at least P%", the address that reproduces a
// run, and the language switch.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const LANGUAGE_KEY = 'handodds-language';
  const SVG = 'http://www.w3.org/2000/svg';

  // All the page holds, in one place (the engine's worker is below).
  const state = {
    language: 'ja',
    // Notices and answers are kept as keys with values, so that a language
    // switch rewrites them too: element id -> () => text.
    shown: new Map(),
    passes: 0,  // passes shown
    running: null,  // {cancelled} of the pass under way
    report: null,  // the last pass shown: {run, report, exact, fromLink}
    table: null,  // its deck's odds: {deck, targets, rows, picked}
    waitingRun: null,  // a link's run that waits for its button
  };

  // ---- The engine -----------------------------------------------------------
  // The worker is started from a Blob of the engine's own text, so that a page
  // opened from disk needs no file beside it. It says once whether the engine
  // started. Every request that fails rejects with an EngineFailure, and
  // only after the page has said so: an engine that cannot start is named
  // once; a worker that fails after it started (its memory may be spoilt) is
  // replaced at once. Whatever asked just stops.
  class EngineFailure extends Error {}
  const engine = {worker: null, started: null, next: 0, waiting: new Map(),
                  unable: null};

  // WebAssembly SIMD, which the engine is built with: a function that makes
  // a vector, which a browser without it refuses to validate.
  const SIMD_PROBE = new Uint8Array([
    0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10,
    1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  function hasSimd() {
    try {
      return typeof WebAssembly === 'object' && WebAssembly.validate(SIMD_PROBE);
    } catch (e) {
      return false;
    }
  }

  function failAll(message) {
    for (const w of engine.waiting.values()) w.reject(new EngineFailure(message));
    engine.waiting.clear();
  }

  function startEngine() {
    if (!hasSimd()) {
      engine.unable = 'engineNoSimd';
      show('engine-notice', () => t('engineNoSimd'));
      return;
    }
    const worker = new Worker(URL.createObjectURL(new Blob(
        [$('engine-source').textContent], {type: 'text/javascript'})));
    engine.worker = worker;
    let markStarted;
    engine.started = new Promise((resolve) => {
      markStarted = resolve;
    });
    let started = false;
    const broken = (message) => {
      if (engine.worker !== worker) return;
      worker.terminate();
      engine.worker = null;
      failAll(message);
      if (started) {
        show('engine-notice', () => t('engineRestarted'));
        startEngine();
      } else {
        engine.unable = 'engineUnable';
        show('engine-notice', () => t('engineUnable'));
      }
      markStarted(false);
    };
    worker.onmessage = (event) => {
      const {id, result, error, ready, failed} = event.data;
      if (ready === true) {
        started = true;
        markStarted(true);
      } else if (failed !== undefined) {
        broken(failed);
      } else if (error !== undefined) {
        broken(error);
      } else {
        const w = engine.waiting.get(id);
        engine.waiting.delete(id);
        if (w !== undefined) w.resolve(result);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      broken(event.message || 'the worker failed');
    };
  }

  async function ask(op, ...args) {
    // (The worker may fail while this waits for it to start.)
    const started = engine.worker !== null && await engine.started;
    if (!started || engine.worker === null) {
      if (engine.unable !== null) show('engine-notice', () => t(engine.unable));
      throw new EngineFailure('no engine');
    }
    return new Promise((resolve, reject) => {
      const id = engine.next++;
      engine.waiting.set(id, {resolve, reject});
      engine.worker.postMessage({id, op, args});
    });
  }

  // ---- The helpers ------------------------------------------------------------
  // Workers beside the engine's, so that a run deals on every core: each
  // deals its stretch of the one stream, and the engine's worker joins them.
  // One that fails is ended and left out of the pass under way, which stops;
  // the next pass starts a new one.
  const helpers = [];

  function startHelper() {
    const helper = {worker: new Worker(URL.createObjectURL(new Blob(
        [$('engine-source').textContent], {type: 'text/javascript'}))),
                    next: 0, waiting: new Map()};
    helper.started = new Promise((resolve) => {
      helper.markStarted = resolve;
    });
    const broken = (message) => {
      const at = helpers.indexOf(helper);
      if (at < 0) return;
      helpers.splice(at, 1);
      helper.worker.terminate();
      for (const w of helper.waiting.values()) w.reject(new EngineFailure(message));
      helper.waiting.clear();
      helper.markStarted(false);
      show('engine-notice', () => t('engineRestarted'));
    };
    helper.worker.onmessage = (event) => {
      const {id, result, error, ready, failed} = event.data;
      if (ready === true) {
        helper.markStarted(true);
      } else if (failed !== undefined || error !== undefined) {
        broken(failed !== undefined ? failed : error);
      } else {
        const w = helper.waiting.get(id);
        helper.waiting.delete(id);
        if (w !== undefined) w.resolve(result);
      }
    };
    helper.worker.onerror = (event) => {
      event.preventDefault();
      broken(event.message || 'the worker failed');
    };
    helpers.push(helper);
  }

  async function askHelper(helper, op, ...args) {
    if (!await helper.started) throw new EngineFailure('no helper');
    return new Promise((resolve, reject) => {
      const id = helper.next++;
      helper.waiting.set(id, {resolve, reject});
      helper.worker.postMessage({id, op, args});
    });
  }

  // One worker per core, eight at most. The tests and the benchmark set
  // window.handoddsWorkers before the page's script runs; nothing a player
  // sees or types reaches it.
  function workerCount() {
    const chosen = Number(window.handoddsWorkers);
    const cores = Number.isInteger(chosen) && chosen >= 1
      ? chosen : Number(navigator.hardwareConcurrency) || 1;
    return Math.max(1, Math.min(8, Math.floor(cores)));
  }

  // An event handler that asks the engine: a failed request ends it
  // quietly, as the page has said so already.
  const asking = (handler) => (...args) => {
    handler(...args).catch((e) => {
      if (!(e instanceof EngineFailure)) throw e;
    });
  };

  // ---- Language --------------------------------------------------------------
  try {
    if (localStorage.getItem(LANGUAGE_KEY) === 'en') state.language = 'en';
  } catch (e) {
    // Storage may be refused (private windows, pages from disk in some
    // browsers): the page is then Japanese at every start.
  }
  const t = (key) => HANDODDS_TEXTS[state.language][key];
  const fill = (template, values) =>
      template.replace(/\{(\w+)\}/g, (_, k) => String(values[k]));

  // Shows make() in element `id` (null empties it), and again after a
  // language switch.
  function show(id, make) {
    if (make === null) state.shown.delete(id);
    else state.shown.set(id, make);
    $(id).textContent = make === null ? '' : make();
  }

  function applyLanguage() {
    document.documentElement.lang = state.language;
    for (const el of document.querySelectorAll('[data-t]')) {
      el.textContent = t(el.dataset.t);
    }
    const switcher = $('language');
    switcher.textContent = t('languageSwitch');
    switcher.lang = state.language === 'ja' ? 'en' : 'ja';
    $('run').textContent = t(state.passes > 0 ? 'onceMore' : 'run');
    for (const [id, make] of state.shown) $(id).textContent = make();
    if (state.report !== null) drawReport();
    if (state.table !== null) drawTable();
  }
  $('language').addEventListener('click', () => {
    state.language = state.language === 'ja' ? 'en' : 'ja';
    try {
      localStorage.setItem(LANGUAGE_KEY, state.language);
    } catch (e) {
      // Not remembered; the switch still holds for this visit.
    }
    applyLanguage();
  });

  // ---- The questions ---------------------------------------------------------
  // Checks the three answers as the console does and shows the console's
  // notice beside each one it would refuse. Gives the numbers, or null.
  async function checkAnswers() {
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
        notices.targets = () =>
            t('targetRangeBefore') + min + t('targetRangeAfter');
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

  // ---- A run -----------------------------------------------------------------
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
  // or null when cancelled.
  async function deal(run, token) {
    let state = await ask('seededState', run.seed);
    const count = workerCount();
    while (helpers.length < count - 1) startHelper();
    const dealers = [ask, ...helpers.slice(0, count - 1).map(
        (helper) => (op, ...args) => askHelper(helper, op, ...args))];
    document.body.dataset.workers = String(dealers.length);  // for the tests
    const ended = [0, 0, 0, 0, 0, 0, 0];
    let done = 0;
    let piece = 1 << 20;  // trials a worker deals in a round
    let valuesPerTrial = 0;
    let joined = 0;
    const sum = (a) => a.reduce((x, y) => x + y, 0);
    while (done < run.trials) {
      if (token.cancelled) return null;
      const rest = run.trials - done;
      const began = performance.now();
      const per = Math.min(piece, Math.floor(rest * 0.98 / dealers.length),
                           Math.floor(2 ** 31 / (dealers.length * (valuesPerTrial + 1))));
      let trials;
      let eachDealt;  // trials each worker dealt in the round
      if (dealers.length === 1 || valuesPerTrial === 0 || per < (1 << 14)) {
        trials = Math.min(piece, rest);
        const r = await ask('stretch', run.deck, run.targets, trials, state, 0, 0);
        if (token.cancelled) return null;
        r.ended.forEach((e, i) => ended[i] += e);
        state = r.state;
        valuesPerTrial = r.values / trials;
        eachDealt = trials;
      } else {
        const step = Math.round(per * valuesPerTrial);
        const stretches = await Promise.all(dealers.map((dealer, k) => dealer(
            'stretch', run.deck, run.targets, per, state, k * step,
            Math.min(k * step, WARM_UP))));
        if (token.cancelled) return null;
        const round = [...stretches[0].ended];
        trials = per;
        let at = stretches[0].values;
        let atState = stretches[0].state;
        for (const [k, s] of stretches.entries()) {
          if (k === 0) continue;
          const from = k * step + s.lead;
          const j = from >= at
            ? await ask('join', run.deck, run.targets, from - at, atState, 0)
            : await ask('join', run.deck, run.targets, at - from, state, from);
          if (token.cancelled) return null;
          if (!j.endsTrial) break;
          const part = s.ended.map((e, i) => from >= at ? e + j.ended[i] : e - j.ended[i]);
          if (trials + sum(part) > rest) break;
          part.forEach((e, i) => round[i] += e);
          trials += sum(part);
          at = from + s.values;
          atState = s.state;
          joined += 1;
        }
        round.forEach((e, i) => ended[i] += e);
        state = atState;
        valuesPerTrial = at / trials;
        eachDealt = per;
      }
      done += trials;
      $('progress').value = done / run.trials;
      // Rounds of about a fifth of a second keep Cancel quick and cost
      // nothing measurable.
      const took = Math.max(1, performance.now() - began);
      piece = Math.max(1 << 16, Math.min(1 << 28, Math.round(eachDealt * 200 / took)));
    }
    // For the tests: stretches that other workers dealt and that joined.
    document.body.dataset.joined = String(joined);
    // Report order: at least one target card, then exactly one to six.
    return [run.trials - ended[0], ...ended.slice(1)];
  }

  async function startRun(run, fromLink) {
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
      sums = await deal(run, token);
      if (sums !== null) {
        report = await ask('report', run.trials, sums);
        exact = await ask('exact', run.deck, run.targets);
        rows = await ask('table', run.deck);
      }
    } finally {
      if (state.running === token) {
        state.running = null;
        $('progress-area').hidden = true;
        $('run').disabled = false;
      }
    }
    if (sums === null || token.cancelled) return;
    // A worker replaced before this pass has been said enough.
    if (engine.unable === null) show('engine-notice', null);
    state.passes += 1;
    $('run').textContent = t('onceMore');
    state.report = {run, report, exact, fromLink};
    drawReport();
    // Said once by a screen reader; the report itself is a table to read.
    show('status', () => fill(t('done'), {p: report[0].number}));
    $('result').hidden = false;
    const address = handoddsAddress(run);
    try {
      history.replaceState(null, '', address);
    } catch (e) {
      // Some browsers refuse to change the address of a page from disk;
      // the link below still holds it.
    }
    try {
      sessionStorage.setItem(DEALT_KEY, address);
    } catch (e) {
      // Without it a reload of a page from disk deals again at once.
    }
    // A page opened from disk has an address no one else can open, and which
    // may name the user: its link holds the question and the seed alone.
    const fromDisk = location.protocol === 'file:';
    $('share').value = fromDisk ? address
                                : location.href.split('#')[0] + address;
    $('share-note').hidden = !fromDisk;
    show('copy-status', null);
    showOdds(run.deck, run.targets, rows);
    document.body.dataset.passes = String(state.passes);
  }

  function drawReport() {
    const {run, report, exact, fromLink} = state.report;
    const body = $('report').tBodies[0];
    body.textContent = '';
    report.forEach((line, i) => {
      const row = body.insertRow();
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = t('labels')[i];
      if (state.language !== 'ja') head.title = line.label;
      row.appendChild(head);
      const dealt = row.insertCell();
      dealt.className = 'dealt';
      dealt.textContent = line.number + '%';
      const odds = row.insertCell();
      odds.className = 'exact';
      odds.textContent = exact[i].number + '%';
    });
    $('fact-deck').textContent = run.deck;
    $('fact-targets').textContent = run.targets;
    $('fact-trials').textContent = run.trials;
    $('fact-seed').textContent = run.seed;
    $('fact-zone').textContent = run.zone;
    $('from-link').hidden = !fromLink;
  }

  // ---- The deck's odds: chart, table, at least P% ----------------------------
  function showOdds(deck, targets, rows) {
    state.table = {deck, targets, rows, picked: null};
    const within = rows.findIndex((r) => r.targets === targets);
    state.table.picked = within >= 0 ? within : rows.length - 1;
    // Shown first, so that the chart is drawn at the width it is shown at.
    $('odds').hidden = false;
    drawTable();
  }

  function drawTable() {
    const {rows} = state.table;
    const head = $('odds-table').tHead;
    head.textContent = '';
    const hr = head.insertRow();
    for (const text of [t('tableTargets'), ...t('labels')]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = text;
      hr.appendChild(th);
    }
    const body = $('odds-table').tBodies[0];
    body.textContent = '';
    for (const r of rows) {
      const tr = body.insertRow();
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = r.targets;
      tr.appendChild(th);
      for (const n of r.numbers) tr.insertCell().textContent = n;
    }
    drawChart();
  }

  function drawChart() {
    const {rows, targets} = state.table;
    const chart = $('chart');
    chart.textContent = '';
    // Drawn at the size it is shown, so that its figures stay readable on
    // a phone.
    const width = Math.max(280, Math.min(960, Math.round(chart.clientWidth) || 640));
    const height = Math.max(180, Math.min(280, Math.round(width * 0.45)));
    const left = 36;
    const bottom = 22;
    const plotW = width - left - 4;
    const plotH = height - bottom - 8;
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('aria-hidden', 'true');
    const add = (parent, name, attrs, text) => {
      const el = document.createElementNS(SVG, name);
      for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, v);
      if (text !== undefined) el.textContent = text;
      parent.appendChild(el);
      return el;
    };
    for (const p of [0, 25, 50, 75, 100]) {
      const y = 8 + plotH * (1 - p / 100);
      add(svg, 'line', {x1: left, x2: width - 4, y1: y, y2: y, class: 'grid'});
      add(svg, 'text', {x: left - 4, y: y + 4, class: 'axis', 'text-anchor': 'end'},
          p + '%');
    }
    const step = plotW / rows.length;
    const labelEvery = Math.max(1, Math.ceil(rows.length / Math.floor(plotW / 28)));
    rows.forEach((r, i) => {
      const p = Number(r.numbers[0]);
      const h = plotH * p / 100;
      const x = left + i * step;
      const bar = add(svg, 'rect', {
        x: x + step * 0.1, y: 8 + plotH - h, width: Math.max(1, step * 0.8),
        height: Math.max(0, h),
        class: 'bar' + (r.targets === targets ? ' chosen' : '') +
               (i === state.table.picked ? ' picked' : ''),
        'data-targets': r.targets, 'data-percent': r.numbers[0]});
      add(bar, 'title', {}, fill(t('chartPoint'), {k: r.targets, p: r.numbers[0]}));
      // A wide, invisible target for the pointer and the finger.
      const hit = add(svg, 'rect', {x, y: 8, width: step, height: plotH,
                                    class: 'hit', 'data-index': i});
      hit.addEventListener('pointerenter', () => pick(i));
      hit.addEventListener('click', () => pick(i));
      if (i % labelEvery === 0) {
        add(svg, 'text', {x: x + step / 2, y: height - 6, class: 'axis',
                          'text-anchor': 'middle'}, String(r.targets));
      }
    });
    chart.appendChild(svg);
    readout();
  }

  function readout() {
    const r = state.table.rows[state.table.picked];
    show('chart-readout', () => fill(t('chartPoint'), {k: r.targets, p: r.numbers[0]}));
  }

  function pick(i) {
    const {rows} = state.table;
    state.table.picked = Math.max(0, Math.min(rows.length - 1, i));
    for (const bar of $('chart').querySelectorAll('rect.bar')) {
      bar.classList.toggle('picked',
          Number(bar.dataset.targets) === rows[state.table.picked].targets);
    }
    readout();
  }

  let resizePending = false;
  window.addEventListener('resize', () => {
    if (resizePending) return;
    resizePending = true;
    requestAnimationFrame(() => {
      resizePending = false;
      if (state.table !== null) drawChart();
    });
  });

  $('chart').addEventListener('keydown', (event) => {
    if (state.table === null) return;
    const moves = {ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1};
    if (event.key in moves) {
      pick(state.table.picked + moves[event.key]);
    } else if (event.key === 'Home') {
      pick(0);
    } else if (event.key === 'End') {
      pick(state.table.rows.length - 1);
    } else {
      return;
    }
    event.preventDefault();
  });

  $('at-least').addEventListener('submit', asking(async (event) => {
    event.preventDefault();
    if (state.table === null) return;
    const table = state.table;
    const deck = table.deck;
    const p = handoddsReadPercent($('percent').value);
    if (p === null) {
      $('percent').setAttribute('aria-invalid', 'true');
      show('percent-answer', () => t('atLeastRange'));
      return;
    }
    $('percent').setAttribute('aria-invalid', 'false');
    const text = p.whole + (p.decimals ? '.' + p.decimals : '');
    const k = await ask('fewest', deck, p.whole, p.decimals);
    // A pass started meanwhile has taken the chart away, and the answer
    // with it.
    if (state.table !== table) return;
    if (k < 0) {
      show('percent-answer', () => fill(t('atLeastNone'), {deck, p: text}));
      return;
    }
    const exact = await ask('exact', deck, k);
    if (state.table !== table) return;
    show('percent-answer', () => fill(t('atLeastAnswer'),
        {deck, k, p: text, q: exact[0].number}));
    $('percent-answer').dataset.targets = String(k);
  }));

  // ---- The form, Cancel, the address ------------------------------------------
  $('questions').addEventListener('submit', asking(async (event) => {
    event.preventDefault();
    show('link-notice', null);
    waitForClick(null);
    const values = await checkAnswers();
    if (values === null) return;
    // A fresh pass seeds from the clock, read after the answers, as the
    // console reads it after the third answer.
    await startRun({...values, seed: handoddsClockSeed(new Date()),
                    zone: zoneNow()}, false);
  }));

  function cancelRun() {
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

  $('copy').addEventListener('click', async () => {
    $('share').select();
    try {
      await navigator.clipboard.writeText($('share').value);
      show('copy-status', () => t('copied'));
    } catch (e) {
      // Without the clipboard the link stays selected for the user to copy.
    }
  });

  // An address that holds a run: its answers go into the form, whole, and
  // are checked as typed ones; with a valid seed and zone as well, the run is
  // dealt from that seed. A run under way is cancelled first: the form is
  // the link's now. A run of more than LINK_TRIALS_UNASKED trials, or one
  // whose page was reloaded or came back from the history, waits for a
  // click: opening a link, or reloading a page, should not start a long
  // run by itself. The address does nothing else.
  const LINK_TRIALS_UNASKED = 100000000;
  async function followAddress(onLoad) {
    const fields = handoddsReadAddress(location.hash);
    if (fields === null) return;
    cancelRun();
    waitForClick(null);
    for (const name of ['deck', 'targets', 'trials']) {
      if (name in fields) $(name).value = fields[name];
    }
    if (!('seed' in fields)) return;
    const values = await checkAnswers();
    const seed = handoddsReadSeed(fields.seed);
    const zoneOk = 'zone' in fields && handoddsZoneValid(fields.zone);
    if (seed === null) show('link-notice', () => t('badSeed'));
    else if (!zoneOk) show('link-notice', () => t('badZone'));
    else show('link-notice', null);
    if (values === null || seed === null || !zoneOk) return;
    const run = {...values, seed, zone: fields.zone};
    if (run.trials > LINK_TRIALS_UNASKED || (onLoad && !freshlyOpened())) {
      waitForClick(run);
      return;
    }
    await startRun(run, true);
  }

  // Whether the page was opened afresh, not reloaded or brought back from
  // the history. A page from disk has no navigation entry in Chromium, so
  // the address of the last pass dealt in this tab tells too.
  const DEALT_KEY = 'handodds-dealt';
  function freshlyOpened() {
    const entry = performance.getEntriesByType('navigation')[0];
    if (entry !== undefined && entry.type !== 'navigate') return false;
    try {
      return sessionStorage.getItem(DEALT_KEY) !== location.hash;
    } catch (e) {
      return true;
    }
  }

  function waitForClick(run) {
    state.waitingRun = run;
    $('link-wait').hidden = run === null;
    if (run === null) show('link-wait-text', null);
    else show('link-wait-text', () => fill(t('linkWait'), {trials: run.trials}));
  }
  $('link-run').addEventListener('click', asking(async () => {
    if (state.waitingRun === null) return;
    await startRun(state.waitingRun, true);
  }));

  window.addEventListener('hashchange', asking(async () => {
    if (state.report !== null && location.hash === handoddsAddress(state.report.run)) {
      return;
    }
    await followAddress(false);
  }));

  // ---- The installed app -----------------------------------------------------
  // Served over http(s) the page is an installable app that works offline;
  // opened from disk it needs neither the manifest nor the service worker.
  if (location.protocol === 'https:' || location.protocol === 'http:') {
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
    if ('serviceWorker' in navigator) {
      // Its own script is always fetched afresh, whatever the host's caching.
    navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(() => {
        // Without it the page still works while online.
      });
    }
  }

  applyLanguage();
  startEngine();
  followAddress(true).catch((e) => {
    if (!(e instanceof EngineFailure)) throw e;
  }).finally(() => {
    document.body.dataset.ready = 'true';
  });
})();
