// The page served over http from this machine's loopback: an installable
// app whose service worker keeps it working offline.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {answer, launchBrowser, runPass, shownReport, webDir} from './harness.mjs';

// The built files and nothing else, on 127.0.0.1 only.
const FILES = {
  '/': ['index.html', 'text/html; charset=utf-8'],
  '/index.html': ['index.html', 'text/html; charset=utf-8'],
  '/sw.js': ['sw.js', 'text/javascript; charset=utf-8'],
  '/manifest.webmanifest': ['manifest.webmanifest', 'application/manifest+json'],
  '/icon.svg': ['icon.svg', 'image/svg+xml'],
  '/icon-192.png': ['icon-192.png', 'image/png'],
  '/icon-512.png': ['icon-512.png', 'image/png'],
};

let server;
let origin;
let browser;
const served = [];
before(async () => {
  server = createServer((request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    served.push(path);
    const file = FILES[path];
    if (request.method !== 'GET' || file === undefined) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': file[1], 'Cache-Control': 'no-cache'});
    response.end(readFileSync(join(webDir, file[0])));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

test('served over http it installs and then works offline', async () => {
  const context = await browser.newContext({timezoneId: 'UTC'});
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(e.message));
  try {
    await page.goto(origin + '/');
    await page.waitForSelector('body[data-ready="true"]');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);

    // Chromium finds nothing missing for an installable app.
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.equal(JSON.parse(manifest.data).name, 'handodds');
    // (A test's browser context is a private one, which no app installs
    // from; that is the one objection allowed.)
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);

    // Offline, and with the server gone quiet, the page still opens and runs.
    await context.setOffline(true);
    const before = served.length;
    await page.goto(origin + '/#deck=40&targets=3&trials=1000&seed=1&zone=UTC');
    await page.waitForFunction(() => document.body.dataset.passes === '1');
    assert.deepEqual((await shownReport(page)).dealt,
                     ['41.900000', '36.000000', '5.600000', '0.300000',
                      '0.000000', '0.000000', '0.000000']);
    await answer(page, 60, 12, 5000);
    await runPass(page);
    assert.equal(served.length, before);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
