// The deck view ("Your deck"): a form for a player's own deck description
// (deck and hand size, groups, draw cards, want lines) whose exact odds are
// counted as the player types by the engine in a worker of the view's own,
// never on the page's thread. The form writes the very text handodds-exact
// --deck reads; that text travels in the address (#desc=, base64url of its
// UTF-8) and can be copied out and pasted in.
//
// Everything taken from a description or an address is shown as text
// (textContent, value), never as markup.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // The view's language follows the page's switch (app/start.js sets <html lang>).
  const language = () => (document.documentElement.lang === 'en' ? 'en' : 'ja');
  const t = (key) => HANDODDS_DECK_TEXTS[language()][key];
  const fill = (text, values) =>
    text.replace(/\{([a-z]+)\}/g, (m, k) => (k in values ? String(values[k]) : m));

  // An element with attributes and children; text children become text
  // nodes, so that nothing here is ever read as markup.
  function el(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes)) {
      if (value === null || value === undefined || value === false) continue;
      if (key === 'text') node.textContent = value;
      else node.setAttribute(key, value === true ? '' : String(value));
    }
    for (const child of children) {
      if (child !== null) node.append(child);
    }
    return node;
  }

  // ---- The form's state -------------------------------------------------------
  // Values are kept as typed: the solver alone decides what is valid, so the
  // page refuses exactly what handodds-exact --deck refuses.
  let serial = 0;
  const newKey = () => 'k' + (serial++);
  const state = {
    deck: '40',
    hand: '5',
    groups: [{key: newKey(), name: 'starter', copies: '9'},
             {key: newKey(), name: 'extender', copies: '6'}],
    draws: [{key: newKey(), name: 'refill', copies: '2', draws: '2',
             always: false, each: false}],
    wants: [{key: newKey(), conditions: [
      {key: newKey(), group: 'starter', atLeast: '1', atMost: ''},
      {key: newKey(), group: 'extender', atLeast: '1', atMost: ''}]},
            {key: newKey(), conditions: [
              {key: newKey(), group: 'starter', atLeast: '2', atMost: ''}]}],
    // A text pasted or opened from a link is kept word for word (comments
    // and all) until the form is edited.
    verbatim: null,
    varyGroup: 0,
  };

  // The description's text, and for each of its lines the id of the field
  // that wrote it, so that a refusal is shown beside its field.
  function describe() {
    const lines = [];
    const fields = [];
    const add = (line, field) => { lines.push(line); fields.push(field); };
    add('deck ' + state.deck.trim(), 'dv-deck');
    add('hand ' + state.hand.trim(), 'dv-hand');
    for (const g of state.groups) {
      add('group ' + g.name.trim() + ' ' + g.copies.trim(), 'dv-g-' + g.key);
    }
    for (const d of state.draws) {
      add('draw ' + d.name.trim() + ' ' + d.copies.trim() + ' ' +
          d.draws.trim() + (d.always ? ' always' : '') + (d.each ? ' each' : ''),
          'dv-d-' + d.key);
    }
    for (const w of state.wants) {
      const words = [];
      for (const c of w.conditions) {
        const name = c.group.trim();
        const a = c.atLeast.trim();
        const b = c.atMost.trim();
        if (a !== '' && a === b) words.push(name + '=' + a);
        else {
          if (a !== '') words.push(name + '>=' + a);
          if (b !== '') words.push(name + '<=' + b);
        }
      }
      if (words.length > 0) add('want ' + words.join(' '), 'dv-w-' + w.key);
    }
    return {text: lines.join('\n') + '\n', fields};
  }

  const currentText = () => (state.verbatim !== null ? state.verbatim
                                                     : describe().text);

  // The want lines read back in a sentence.
  function sentence(wants) {
    return wants.map((w) => w.conditions.map((c) => {
      const values = {g: c.group, a: c.atLeast, b: c.atMost};
      if (c.atLeast !== '' && c.atMost !== '') {
        return fill(t(c.atLeast === c.atMost ? 'condExactly' : 'condBetween'), values);
      }
      if (c.atMost !== '') return fill(t('condAtMost'), values);
      return fill(t('condAtLeast'), values);
    }).join(t('and'))).filter((s) => s !== '').join(t('or'));
  }

  // A description's text read into the form. Requires a text the solver
  // accepted, so every line is well formed.
  function readIntoForm(text) {
    const next = {deck: '', hand: '6', groups: [], draws: [], wants: []};
    for (const raw of text.replace(/^\uFEFF/, '').split('\n')) {
      const words = raw.replace(/#.*/, '').split(/[ \t\u3000\r]+/).filter((w) => w !== '');
      if (words.length === 0) continue;
      const [head, ...rest] = words;
      if (head === 'deck') next.deck = rest[0];
      else if (head === 'hand') next.hand = rest[0];
      else if (head === 'group') next.groups.push({key: newKey(), name: rest[0], copies: rest[1]});
      else if (head === 'draw') {
        next.draws.push({key: newKey(), name: rest[0], copies: rest[1],
                         draws: rest[2] ?? '1', always: rest.includes('always'),
                         each: rest.includes('each')});
      } else if (head === 'want') {
        next.wants.push({key: newKey(), conditions: rest.map((word) => {
          const m = /^(.*?)(>=|<=|=)([0-9]+)$/.exec(word) || [word, word, '>=', ''];
          return {key: newKey(), group: m[1],
                  atLeast: m[2] === '<=' ? '' : m[3],
                  atMost: m[2] === '>=' ? '' : m[3]};
        })});
      }
    }
    Object.assign(state, next);
  }

  // ---- The address ------------------------------------------------------------
  // #desc= then the text's UTF-8 in base64url without padding. The length is
  // checked before anything is decoded; the text decoded is then read by the
  // solver like any typed text.
  const ADDRESS_KEY = '#desc=';
  const MAX_ADDRESS = 6000;  // characters after the key: about 4.5 kB of text
  function encodeText(text) {
    let binary = '';
    for (const byte of new TextEncoder().encode(text)) binary += String.fromCharCode(byte);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // The text of an address, or {error} when it cannot be read.
  function decodeAddress(hash) {
    const body = String(hash).slice(ADDRESS_KEY.length);
    if (body.length > MAX_ADDRESS) return {error: 'linkTooLong'};
    if (!/^[A-Za-z0-9_-]*$/.test(body) || body.length % 4 === 1) {
      return {error: 'linkBroken'};
    }
    try {
      const binary = atob(body.replace(/-/g, '+').replace(/_/g, '/'));
      const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
      return {text: new TextDecoder('utf-8', {fatal: true}).decode(bytes)};
    } catch (e) {
      return {error: 'linkBroken'};
    }
  }
  const shareAddress = (text) => ADDRESS_KEY + encodeText(text);

  // ---- The engine -------------------------------------------------------------
  // A worker of the view's own, from the engine's text in the page. One
  // request at a time; a newer text waits for the answer in hand and
  // replaces any text waiting before it. Cancelling ends the worker and
  // starts a fresh one.
  const engine = {worker: null, ready: null, next: 0, waiting: new Map()};
  function startEngine() {
    const worker = new Worker(URL.createObjectURL(new Blob(
        [$('engine-source').textContent], {type: 'text/javascript'})));
    engine.worker = worker;
    engine.ready = new Promise((resolve) => {
      worker.addEventListener('message', (event) => {
        const data = event.data;
        if (data.ready) { resolve(true); return; }
        if ('failed' in data) { resolve(false); return; }
        const w = engine.waiting.get(data.id);
        if (w === undefined) return;
        engine.waiting.delete(data.id);
        if ('error' in data) w.reject(new Error(data.error));
        else w.resolve(data.result);
      });
      worker.addEventListener('error', () => resolve(false));
    });
  }
  async function ask(op, ...args) {
    if (engine.worker === null) startEngine();
    if (!(await engine.ready)) throw new Error('engine');
    return new Promise((resolve, reject) => {
      const id = engine.next++;
      engine.waiting.set(id, {resolve, reject});
      engine.worker.postMessage({id, op, args});
    });
  }
  function stopEngine() {
    if (engine.worker !== null) engine.worker.terminate();
    engine.worker = null;
    for (const w of engine.waiting.values()) w.reject(new Error('cancelled'));
    engine.waiting.clear();
  }

  // ---- The view's DOM ---------------------------------------------------------
  const tabs = el('div', {id: 'view-tabs', role: 'tablist'},
    el('button', {type: 'button', id: 'tab-simulation', role: 'tab',
                  'aria-selected': 'true', 'aria-controls': 'questions',
                  class: 'secondary', 'data-dt': 'tabSimulation'}),
    el('button', {type: 'button', id: 'tab-deck', role: 'tab',
                  'aria-selected': 'false', 'aria-controls': 'deck-view',
                  class: 'secondary', 'data-dt': 'tabDeck'}));
  const view = el('section', {id: 'deck-view', hidden: true, role: 'tabpanel',
                              'aria-labelledby': 'tab-deck'});
  const main = document.querySelector('main');
  main.prepend(tabs);
  main.append(view);

  // The parts that the inputs never rebuild: answers, text, share.
  const formArea = el('div', {id: 'dv-form'});
  const answerArea = el('section', {id: 'dv-answer', 'aria-labelledby': 'dv-answer-heading'},
    el('h2', {id: 'dv-answer-heading', 'data-dt': 'answerHeading'}),
    el('p', {id: 'dv-readback'}),
    el('div', {id: 'dv-progress', hidden: true},
      el('span', {'data-dt': 'working'}), ' ',
      el('button', {type: 'button', id: 'dv-cancel', class: 'secondary',
                    'data-dt': 'cancel'})),
    el('p', {id: 'dv-refusal', class: 'notice', role: 'alert'}),
    el('table', {id: 'dv-odds'}, el('tbody')),
    el('h3', {'data-dt': 'heldHeading'}),
    el('div', {id: 'dv-held', class: 'table-wrap'}),
    el('h3', {'data-dt': 'varyHeading'}),
    el('label', {for: 'dv-vary-group', 'data-dt': 'varyGroup'}),
    el('select', {id: 'dv-vary-group'}),
    el('p', {id: 'dv-vary-caption'}),
    el('div', {id: 'dv-vary', class: 'table-wrap'}),
    el('form', {id: 'dv-fewest-form', novalidate: true},
      el('label', {for: 'dv-fewest', 'data-dt': 'fewestPrompt'}),
      el('div', {class: 'share-row'},
        el('input', {id: 'dv-fewest', inputmode: 'decimal', autocomplete: 'off',
                     'aria-describedby': 'dv-fewest-answer'}),
        el('button', {type: 'submit', class: 'secondary', 'data-dt': 'fewestRun'})),
      el('p', {id: 'dv-fewest-answer', role: 'status'})));
  const textArea = el('section', {id: 'dv-text-area', 'aria-labelledby': 'dv-text-heading'},
    el('h2', {id: 'dv-text-heading', 'data-dt': 'textHeading'}),
    el('p', {id: 'dv-text-note', 'data-dt': 'textNote'}),
    el('textarea', {id: 'dv-text', rows: 8, spellcheck: 'false',
                    'aria-labelledby': 'dv-text-heading',
                    'aria-describedby': 'dv-text-note dv-text-notice'}),
    el('p', {id: 'dv-text-notice', class: 'notice', role: 'alert'}),
    el('div', {class: 'buttons'},
      el('button', {type: 'button', id: 'dv-load', class: 'secondary',
                    'data-dt': 'textLoad'})),
    el('div', {class: 'share'},
      el('label', {for: 'dv-share', 'data-dt': 'shareLabel'}),
      el('div', {class: 'share-row'},
        el('input', {id: 'dv-share', readonly: true}),
        el('button', {type: 'button', id: 'dv-copy', class: 'secondary',
                      'data-dt': 'copy'})),
      el('p', {id: 'dv-copy-status', role: 'status'})));
  // The question's odds stay in sight at the top while the form scrolls.
  view.append(el('p', {'data-dt': 'deckIntro'}),
              el('p', {id: 'dv-status', role: 'status', 'aria-live': 'polite'}),
              el('p', {id: 'dv-link-notice', class: 'notice', role: 'alert'}),
              formArea, answerArea, textArea);

  // A labelled input whose value is kept in `object[key]`.
  function field(id, label, object, key, extra = {}) {
    const input = el('input', {id, autocomplete: 'off', 'aria-describedby': id + '-notice',
                               ...extra});
    input.value = object[key];
    input.addEventListener('input', () => { object[key] = input.value; edited(); });
    return el('div', {class: 'dv-field'}, el('label', {for: id, text: label}), input);
  }
  const notice = (id) => el('p', {id: id + '-notice', class: 'notice', role: 'alert'});
  const smallButton = (text, onClick, attributes = {}) => {
    const b = el('button', {type: 'button', class: 'secondary dv-small', text, ...attributes});
    b.addEventListener('click', onClick);
    return b;
  };

  // Rebuilds the form from the state, keeping the focus on the field that
  // had it (by id) so that adding or removing a row does not lose the place.
  function buildForm(focusId) {
    const focused = focusId || (document.activeElement && document.activeElement.id);
    const numeric = {inputmode: 'numeric'};
    formArea.replaceChildren();
    const sizes = el('div', {class: 'dv-row dv-sizes'},
      el('div', {}, field('dv-deck', t('deckSize'), state, 'deck', numeric), notice('dv-deck')),
      el('div', {}, field('dv-hand', t('handSize'), state, 'hand', numeric),
        el('div', {class: 'dv-quick'},
          smallButton(t('first'), () => { state.hand = '5'; edited(); buildForm('dv-hand'); }),
          smallButton(t('second'), () => { state.hand = '6'; edited(); buildForm('dv-hand'); })),
        notice('dv-hand')));
    formArea.append(sizes);

    formArea.append(el('h2', {text: t('groupsHeading')}));
    state.groups.forEach((g, i) => {
      const id = 'dv-g-' + g.key;
      formArea.append(el('fieldset', {class: 'dv-item', id},
        el('legend', {class: 'visually-hidden', text: t('groupsHeading') + ' ' + (i + 1)}),
        el('div', {class: 'dv-row'},
          field(id + '-name', t('groupName'), g, 'name'),
          field(id + '-copies', t('groupCopies'), g, 'copies', numeric),
          smallButton(t('remove'), () => {
            state.groups.splice(i, 1); edited(); buildForm('dv-add-group');
          }, {'aria-label': t('remove') + ' ' + g.name, 'data-role': 'remove'})),
        notice(id)));
    });
    formArea.append(smallButton(t('addGroup'), () => {
      const key = newKey();
      state.groups.push({key, name: '', copies: '3'});
      edited();
      buildForm('dv-g-' + key + '-name');
    }, {id: 'dv-add-group'}));

    formArea.append(el('h2', {text: t('drawsHeading')}));
    state.draws.forEach((d, i) => {
      const id = 'dv-d-' + d.key;
      const check = (key, label) => {
        const box = el('input', {type: 'checkbox', id: id + '-' + key});
        box.checked = d[key];
        box.addEventListener('change', () => { d[key] = box.checked; edited(); });
        return el('div', {class: 'dv-check'}, box, el('label', {for: id + '-' + key, text: label}));
      };
      formArea.append(el('fieldset', {class: 'dv-item', id},
        el('legend', {class: 'visually-hidden', text: t('drawsHeading') + ' ' + (i + 1)}),
        el('div', {class: 'dv-row'},
          field(id + '-name', t('drawName'), d, 'name'),
          field(id + '-copies', t('drawCopies'), d, 'copies', numeric),
          field(id + '-draws', t('drawDraws'), d, 'draws', numeric),
          smallButton(t('remove'), () => {
            state.draws.splice(i, 1); edited(); buildForm('dv-add-draw');
          }, {'aria-label': t('remove') + ' ' + d.name, 'data-role': 'remove'})),
        check('always', t('drawAlways')), check('each', t('drawEach')),
        notice(id)));
    });
    formArea.append(smallButton(t('addDraw'), () => {
      const key = newKey();
      state.draws.push({key, name: '', copies: '1', draws: '2', always: false, each: false});
      edited();
      buildForm('dv-d-' + key + '-name');
    }, {id: 'dv-add-draw'}));

    formArea.append(el('h2', {text: t('wantsHeading')}),
                    el('p', {text: t('wantsNote')}));
    const groupNames = state.groups.map((g) => g.name.trim());
    state.wants.forEach((w, i) => {
      const id = 'dv-w-' + w.key;
      const box = el('fieldset', {class: 'dv-item', id},
        el('legend', {text: fill(t('wantLine'), {n: i + 1})}));
      w.conditions.forEach((c, j) => {
        const cid = id + '-' + c.key;
        const select = el('select', {id: cid + '-group'});
        const names = groupNames.includes(c.group.trim()) || c.group === ''
          ? groupNames : [...groupNames, c.group];
        for (const name of names) {
          const option = el('option', {value: name, text: name});
          if (name === c.group.trim()) option.selected = true;
          select.append(option);
        }
        if (c.group === '' && names.length > 0) c.group = names[0];
        select.addEventListener('change', () => { c.group = select.value; edited(); });
        box.append(el('div', {class: 'dv-row dv-condition'},
          el('div', {class: 'dv-field'}, el('label', {for: cid + '-group', text: t('conditionGroup')}), select),
          field(cid + '-least', t('atLeast'), c, 'atLeast', numeric),
          field(cid + '-most', t('atMost'), c, 'atMost', numeric),
          smallButton(t('remove'), () => {
            w.conditions.splice(j, 1);
            if (w.conditions.length === 0) state.wants.splice(i, 1);
            edited();
            buildForm('dv-add-want');
          })));
      });
      box.append(el('div', {class: 'dv-quick'},
        smallButton(t('addCondition'), () => {
          const key = newKey();
          w.conditions.push({key, group: groupNames[0] || '', atLeast: '1', atMost: ''});
          edited();
          buildForm(id + '-' + key + '-least');
        }, {id: id + '-add', 'data-role': 'add-condition'}),
        smallButton(t('removeWant'), () => {
          state.wants.splice(i, 1); edited(); buildForm('dv-add-want');
        }, {'data-role': 'remove'})), notice(id));
      formArea.append(box);
    });
    formArea.append(smallButton(t('addWant'), () => {
      const key = newKey();
      state.wants.push({key, conditions: [{key: newKey(), group: groupNames[0] || '',
                                           atLeast: '1', atMost: ''}]});
      edited();
      buildForm('dv-w-' + key + '-add');
    }, {id: 'dv-add-want'}));

    if (focused) {
      const again = document.getElementById(focused);
      if (again !== null && view.contains(again)) again.focus();
    }
  }

  // ---- Answers ----------------------------------------------------------------
  const answer = {busy: false, pending: null, last: null, shownFor: null, timer: 0};
  const PROGRESS_AFTER_MS = 300;

  // The form (or the verbatim text) changed: ask again.
  function edited() {
    state.verbatim = null;
    request();
  }
  function request() {
    const {text, fields} = state.verbatim !== null
      ? {text: state.verbatim, fields: null} : describe();
    $('dv-text').value = text;
    answer.pending = {text, fields};
    pump();
  }
  async function pump() {
    if (answer.busy || answer.pending === null) return;
    const job = answer.pending;
    answer.pending = null;
    answer.busy = true;
    view.dataset.state = 'working';
    clearTimeout(answer.timer);
    answer.timer = setTimeout(() => { $('dv-progress').hidden = false; }, PROGRESS_AFTER_MS);
    let result = null;
    try {
      result = await ask('deckSolve', job.text);
    } catch (e) {
      if (e.message === 'engine') showEngineFailure();
    }
    clearTimeout(answer.timer);
    $('dv-progress').hidden = true;
    answer.busy = false;
    if (result !== null && answer.pending === null) show(job, result);
    pump();
  }
  $('dv-cancel').addEventListener('click', () => {
    answer.pending = null;
    stopEngine();
    $('dv-status').textContent = t('cancelled');
  });
  function showEngineFailure() {
    $('dv-refusal').textContent = t('engineUnable');
  }

  function clearNotices() {
    for (const n of view.querySelectorAll('.notice')) {
      if (n.id !== 'dv-link-notice') n.textContent = '';
    }
    for (const i of view.querySelectorAll('[aria-invalid]')) i.removeAttribute('aria-invalid');
  }

  function show(job, result) {
    answer.last = {job, result};
    // For tests and tools: which text the figures shown answer.
    view.dataset.text = job.text;
    view.dataset.state = result.ok ? 'answered' : 'refused';
    clearNotices();
    const body = $('dv-odds').tBodies[0];
    body.replaceChildren();
    if (!result.ok) {
      const message = handoddsDeckProblem(language(), result);
      const fieldId = job.fields && result.line > 0 ? job.fields[result.line - 1] : null;
      if (fieldId && $(fieldId + '-notice')) {
        $(fieldId + '-notice').textContent = message;
        // The input of the row that holds the value refused, else its first.
        const inputs = $(fieldId).tagName === 'INPUT' ? [$(fieldId)]
          : [...$(fieldId).querySelectorAll('input:not([type="checkbox"])')];
        const values = (result.values || []).map(String);
        const input = inputs.find((i) => values.includes(i.value.trim())) || inputs[0];
        if (input) input.setAttribute('aria-invalid', 'true');
      } else if (job.fields === null && result.line > 0) {
        $('dv-text-notice').textContent = fill(t('lineOf'), {n: result.line, m: message});
      }
      $('dv-refusal').textContent = fill(t('refused'), {
        m: result.line > 0 ? fill(t('lineOf'), {n: result.line, m: message}) : message});
      $('dv-status').textContent = '';
      $('dv-held').replaceChildren();
      $('dv-vary').replaceChildren();
      return;
    }
    const row = (label, percent, cls) => el('tr', {class: cls},
      el('th', {scope: 'row', text: label}), el('td', {text: percent + '%'}));
    body.append(row(t('questionLine'), result.question, 'dv-question'));
    for (const w of result.wants) body.append(row('want ' + w.text, w.percent, 'dv-want'));
    $('dv-status').textContent = fill(t('answerSpoken'), {p: result.question});
    $('dv-readback').textContent = job.fields
      ? fill(t('readBack'), {s: sentence(state.wants)}) : '';
    const held = $('dv-held');
    held.replaceChildren();
    for (const g of result.held) {
      const table = el('table', {class: 'dv-held-table'},
        el('caption', {text: g.name}),
        el('thead', {}, el('tr', {},
          el('th', {scope: 'col', text: t('copiesColumn')}),
          el('th', {scope: 'col', text: t('percentColumn')}))));
      const tbody = el('tbody');
      g.percents.forEach((p, n) => tbody.append(el('tr', {},
        el('th', {scope: 'row', text: String(n)}), el('td', {text: p + '%'}))));
      table.append(tbody);
      held.append(table);
    }
    const select = $('dv-vary-group');
    const chosen = Math.min(state.varyGroup, Math.max(0, result.held.length - 1));
    select.replaceChildren(...result.held.map((g, i) =>
      el('option', {value: i, text: g.name, selected: i === chosen})));
    state.varyGroup = chosen;
    updateShare(job.text);
    vary(job.text, result);
  }

  async function vary(text, result) {
    const target = $('dv-vary');
    view.dataset.vary = 'working';
    if (result.held.length === 0) { target.replaceChildren(); return; }
    const group = state.varyGroup;
    const name = result.held[group].name;
    $('dv-vary-caption').textContent = fill(t('varyCaption'), {name});
    let rows;
    try {
      rows = await ask('deckVary', text, group);
    } catch (e) {
      return;
    }
    if (answer.last === null || answer.last.job.text !== text) return;
    target.replaceChildren();
    view.dataset.vary = 'done';
    if (!rows.ok) {
      target.append(el('p', {class: 'notice', text: handoddsDeckProblem(language(), rows)}));
      return;
    }
    const table = el('table', {id: 'dv-vary-table'},
      el('thead', {}, el('tr', {},
        el('th', {scope: 'col', text: name}),
        el('th', {scope: 'col', text: t('percentColumn')}),
        el('th', {scope: 'col', class: 'visually-hidden', text: ''}))));
    const tbody = el('tbody');
    for (const r of rows.rows) {
      const bar = el('span', {class: 'dv-bar'});
      bar.style.width = Math.max(0, Math.min(100, Number(r.percent))) + '%';
      tbody.append(el('tr', {'data-copies': r.copies},
        el('th', {scope: 'row', text: String(r.copies)}),
        el('td', {text: r.percent}),
        el('td', {class: 'dv-bar-cell', 'aria-hidden': 'true'}, bar)));
    }
    table.append(tbody);
    target.append(table);
  }
  $('dv-vary-group').addEventListener('change', () => {
    state.varyGroup = Number($('dv-vary-group').value) || 0;
    if (answer.last && answer.last.result.ok) vary(answer.last.job.text, answer.last.result);
  });

  $('dv-fewest-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const out = $('dv-fewest-answer');
    const typed = $('dv-fewest').value.trim();
    const m = /^([0-9]{1,3})(?:\.([0-9]{0,12}))?$/.exec(typed);
    if (m === null || Number(m[1]) > 100 || (Number(m[1]) === 100 && /[1-9]/.test(m[2] || ''))) {
      out.textContent = t('fewestBad');
      return;
    }
    if (answer.last === null || !answer.last.result.ok || answer.last.result.held.length === 0) return;
    const group = state.varyGroup;
    const name = answer.last.result.held[group].name;
    let found;
    try {
      found = await ask('deckFewest', answer.last.job.text, group, Number(m[1]), m[2] || '');
    } catch (e) {
      return;
    }
    if (!found.ok) out.textContent = handoddsDeckProblem(language(), found);
    else if (found.fewest < 0) out.textContent = fill(t('fewestNone'), {name, p: typed});
    else out.textContent = fill(t('fewestAnswer'), {name, n: found.fewest, p: typed});
  });

  // ---- Text, link, copy -------------------------------------------------------
  function updateShare(text) {
    const address = shareAddress(text);
    // A link the page would refuse to read is not offered: the text can
    // still be copied out.
    if (address.length - ADDRESS_KEY.length > MAX_ADDRESS) {
      $('dv-share').value = '';
      $('dv-copy-status').textContent = t('shareTooLong');
      return;
    }
    if ($('dv-copy-status').textContent === t('shareTooLong')) $('dv-copy-status').textContent = '';
    // From disk the link is the #... part alone: a file's path is no use to
    // anyone else and often holds the user's name.
    $('dv-share').value = location.protocol === 'file:' ? address
                                                         : location.href.split('#')[0] + address;
    if (showing === 'deck' && location.hash !== address) {
      history.replaceState(null, '', address);
    }
  }
  $('dv-copy').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText($('dv-share').value);
      $('dv-copy-status').textContent = t('copied');
    } catch (e) {
      $('dv-share').select();
      $('dv-copy-status').textContent = t('copyFailed');
    }
  });

  // A pasted or linked text: asked of the solver as it is; accepted, it
  // fills the form and is kept word for word until the form is edited.
  async function loadText(text) {
    let result;
    try {
      result = await ask('deckSolve', text);
    } catch (e) {
      return;
    }
    if (result.ok) {
      readIntoForm(text);
      buildForm();
    }
    state.verbatim = text;
    request();
  }
  $('dv-load').addEventListener('click', () => loadText($('dv-text').value));

  // ---- Switching views ----------------------------------------------------------
  let showing = 'simulation';
  function showView(which, answerNow = true) {
    showing = which;
    document.body.classList.toggle('deck-mode', which === 'deck');
    view.hidden = which !== 'deck';
    // A tab list: only the chosen tab is in the Tab order; the arrows move
    // between the tabs.
    for (const [id, chosen] of [['tab-simulation', which !== 'deck'], ['tab-deck', which === 'deck']]) {
      $(id).setAttribute('aria-selected', String(chosen));
      $(id).tabIndex = chosen ? 0 : -1;
    }
    if (which === 'deck' && answerNow && answer.last === null && answer.pending === null) {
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

  let linkProblem = null;  // the key of the address's notice, if any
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
    $('dv-text').value = decoded.text;
    loadText(decoded.text);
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
  new MutationObserver(applyTexts).observe(document.documentElement,
                                           {attributes: true, attributeFilter: ['lang']});
  applyTexts();
  followAddress();
})();
