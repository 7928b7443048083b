// The deck view's address: #desc= and the description's text in base64url,
// written and read, and the link to share with its Copy button.
import './layout.js';
import {$, showing, t} from './state.js';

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
// The text of an address, or {error} when it cannot be read.
export function decodeAddress(hash) {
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
export const shareAddress = (text) => ADDRESS_KEY + encodeText(text);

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
$('dv-copy').addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText($('dv-share').value);
    $('dv-copy-status').textContent = t('copied');
  } catch (e) {
    $('dv-share').select();
    $('dv-copy-status').textContent = t('copyFailed');
  }
});
