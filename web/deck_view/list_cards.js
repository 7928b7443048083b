// A deck list's cards in the form, by their whole names with their copies,
// each with a chip for every role of the description: a tap puts the card
// (its group) in the role or takes it out, so that a list of 60 to 100
// cards is given its roles card by card. A new role is named here too.
import {edited} from './answers.js';
import {el, fill, newKey, state, t} from './state.js';

// The section, for the form to place; `rebuild(focusId)` builds the form
// again after a change of roles.
export function listCards(rebuild) {
  const whole = new Map(state.listCards.map((c) => [c.group, c.name]));
  const list = el('ul', {class: 'dv-cards', id: 'dv-list-cards'});
  for (const g of state.groups) {
    const name = g.name.trim();
    const shown = whole.get(name) || name;
    const chips = el('div', {
      class: 'dv-card-roles',
      role: 'group',
      'aria-label': fill(t('cardRoles'), {name: shown}),
    });
    for (const r of state.roles) {
      const on = r.members.includes(name);
      const chip = el('button', {
        type: 'button',
        class: 'secondary dv-small dv-role-chip',
        id: 'dv-lc-' + g.key + '-' + r.key,
        'aria-pressed': on ? 'true' : 'false',
        'data-role-name': r.name,
        'data-role-key': r.key,
        text: r.name.trim() || t('unnamedRole'),
      });
      // A tap changes the two chips of the card in the role, this one and
      // the role's own in the form, and nothing else: rebuilding the form
      // of a 100-card list would take a noticeable moment on a phone.
      chip.addEventListener('click', () => {
        const at = r.members.indexOf(name);
        if (at >= 0) r.members.splice(at, 1);
        else r.members.push(name);
        const pressed = at >= 0 ? 'false' : 'true';
        chip.setAttribute('aria-pressed', pressed);
        const own = document.getElementById('dv-r-' + r.key);
        for (const b of own ? own.querySelectorAll('button[data-member]') : []) {
          if (b.dataset.member === name) b.setAttribute('aria-pressed', pressed);
        }
        edited();
      });
      chips.append(chip);
    }
    list.append(
      el(
        'li',
        {class: 'dv-card', 'data-group': name},
        el('span', {class: 'dv-card-copies', text: g.copies.trim()}),
        el('span', {class: 'dv-card-name', text: shown}),
        chips,
      ),
    );
  }
  const newRole = el('input', {
    id: 'dv-new-role',
    autocomplete: 'off',
    placeholder: t('newRolePlaceholder'),
  });
  const make = () => {
    const name = newRole.value.trim();
    if (name === '') return;
    state.roles.push({key: newKey(), name, members: []});
    edited();
    rebuild('dv-new-role');
  };
  newRole.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') make();
  });
  const add = el('button', {
    type: 'button',
    class: 'secondary dv-small',
    id: 'dv-new-role-add',
    text: t('newRoleAdd'),
  });
  add.addEventListener('click', make);
  return el(
    'section',
    {class: 'dv-item', id: 'dv-list-cards-area', 'aria-labelledby': 'dv-list-cards-heading'},
    el('h3', {id: 'dv-list-cards-heading', text: t('listCardsHeading')}),
    el('p', {class: 'dv-note', text: t(state.roles.length ? 'listCardsNote' : 'listCardsNoRole')}),
    el(
      'div',
      {class: 'dv-row'},
      el(
        'div',
        {class: 'dv-field'},
        el('label', {for: 'dv-new-role', text: t('newRoleLabel')}),
        newRole,
      ),
      add,
    ),
    list,
  );
}
