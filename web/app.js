// The page: the three questions as a form, the run in the worker in pieces
// with a progress bar and Cancel, the report with the exact odds beside it,
// the deck's chart and table, "at least P%", the address that reproduces a
// run, and the language switch.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const LANGUAGE_KEY = 'handodds-language';
  const SVG = 'http://www.w3.org/2000/svg';

  // ---- The worker -----------------------------------------------------------
  // Started from a Blob of the engine's own text, so that a page opened from
  // disk needs no file beside it.
  const worker = new Worker(URL.createObjectURL(new Blob(
      [$('engine-source').textContent], {type: 'text/javascript'})));
  let nextRequest = 0;
  const waiting = new Map();
  worker.onmessage = (event) => {
    const {id, result, error} = event.data;
    const w = waiting.get(id);
    waiting.delete(id);
    if (error !== undefined) w.reject(new Error(error));
    else w.resolve(result);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    for (const w of waiting.values()) w.reject(new Error(event.message));
    waiting.clear();
  };
  function ask(op, ...args) {
    return new Promise((resolve, reject) => {
      const id = nextRequest++;
      waiting.set(id, {resolve, reject});
      worker.postMessage({id, op, args});
    });
  }

  // ---- Language --------------------------------------------------------------
  let language = 'ja';
  try {
    if (localStorage.getItem(LANGUAGE_KEY) === 'en') language = 'en';
  } catch (e) {
    // Storage may be refused (private windows, pages from disk in some
    // browsers): the page is then Japanese at every start.
  }
  const t = (key) => HANDODDS_TEXTS[language][key];
  const fill = (template, values) =>
      template.replace(/\{(\w+)\}/g, (_, k) => String(values[k]));

  // Notices and answers are kept as keys with values, so that a language
  // switch rewrites them too.
  const shown = new Map();  // element id -> () => text
  function show(id, make) {
    if (make === null) shown.delete(id);
    else shown.set(id, make);
    $(id).textContent = make === null ? '' : make();
  }

  function applyLanguage() {
    document.documentElement.lang = language;
    for (const el of document.querySelectorAll('[data-t]')) {
      el.textContent = t(el.dataset.t);
    }
    const switcher = $('language');
    switcher.textContent = t('languageSwitch');
    switcher.lang = language === 'ja' ? 'en' : 'ja';
    $('run').textContent = t(passes > 0 ? 'onceMore' : 'run');
    for (const [id, make] of shown) $(id).textContent = make();
    if (lastReport !== null) drawReport();
    if (lastTable !== null) drawTable();
  }
  $('language').addEventListener('click', () => {
    language = language === 'ja' ? 'en' : 'ja';
    try {
      localStorage.setItem(LANGUAGE_KEY, language);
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
  let passes = 0;
  let running = null;  // {cancelled} of the run under way
  let lastReport = null;
  let lastTable = null;

  function zoneNow() {
    try {
      return Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
    } catch (e) {
      return 'UTC';
    }
  }

  // Deals the batch in pieces, each from the generator state the last one
  // ended in, which tallies exactly as the whole batch at once; between
  // pieces the page shows the progress and may cancel. Gives the summed
  // tallies, or null when cancelled.
  async function deal(run, token) {
    let state = await ask('seededState', run.seed);
    const sums = [0, 0, 0, 0, 0, 0, 0];
    let done = 0;
    let piece = 1 << 20;
    while (done < run.trials) {
      if (token.cancelled) return null;
      const n = Math.min(piece, run.trials - done);
      const start = performance.now();
      const r = await ask('run', run.deck, run.targets, n, state);
      if (token.cancelled) return null;
      for (let i = 0; i < 7; ++i) sums[i] += r.tallies[i];
      state = r.state;
      done += n;
      $('progress').value = done / run.trials;
      // Pieces of about a fifth of a second keep Cancel quick and cost
      // nothing measurable.
      const took = Math.max(1, performance.now() - start);
      piece = Math.max(1 << 16, Math.min(1 << 28, Math.round(n * 200 / took)));
    }
    return sums;
  }

  async function startRun(run, fromLink) {
    if (running !== null) running.cancelled = true;
    const token = {cancelled: false};
    running = token;
    $('result').hidden = true;
    show('status', null);
    $('progress').value = 0;
    $('progress-area').hidden = false;
    $('run').disabled = true;
    let sums;
    let report;
    let exact;
    try {
      sums = await deal(run, token);
      if (sums !== null) {
        report = await ask('report', run.trials, sums);
        exact = await ask('exact', run.deck, run.targets);
      }
    } finally {
      if (running === token) {
        running = null;
        $('progress-area').hidden = true;
        $('run').disabled = false;
      }
    }
    if (sums === null || token.cancelled) return;
    passes += 1;
    $('run').textContent = t('onceMore');
    lastReport = {run, report, exact, fromLink};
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
    $('share').value = location.href.replace(/#.*$/, '') + address;
    show('copy-status', null);
    await showOdds(run.deck, run.targets);
    document.body.dataset.passes = String(passes);
  }

  function drawReport() {
    const {run, report, exact, fromLink} = lastReport;
    const body = $('report').tBodies[0];
    body.textContent = '';
    report.forEach((line, i) => {
      const row = body.insertRow();
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = t('labels')[i];
      if (language !== 'ja') head.title = line.label;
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
  async function showOdds(deck, targets) {
    const rows = await ask('table', deck);
    lastTable = {deck, targets, rows, picked: null};
    const within = rows.findIndex((r) => r.targets === targets);
    lastTable.picked = within >= 0 ? within : rows.length - 1;
    drawTable();
    $('odds').hidden = false;
  }

  function drawTable() {
    const {rows} = lastTable;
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
    const {rows, targets} = lastTable;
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
               (i === lastTable.picked ? ' picked' : ''),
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
    const r = lastTable.rows[lastTable.picked];
    show('chart-readout', () => fill(t('chartPoint'), {k: r.targets, p: r.numbers[0]}));
  }

  function pick(i) {
    const {rows} = lastTable;
    lastTable.picked = Math.max(0, Math.min(rows.length - 1, i));
    for (const bar of $('chart').querySelectorAll('rect.bar')) {
      bar.classList.toggle('picked',
          Number(bar.dataset.targets) === rows[lastTable.picked].targets);
    }
    readout();
  }

  let resizePending = false;
  window.addEventListener('resize', () => {
    if (lastTable === null || resizePending) return;
    resizePending = true;
    requestAnimationFrame(() => {
      resizePending = false;
      drawChart();
    });
  });

  $('chart').addEventListener('keydown', (event) => {
    if (lastTable === null) return;
    const moves = {ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1};
    if (event.key in moves) {
      pick(lastTable.picked + moves[event.key]);
    } else if (event.key === 'Home') {
      pick(0);
    } else if (event.key === 'End') {
      pick(lastTable.rows.length - 1);
    } else {
      return;
    }
    event.preventDefault();
  });

  $('at-least').addEventListener('submit', async (event) => {
    event.preventDefault();
    if (lastTable === null) return;
    const deck = lastTable.deck;
    const p = handoddsReadPercent($('percent').value);
    if (p === null) {
      $('percent').setAttribute('aria-invalid', 'true');
      show('percent-answer', () => t('atLeastRange'));
      return;
    }
    $('percent').setAttribute('aria-invalid', 'false');
    const text = p.whole + (p.decimals ? '.' + p.decimals : '');
    const k = await ask('fewest', deck, p.whole, p.decimals);
    if (k < 0) {
      show('percent-answer', () => fill(t('atLeastNone'), {deck, p: text}));
      return;
    }
    const exact = await ask('exact', deck, k);
    show('percent-answer', () => fill(t('atLeastAnswer'),
        {deck, k, p: text, q: exact[0].number}));
    $('percent-answer').dataset.targets = String(k);
  });

  // ---- The form, Cancel, the address ------------------------------------------
  $('questions').addEventListener('submit', async (event) => {
    event.preventDefault();
    show('link-notice', null);
    const values = await checkAnswers();
    if (values === null) return;
    // A fresh pass seeds from the clock, read after the answers, as the
    // console reads it after the third answer.
    startRun({...values, seed: handoddsClockSeed(new Date()), zone: zoneNow()},
             false);
  });

  $('cancel').addEventListener('click', () => {
    if (running === null) return;
    running.cancelled = true;
    running = null;
    $('progress-area').hidden = true;
    $('run').disabled = false;
    show('status', () => t('cancelled'));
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

  // An address that holds a run: its answers go into the form and are checked
  // as typed ones; with a valid seed and zone as well, the run is dealt from
  // that seed. The address does nothing else.
  async function followAddress() {
    const fields = handoddsReadAddress(location.hash);
    if (fields === null) return;
    for (const name of ['deck', 'targets', 'trials']) {
      if (name in fields) $(name).value = fields[name].slice(0, 20);
    }
    if (!('seed' in fields)) return;
    const values = await checkAnswers();
    const seed = handoddsReadSeed(fields.seed);
    const zoneOk = 'zone' in fields && handoddsZoneValid(fields.zone);
    if (seed === null) show('link-notice', () => t('badSeed'));
    else if (!zoneOk) show('link-notice', () => t('badZone'));
    else show('link-notice', null);
    if (values === null || seed === null || !zoneOk) return;
    await startRun({...values, seed, zone: fields.zone}, true);
  }
  window.addEventListener('hashchange', () => {
    if (lastReport !== null && location.hash === handoddsAddress(lastReport.run)) {
      return;
    }
    followAddress();
  });

  // ---- The installed app -----------------------------------------------------
  // Served over http(s) the page is an installable app that works offline;
  // opened from disk it needs neither the manifest nor the service worker.
  if (location.protocol === 'https:' || location.protocol === 'http:') {
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch(() => {
        // Without it the page still works while online.
      });
    }
  }

  applyLanguage();
  followAddress().finally(() => {
    document.body.dataset.ready = 'true';
  });
})();
