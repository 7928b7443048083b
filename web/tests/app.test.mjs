// The page served over http from this machine's loopback: an installable
// app whose service worker keeps it working offline.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {
  answer,
  launchBrowser,
  runPass,
  shownReport,
  webDir,
  DEALT_40_3_SEED_1,
} from './harness.mjs';

// The built files, on 127.0.0.1 only, beside another page and a folder of
// the same host; `site` says which version of the page is served, and for
// how long the browser may keep a file without asking again.
const OTHERS = {
  '/other.html': '<!DOCTYPE html><title>other</title><p>another page</p>',
  '/blog/': '<!DOCTYPE html><title>blog</title><p>a blog</p>',
};
const site = {version: 1, maxAge: 0};
// The page's next version: another index.html and, as the build makes it,
// a service worker with another cache name.
function served_(name) {
  const data = readFileSync(join(webDir, name));
  if (site.version === 1) return data;
  if (name === 'index.html') {
    return data.toString('utf8').replace('<head>', '<head><meta name="version" content="2">');
  }
  if (name === 'sw.js') return data.toString('utf8').replace('handodds-', 'handodds-v2-');
  return data;
}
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
    if (request.method === 'GET' && path in OTHERS) {
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
      response.end(OTHERS[path]);
      return;
    }
    if (request.method !== 'GET' || file === undefined) {
      response
        .writeHead(404, {'Content-Type': 'text/html; charset=utf-8'})
        .end('<!DOCTYPE html><title>404</title><p>not here</p>');
      return;
    }
    response.writeHead(200, {
      'Content-Type': file[1],
      'Cache-Control': site.maxAge > 0 ? `max-age=${site.maxAge}` : 'no-cache',
    });
    response.end(served_(file[0]));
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
    assert.deepEqual(
      installabilityErrors.filter((e) => e.errorId !== 'in-incognito'),
      [],
    );

    // Offline, and with the server gone quiet, the page still opens and runs.
    await context.setOffline(true);
    const before = served.length;
    await page.goto(origin + '/#deck=40&targets=3&trials=1000&seed=1&zone=UTC');
    await page.waitForFunction(() => document.body.dataset.passes === '1');
    assert.deepEqual((await shownReport(page)).dealt, DEALT_40_3_SEED_1);
    // Served, the link is the whole address.
    assert.equal(
      await page.inputValue('#share'),
      origin + '/#deck=40&targets=3&trials=1000&seed=1&zone=UTC',
    );
    assert.equal(await page.isVisible('#share-note'), false);
    await answer(page, 60, 12, 5000);
    await runPass(page);
    // (The browser may look for a new service worker at any moment, from
    // outside the page, which offline emulation does not cover; that
    // request is the browser's, not the page's.)
    assert.deepEqual(
      served.slice(before).filter((path) => path !== '/sw.js'),
      [],
    );
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Opens the page in a fresh context and waits until its service worker
// answers for it.
async function installed(path) {
  const context = await browser.newContext({timezoneId: 'UTC'});
  const page = await context.newPage();
  await page.goto(origin + path);
  await page.waitForSelector('body[data-ready="true"]');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  return {context, page};
}

test('the service worker answers for the page alone, not the pages beside it', async () => {
  const {context, page} = await installed('/index.html');
  try {
    // [address, status, its text]: each asked of the host itself.
    for (const [path, status, text] of [
      ['/other.html', 200, 'another page'],
      ['/blog/', 200, 'a blog'],
      ['/does-not-exist', 404, 'not here'],
    ]) {
      const before = served.length;
      const response = await page.goto(origin + path);
      assert.equal(response.status(), status, path);
      assert.ok(served.slice(before).includes(path), `${path} never reached the host`);
      assert.equal(await page.textContent('p'), text);
    }
    // Offline the page opens at its own addresses, and in place of a page
    // the network cannot bring.
    await context.setOffline(true);
    for (const path of ['/', '/index.html?x=1', '/other.html']) {
      await page.goto(origin + path);
      await page.waitForSelector('body[data-ready="true"]');
    }
  } finally {
    await context.close();
  }
});

test('an update replaces the page even when the host lets browsers keep it', async () => {
  site.maxAge = 3600;
  try {
    const {context, page} = await installed('/index.html');
    try {
      assert.equal(await page.locator('meta[name="version"]').count(), 0);
      site.version = 2;
      await page.evaluate(async () => {
        const changed = new Promise((resolve) => {
          navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
        });
        await (await navigator.serviceWorker.getRegistration()).update();
        await changed;
      });
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(
        await page.evaluate(() => document.querySelector('meta[name="version"]')?.content ?? null),
        '2',
      );
    } finally {
      await context.close();
    }
  } finally {
    site.maxAge = 0;
    site.version = 1;
  }
});
