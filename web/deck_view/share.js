// The deck view's address: #desc= and the description's text in base64url,
// written and read, and the link to share with its Copy button.
import './layout.js';
import {$, showing, state, t} from './state.js';

// #desc= then the text's UTF-8 in base64url without padding. The length is
// checked before anything is decoded; the text decoded is then read by the
// solver like any typed text.
export const ADDRESS_KEY = '#desc=';
const MAX_ADDRESS = 6000; // characters after the key: about 4.5 kB of text
function encodeText(text) {
  let binary = '';
  for (const byte of new TextEncoder().encode(text)) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
// A sample opening's seed follows the text: &seed= and 1 to 10 digits, at
// most 4294967295.
const SEED_KEY = '&seed=';
const MAX_SEED = 4294967295;
// The text of an address, and its seed (or null), or {error} when it cannot
// be read.
export function decodeAddress(hash) {
  let body = String(hash).slice(ADDRESS_KEY.length);
  let seed = null;
  const at = body.indexOf(SEED_KEY);
  if (at >= 0) {
    const digits = body.slice(at + SEED_KEY.length);
    if (!/^[0-9]{1,10}$/.test(digits) || Number(digits) > MAX_SEED) return {error: 'linkBroken'};
    seed = Number(digits);
    body = body.slice(0, at);
  }
  if (body.length > MAX_ADDRESS) return {error: 'linkTooLong'};
  if (!/^[A-Za-z0-9_-]*$/.test(body) || body.length % 4 === 1) {
    return {error: 'linkBroken'};
  }
  try {
    const binary = atob(body.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    return {text: new TextDecoder('utf-8', {fatal: true}).decode(bytes), seed};
  } catch (e) {
    return {error: 'linkBroken'};
  }
}
export const shareAddress = (text) =>
  ADDRESS_KEY + encodeText(text) + (state.sampleSeed === null ? '' : SEED_KEY + state.sampleSeed);

// What the browser keeps for the next visit: the view shown last, and the
// last description answered, so that the page reopens where the player
// left it. Storage may be refused (private windows, pages from disk in some
// browsers); the page then opens on the simulation.
export const VIEW_KEY = 'handodds-view';
export const TEXT_KEY = 'handodds-deck-text';
export function remember(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch (e) {
    // Not kept; this visit goes on as it is.
  }
}
export function recalled(key) {
  try {
    return localStorage.getItem(key);
  } catch (e) {
    return null;
  }
}

// The link to a description's text, and the page's address while the view
// shows.
export function updateShare(text) {
  remember(TEXT_KEY, text);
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
  $('dv-share').value =
    location.protocol === 'file:' ? address : location.href.split('#')[0] + address;
  if (showing === 'deck' && location.hash !== address) {
    history.replaceState(null, '', address);
  }
}
// The description's text copied out, to keep in a file or paste into a
// terminal.
$('dv-copy-text').addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText($('dv-text').value);
    $('dv-copy-text-status').textContent = t('copied');
  } catch (e) {
    $('dv-text').select();
    $('dv-copy-text-status').textContent = t('copyTextFailed');
  }
});
$('dv-copy').addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText($('dv-share').value);
    $('dv-copy-status').textContent = t('copied');
  } catch (e) {
    $('dv-share').select();
    $('dv-copy-status').textContent = t('copyFailed');
  }
});
