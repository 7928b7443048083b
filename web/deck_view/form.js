// The deck view's form, built from the state and rebuilt when a row is
// added or removed; every input writes the state and asks again.
import {handoddsConditionSentence} from '../deck_texts.js';
import {edited} from './answers.js';
import {formArea, view} from './layout.js';
import {listCards} from './list_cards.js';
import {conditionWords, el, fill, language, newKey, state, t} from './state.js';

// A labelled input whose value is kept in `object[key]`; `after` runs
// after each input.
function field(id, label, object, key, extra = {}, after = null) {
  const input = el('input', {
    id,
    autocomplete: 'off',
    'aria-describedby': id + '-notice',
    ...extra,
  });
  input.value = object[key];
  input.addEventListener('input', () => {
    object[key] = input.value;
    edited();
    if (after !== null) after();
  });
  return el('div', {class: 'dv-field'}, el('label', {for: id, text: label}), input);
}
const notice = (id) => el('p', {id: id + '-notice', class: 'notice', role: 'alert'});
const smallButton = (text, onClick, attributes = {}) => {
  const b = el('button', {type: 'button', class: 'secondary dv-small', text, ...attributes});
  b.addEventListener('click', onClick);
  return b;
};

// A search card's target: one of the groups (a name no group has, as read
// from a text, kept as a choice of its own).
function targetField(id, d) {
  const select = el('select', {id: id + '-target'});
  const groupNames = state.groups.map((g) => g.name.trim());
  const names = groupNames.includes(d.target) ? groupNames : [...groupNames, d.target];
  for (const name of names) {
    const option = el('option', {value: name, text: name});
    if (name === d.target) option.selected = true;
    select.append(option);
  }
  select.addEventListener('change', () => {
    d.target = select.value;
    edited();
  });
  return el(
    'div',
    {class: 'dv-field'},
    el('label', {for: id + '-target', text: t('searchTarget')}),
    select,
  );
}

// Want or keep lines: each a box of conditions on a group each.
function conditionEditor(area, lines, prefix, addId, legendKey, addKey) {
  const numeric = {inputmode: 'numeric'};
  const groupNames = [...state.groups, ...state.roles].map((g) => g.name.trim());
  lines.forEach((w, i) => {
    const id = prefix + w.key;
    // The line as a sentence in the page's language, kept up as it is edited.
    const said = el('p', {class: 'dv-said', id: id + '-said'});
    const say = () => {
      said.textContent = handoddsConditionSentence(language(), conditionWords(w));
    };
    say();
    const box = el(
      'fieldset',
      {class: 'dv-item', id},
      el('legend', {text: fill(t(legendKey), {n: i + 1})}),
      said,
    );
    w.conditions.forEach((c, j) => {
      const cid = id + '-' + c.key;
      const select = el('select', {id: cid + '-group'});
      const names =
        groupNames.includes(c.group.trim()) || c.group === ''
          ? groupNames
          : [...groupNames, c.group];
      for (const name of names) {
        const option = el('option', {value: name, text: name});
        if (name === c.group.trim()) option.selected = true;
        select.append(option);
      }
      if (c.group === '' && names.length > 0) c.group = names[0];
      select.addEventListener('change', () => {
        c.group = select.value;
        edited();
        say();
      });
      box.append(
        el(
          'div',
          {class: 'dv-row dv-condition'},
          el(
            'div',
            {class: 'dv-field'},
            el('label', {for: cid + '-group', text: t('conditionGroup')}),
            select,
          ),
          field(cid + '-least', t('atLeast'), c, 'atLeast', numeric, say),
          field(cid + '-most', t('atMost'), c, 'atMost', numeric, say),
          smallButton(t('remove'), () => {
            w.conditions.splice(j, 1);
            if (w.conditions.length === 0) lines.splice(i, 1);
            edited();
            buildForm(addId);
          }),
        ),
      );
    });
    box.append(
      el(
        'div',
        {class: 'dv-quick'},
        smallButton(
          t('addCondition'),
          () => {
            const key = newKey();
            w.conditions.push({key, group: groupNames[0] || '', atLeast: '1', atMost: ''});
            edited();
            buildForm(id + '-' + key + '-least');
          },
          {id: id + '-add', 'data-role': 'add-condition'},
        ),
        smallButton(
          t('removeWant'),
          () => {
            lines.splice(i, 1);
            edited();
            buildForm(addId);
          },
          {'data-role': 'remove'},
        ),
      ),
      notice(id),
    );
    area.append(box);
  });
  area.append(
    smallButton(
      t(addKey),
      () => {
        const key = newKey();
        lines.push({
          key,
          conditions: [{key: newKey(), group: groupNames[0] || '', atLeast: '1', atMost: ''}],
        });
        edited();
        buildForm(prefix + key + '-add');
      },
      {id: addId},
    ),
  );
}

// The bottom line: the kinds a London mulligan puts on the bottom first.
// The ones chosen come first, numbered in their order; a tap on one takes
// it out, a tap on another puts it last.
function bottomEditor() {
  const named = [...state.groups, ...state.draws].map((k) => k.name.trim()).filter((n) => n);
  // A name the form has no row for, as read from a text, stays a chip.
  const kinds = [...new Set([...named, 'other', ...state.bottom])];
  const rest = kinds.filter((k) => !state.bottom.includes(k));
  const chips = el('div', {
    class: 'dv-chips',
    role: 'group',
    'aria-label': t('bottomLabel'),
  });
  const chip = (name, place) => {
    const shown = name === 'other' ? t('sampleOther') : name;
    const b = el('button', {
      type: 'button',
      class: 'secondary dv-small dv-role-chip',
      id: 'dv-bottom-' + (place === null ? 'add' : 'at') + '-' + kinds.indexOf(name),
      'aria-pressed': place === null ? 'false' : 'true',
      'data-member': name,
      text: place === null ? shown : fill(t('bottomPlace'), {n: place + 1, name: shown}),
    });
    b.addEventListener('click', () => {
      const at = state.bottom.indexOf(name);
      if (at >= 0) state.bottom.splice(at, 1);
      else state.bottom.push(name);
      edited();
      buildForm(b.id.replace(at >= 0 ? '-at-' : '-add-', at >= 0 ? '-add-' : '-at-'));
    });
    return b;
  };
  state.bottom.forEach((name, i) => chips.append(chip(name, i)));
  for (const name of rest) chips.append(chip(name, null));
  return el(
    'fieldset',
    {class: 'dv-item', id: 'dv-bottom'},
    el('legend', {text: t('bottomLabel')}),
    el('p', {class: 'dv-note', text: t('bottomNote')}),
    chips,
    notice('dv-bottom'),
  );
}

// A part of the form folded away under its summary (a long list's groups,
// a role's chips for its every card), opened with a tap. Which ones are
// open is kept across rebuilds; one opens by itself when a refusal is
// shown inside it, so that no refusal is hidden.
const openFolds = new Set();
function fold(id, summary, ...children) {
  const details = el(
    'details',
    {id, class: 'dv-fold'},
    el('summary', {text: summary}),
    ...children,
  );
  details.open = openFolds.has(id);
  details.addEventListener('toggle', () => {
    if (details.open) openFolds.add(id);
    else openFolds.delete(id);
  });
  new MutationObserver(() => {
    if (!details.open && [...details.querySelectorAll('.notice')].some((n) => n.textContent)) {
      details.open = true;
    }
  }).observe(details, {childList: true, subtree: true, characterData: true});
  return details;
}

// Rebuilds the form from the state, keeping the focus on the field that
// had it (by id) so that adding or removing a row does not lose the place.
export function buildForm(focusId) {
  const focused = focusId || (document.activeElement && document.activeElement.id);
  const numeric = {inputmode: 'numeric'};
  formArea.replaceChildren();
  const sizes = el(
    'div',
    {class: 'dv-row dv-sizes'},
    el('div', {}, field('dv-deck', t('deckSize'), state, 'deck', numeric), notice('dv-deck')),
    el(
      'div',
      {},
      field('dv-hand', t('handSize'), state, 'hand', numeric),
      el(
        'div',
        {class: 'dv-quick'},
        smallButton(t('first'), () => {
          state.hand = '5';
          edited();
          buildForm('dv-hand');
        }),
        smallButton(t('second'), () => {
          state.hand = '6';
          edited();
          buildForm('dv-hand');
        }),
        smallButton(t('seven'), () => {
          state.hand = '7';
          edited();
          buildForm('dv-hand');
        }),
      ),
      notice('dv-hand'),
    ),
  );
  formArea.append(sizes);

  // The turn and the prizes: an empty field writes no line.
  const order = (value, label) => {
    const radio = el('input', {
      type: 'radio',
      name: 'dv-order',
      id: 'dv-' + value,
      value,
    });
    radio.checked = state.onTheDraw === (value === 'draw');
    radio.addEventListener('change', () => {
      if (!radio.checked) return;
      state.onTheDraw = value === 'draw';
      edited();
    });
    return el('div', {class: 'dv-check'}, radio, el('label', {for: 'dv-' + value, text: label}));
  };
  formArea.append(
    el('h2', {text: t('turnHeading')}),
    el(
      'div',
      {class: 'dv-row dv-sizes', id: 'dv-turn-row'},
      el(
        'div',
        {},
        field('dv-turn', t('turnLabel'), state, 'turn', {...numeric, placeholder: t('none')}),
        el(
          'div',
          {class: 'dv-order', role: 'radiogroup', 'aria-label': t('turnOrder')},
          order('play', t('onThePlay')),
          order('draw', t('onTheDraw')),
        ),
        notice('dv-turn'),
      ),
      el(
        'div',
        {},
        field('dv-prizes', t('prizesLabel'), state, 'prizes', {
          ...numeric,
          placeholder: t('none'),
        }),
        notice('dv-prizes'),
      ),
    ),
  );

  // The mulligan: a choice of rule; London's smallest hand and "free"
  // beside it; the keep lines appear under the want lines once chosen.
  const rule = el('select', {id: 'dv-mulligan-rule'});
  for (const value of ['none', 'london', 'redraw']) {
    const option = el('option', {value, text: t('mulligan_' + value)});
    if (value === state.mulligan) option.selected = true;
    rule.append(option);
  }
  rule.addEventListener('change', () => {
    state.mulligan = rule.value;
    edited();
    buildForm('dv-mulligan-rule');
  });
  const mulligan = el(
    'div',
    {class: 'dv-row dv-sizes', id: 'dv-mulligan-row'},
    el(
      'div',
      {class: 'dv-field'},
      el('label', {for: 'dv-mulligan-rule', text: t('mulliganLabel')}),
      rule,
      notice('dv-mulligan-rule'),
    ),
  );
  if (state.mulligan === 'london') {
    const free = el('input', {type: 'checkbox', id: 'dv-free'});
    free.checked = state.free;
    free.addEventListener('change', () => {
      state.free = free.checked;
      edited();
    });
    mulligan.append(
      el(
        'div',
        {},
        field('dv-smallest', t('smallestLabel'), state, 'smallest', numeric),
        el('div', {class: 'dv-check'}, free, el('label', {for: 'dv-free', text: t('firstFree')})),
        notice('dv-smallest'),
      ),
    );
  }
  formArea.append(mulligan);
  if (state.mulligan === 'london') formArea.append(bottomEditor());

  formArea.append(el('h2', {text: t('groupsHeading')}));
  // A list's groups are shown by the list's cards below, with their
  // copies: their rows are folded away until asked for.
  const groupsArea =
    state.listCards === null
      ? formArea
      : formArea.appendChild(
          fold('dv-groups-fold', fill(t('groupsFold'), {n: state.groups.length})),
        );
  state.groups.forEach((g, i) => {
    const id = 'dv-g-' + g.key;
    groupsArea.append(
      el(
        'fieldset',
        {class: 'dv-item', id},
        el('legend', {class: 'visually-hidden', text: fill(t('groupLegend'), {n: i + 1})}),
        el(
          'div',
          {class: 'dv-row'},
          field(id + '-name', t('groupName'), g, 'name'),
          field(id + '-copies', t('groupCopies'), g, 'copies', numeric),
          smallButton(
            t('remove'),
            () => {
              state.groups.splice(i, 1);
              edited();
              buildForm('dv-add-group');
            },
            {'aria-label': t('remove') + ' ' + g.name, 'data-role': 'remove'},
          ),
        ),
        notice(id),
      ),
    );
  });
  groupsArea.append(
    smallButton(
      t('addGroup'),
      () => {
        const key = newKey();
        state.groups.push({key, name: '', copies: '3'});
        edited();
        buildForm('dv-g-' + key + '-name');
      },
      {id: 'dv-add-group'},
    ),
  );

  formArea.append(el('h2', {text: t('drawsHeading')}));
  state.draws.forEach((d, i) => {
    const id = 'dv-d-' + d.key;
    const check = (key, label) => {
      const box = el('input', {type: 'checkbox', id: id + '-' + key});
      box.checked = d[key];
      box.addEventListener('change', () => {
        d[key] = box.checked;
        edited();
      });
      return el('div', {class: 'dv-check'}, box, el('label', {for: id + '-' + key, text: label}));
    };
    formArea.append(
      el(
        'fieldset',
        {class: 'dv-item', id},
        el('legend', {
          class: 'visually-hidden',
          text: fill(t(d.search ? 'searchLegend' : 'drawLegend'), {n: i + 1}),
        }),
        el(
          'div',
          {class: 'dv-row'},
          field(id + '-name', t(d.search ? 'searchName' : 'drawName'), d, 'name'),
          field(id + '-copies', t('drawCopies'), d, 'copies', numeric),
          ...(d.search
            ? [targetField(id, d), field(id + '-count', t('searchCount'), d, 'count', numeric)]
            : [field(id + '-draws', t('drawDraws'), d, 'draws', numeric)]),
          smallButton(
            t('remove'),
            () => {
              state.draws.splice(i, 1);
              edited();
              buildForm('dv-add-draw');
            },
            {'aria-label': t('remove') + ' ' + d.name, 'data-role': 'remove'},
          ),
        ),
        check('always', t('drawAlways')),
        check('each', t('drawEach')),
        notice(id),
      ),
    );
  });
  formArea.append(
    smallButton(
      t('addDraw'),
      () => {
        const key = newKey();
        state.draws.push({
          key,
          search: false,
          name: '',
          copies: '1',
          draws: '2',
          always: false,
          each: false,
        });
        edited();
        buildForm('dv-d-' + key + '-name');
      },
      {id: 'dv-add-draw'},
    ),
    smallButton(
      t('addSearch'),
      () => {
        const key = newKey();
        const target = (state.groups[0] && state.groups[0].name.trim()) || '';
        state.draws.push({
          key,
          search: true,
          name: '',
          copies: '1',
          target,
          count: '1',
          always: false,
          each: false,
        });
        edited();
        buildForm('dv-d-' + key + '-name');
      },
      {id: 'dv-add-search'},
    ),
  );

  // Roles: a group or a draw card is put in a role, or taken out, with a
  // tap on its chip; a group may be in several roles.
  formArea.append(el('h2', {text: t('rolesHeading')}), el('p', {text: t('rolesNote')}));
  if (state.listCards !== null) formArea.append(listCards(buildForm));
  const memberNames = [...state.groups, ...state.draws].map((m) => m.name.trim());
  state.roles.forEach((r, i) => {
    const id = 'dv-r-' + r.key;
    const chips = el('div', {
      class: 'dv-chips dv-role-chips',
      role: 'group',
      'aria-label': t('roleMembers'),
    });
    const names = [...memberNames, ...r.members.filter((m) => !memberNames.includes(m))];
    for (const name of names) {
      if (name === '') continue;
      const on = r.members.includes(name);
      const chip = el('button', {
        type: 'button',
        class: 'secondary dv-small dv-role-chip',
        'aria-pressed': on ? 'true' : 'false',
        'data-member': name,
        text: name,
      });
      chip.addEventListener('click', () => {
        const at = r.members.indexOf(name);
        if (at >= 0) r.members.splice(at, 1);
        else r.members.push(name);
        chip.setAttribute('aria-pressed', at >= 0 ? 'false' : 'true');
        // The same card's chip in the list's cards, if they show.
        for (const b of document.querySelectorAll(
          `#dv-list-cards li[data-group="${CSS.escape(name)}"] button[data-role-key="${r.key}"]`,
        )) {
          b.setAttribute('aria-pressed', at >= 0 ? 'false' : 'true');
        }
        edited();
      });
      chips.append(chip);
    }
    formArea.append(
      el(
        'fieldset',
        {class: 'dv-item', id},
        el('legend', {class: 'visually-hidden', text: fill(t('roleLegend'), {n: i + 1})}),
        el(
          'div',
          {class: 'dv-row'},
          field(id + '-name', t('roleName'), r, 'name'),
          smallButton(
            t('remove'),
            () => {
              state.roles.splice(i, 1);
              edited();
              buildForm('dv-add-role');
            },
            {'aria-label': t('remove') + ' ' + r.name, 'data-role': 'remove'},
          ),
        ),
        state.listCards === null ? chips : fold(id + '-fold', t('roleFold'), chips),
        notice(id),
      ),
    );
  });
  formArea.append(
    smallButton(
      t('addRole'),
      () => {
        const key = newKey();
        state.roles.push({key, name: '', members: []});
        edited();
        buildForm('dv-r-' + key + '-name');
      },
      {id: 'dv-add-role'},
    ),
  );

  formArea.append(el('h2', {text: t('wantsHeading')}), el('p', {text: t('wantsNote')}));
  conditionEditor(formArea, state.wants, 'dv-w-', 'dv-add-want', 'wantLine', 'addWant');
  if (state.mulligan !== 'none') {
    formArea.append(el('h2', {text: t('keepsHeading')}), el('p', {text: t('keepsNote')}));
    conditionEditor(formArea, state.keeps, 'dv-k-', 'dv-add-keep', 'keepLine', 'addKeep');
  }

  if (focused) {
    const again = document.getElementById(focused);
    if (again !== null && view.contains(again)) again.focus();
  }
}
