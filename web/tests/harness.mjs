// What the browser tests share: the system's Chromium driven headless, the
// page from disk, and the native programs run with a frozen clock.
import {spawnSync} from 'node:child_process';
import assert from 'node:assert/strict';
import {existsSync, mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {after, before} from 'node:test';

import {chromium} from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '..', '..');
export const webDir = resolve(process.env.HANDODDS_WEB_DIR || join(sourceDir, 'build-web'));
export const pageUrl = pathToFileURL(join(webDir, 'index.html')).href;
export const nativeBinary = resolve(
  process.env.HANDODDS_BINARY || join(sourceDir, 'build', 'handodds'),
);
export const exactBinary = resolve(
  process.env.HANDODDS_EXACT_BINARY || join(sourceDir, 'build', 'handodds-exact'),
);
export const artifactDir = resolve(
  process.env.HANDODDS_ARTIFACT_DIR || join(sourceDir, 'build', 'web-artifacts'),
);

// Never a browser of its own: the system's Chromium, with nothing that
// reaches out to the network on its own, on a fresh profile (launch makes
// a new one in a temporary folder every time). Its sandbox is on, except
// for root: Chromium refuses to start as root with its sandbox ("Running
// as root without --no-sandbox is not supported"), and the test machines'
// containers run the tests as root.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.HANDODDS_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-default-apps',
      '--disable-extensions',
    ],
  });
}

// One browser for the tests of a file: launched before the first, closed
// after the last; `use` is given it once launched.
export function browserForFile(use) {
  let browser;
  before(async () => {
    browser = await launchBrowser();
    use(browser);
  });
  after(async () => {
    await browser?.close();
  });
}

// A fresh page in zone `zone`, its clock frozen at the UTC instant `epoch`
// (seconds), with every console message and page error kept in `problems`.
// `init` ([function, argument]) runs in the page before its own scripts.
export async function openPage(
  browser,
  {zone = 'UTC', epoch = 1152021678, url = pageUrl, viewport, init} = {},
) {
  const context = await browser.newContext({
    timezoneId: zone,
    viewport: viewport || {width: 1280, height: 800},
  });
  if (init !== undefined) await context.addInitScript(...init);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') {
      problems.push(`${m.type()}: ${m.text()}`);
    }
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.clock.setFixedTime(epoch * 1000);
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return {context, page, problems};
}

// The report's seven figures for 1000 trials of a 40-card deck with 3
// target cards, dealt from seed 1: what a shared link of them shows.
export const DEALT_40_3_SEED_1 = [
  '41.900000',
  '36.000000',
  '5.600000',
  '0.300000',
  '0.000000',
  '0.000000',
  '0.000000',
];

// A description beyond the exact budget (turns, prizes and a London
// mulligan over 14 groups): the page deals a million openings of it.
export const BEYOND_BUDGET =
  'deck 60\nhand 7\nturn 6 draw\nprize 6\nmulligan london 5\n' +
  Array.from({length: 14}, (_, i) => `group g${i + 1} 3\n`).join('') +
  'keep g1>=1\nwant g1>=1 g2>=1 g3>=1\n' +
  'want ' +
  Array.from({length: 11}, (_, i) => `g${i + 4}>=1`).join(' ') +
  '\n';

// What a page opened from disk may ask for: its own file, its worker's Blob
// and its data: icon; nothing else.
export const LOCAL_URL = /^(file|blob|data):/;

// The page at `url` (from disk) with the network off and every address but
// LOCAL_URL's refused, in zone `zone`, its clock frozen at `epoch`: every
// address it asked for is kept in `requests`, every console message of any
// kind and page error in `messages`.
export async function openOffline(browser, {zone, epoch, url = pageUrl}) {
  const context = await browser.newContext({timezoneId: zone});
  await context.setOffline(true);
  const requests = [];
  context.on('request', (r) => requests.push(r.url()));
  await context.route('**/*', (route) =>
    LOCAL_URL.test(route.request().url()) ? route.continue() : route.abort(),
  );
  const page = await context.newPage();
  const messages = [];
  page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => messages.push(`page error: ${e.message}`));
  await page.clock.setFixedTime(epoch * 1000);
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return {context, page, requests, messages};
}

export async function answer(page, deck, targets, trials) {
  await page.fill('#deck', String(deck));
  await page.fill('#targets', String(targets));
  await page.fill('#trials', String(trials));
}

// Presses the run button and waits for that pass's report.
export async function runPass(page) {
  const before = Number(await page.evaluate(() => document.body.dataset.passes || 0));
  await page.click('#run');
  await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) > n, before, {
    timeout: 120000,
  });
}

// The report as shown: seven number texts (with their percent signs
// dropped), dealt and exact, and the run's facts.
export async function shownReport(page) {
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('#report tbody tr')];
    const strip = (s) => s.replace(/%$/, '');
    return {
      dealt: rows.map((r) => strip(r.querySelector('td.dealt').textContent)),
      exact: rows.map((r) => strip(r.querySelector('td.exact').textContent)),
      seed: Number(document.getElementById('fact-seed').textContent),
      zone: document.getElementById('fact-zone').textContent,
    };
  });
}

export function nativeAvailable() {
  return existsSync(nativeBinary) && existsSync(exactBinary) && findLibfaketime() !== null;
}

export function findLibfaketime() {
  for (const d of [
    '/usr/lib/x86_64-linux-gnu/faketime',
    '/usr/lib/faketime',
    '/usr/lib64/faketime',
    '/usr/local/lib/faketime',
  ]) {
    const path = join(d, 'libfaketime.so.1');
    if (existsSync(path)) return path;
  }
  return null;
}

// The console program answering `passes` ({deck, targets, trials} each,
// "once more" between them) with its clock frozen at `epoch` in `zone`:
// the seven number texts of every pass's report.
export function nativeReports(passes, {epoch, zone}) {
  const input = passes.map((p) => `${p.deck}\n${p.targets}\n${p.trials}\n`).join('0\n') + '1\n';
  const result = spawnSync(nativeBinary, [], {
    input,
    env: {
      ...process.env,
      TZ: zone,
      LD_PRELOAD: findLibfaketime(),
      FAKETIME_FMT: '%s',
      FAKETIME: String(epoch),
      FAKETIME_DONT_FAKE_MONOTONIC: '1',
    },
    timeout: 300000,
  });
  if (result.status !== 0) throw new Error(`handodds failed: ${result.stderr}`);
  const text = new TextDecoder('shift_jis').decode(result.stdout);
  const numbers = [...text.matchAll(/(-?[0-9]+\.[0-9]{6})%/g)].map((m) => m[1]);
  const reports = [];
  for (let i = 0; i < numbers.length; i += 7) reports.push(numbers.slice(i, i + 7));
  if (reports.length !== passes.length) {
    throw new Error(`handodds printed ${reports.length} reports for ${passes.length} passes`);
  }
  return reports;
}

// handodds-exact with `args`: its standard output as text.
export function nativeExact(args) {
  const result = spawnSync(exactBinary, args.map(String), {timeout: 60000});
  return {status: result.status, out: result.stdout.toString('utf8')};
}

// handodds-exact with `args` and `text` as its input file, which must
// succeed: its standard output as text.
let scratch;
export function nativeExactOn(args, text) {
  scratch ??= mkdtempSync(join(tmpdir(), 'handodds-exact-'));
  const file = join(scratch, 'input.txt');
  writeFileSync(file, text);
  const {status, out} = nativeExact([...args, file]);
  assert.equal(status, 0, out);
  return out;
}

// Waits until the deck view answers the text its form shows now, in
// `state` ('answered' unless said).
export async function deckViewSettled(page, state = 'answered') {
  await page.waitForFunction(
    (want) => {
      const view = document.getElementById('deck-view');
      return (
        view.dataset.text === document.getElementById('dv-text').value &&
        view.dataset.state === want
      );
    },
    state,
    {timeout: 60000},
  );
}

// Opens the page on the deck view (an address holding a description opens
// there itself) and waits for its first answer.
export async function openDeckView(browser, options = {}) {
  const opened = await openPage(browser, options);
  if (!(options.url || '').includes('#desc=')) await opened.page.click('#tab-deck');
  await deckViewSettled(opened.page, options.state || 'answered');
  return opened;
}
