// The page started: the language switch, the installed app's manifest and
// service worker, then the texts, the engine and the address the page was
// opened with.
import {EngineFailure} from '../worker_client.js';
import {followAddress} from './address.js';
import {drawTable} from './chart.js';
import {startEngine} from './engine.js';
import {drawReport} from './report.js';
import {$, LANGUAGE_KEY, state, t} from './state.js';

// Writes every text in the page's language, the shown ones included.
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
followAddress(true)
  .catch((e) => {
    if (!(e instanceof EngineFailure)) throw e;
  })
  .finally(() => {
    document.body.dataset.ready = 'true';
  });
