// The release's page, handodds-VERSION.html, as a player keeps it: copied
// into a folder whose name has spaces and opened from file:// with the
// network blocked, it runs, matches the console program and shows its
// version. HANDODDS_DIST_DIR names the release's folder, HANDODDS_VERSION
// its version. (The release's folder for a static host is held to the
// installable, offline app by app.test.mjs, run on it.)
import assert from 'node:assert/strict';
import {copyFileSync, mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, test} from 'node:test';

import {
  LOCAL_URL,
  answer,
  launchBrowser,
  nativeAvailable,
  nativeReports,
  openOffline,
  runPass,
  shownReport,
} from './harness.mjs';

const version = process.env.HANDODDS_VERSION;
const distDir = process.env.HANDODDS_DIST_DIR;

let browser;
let temp;
let pageUrl;
before(async () => {
  assert.ok(version && distDir, 'HANDODDS_VERSION and HANDODDS_DIST_DIR are needed');
  assert.ok(nativeAvailable(), 'the native programs and libfaketime are needed');
  temp = mkdtempSync(join(tmpdir(), 'handodds-dist-'));
  const folder = join(temp, 'a folder with spaces');
  mkdirSync(folder);
  const page = join(folder, `handodds-${version}.html`);
  copyFileSync(join(distDir, `handodds-${version}.html`), page);
  pageUrl = pathToFileURL(page).href;
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  if (temp) rmSync(temp, {recursive: true, force: true});
});

test('the one-file page from disk runs, matches the program, shows its version', async () => {
  const {context, page, requests, messages} = await openOffline(browser, {
    zone: 'Europe/Berlin',
    epoch: 1719835200,
    url: pageUrl,
  });
  try {
    assert.equal(await page.textContent('footer'), `handodds ${version}`);
    await answer(page, 60, 12, 200000);
    await runPass(page);
    const [native] = nativeReports([{deck: 60, targets: 12, trials: 200000}], {
      epoch: 1719835200,
      zone: 'Europe/Berlin',
    });
    assert.deepEqual((await shownReport(page)).dealt, native);
    assert.deepEqual(messages, []);
    assert.deepEqual(
      requests.filter((u) => !LOCAL_URL.test(u)),
      [],
    );
  } finally {
    await context.close();
  }
});
