// Assembles the page: index.html with its style, its scripts and the
// engine's JavaScript (with the WebAssembly module inside) written into it,
// so that the one file works opened from disk; and beside it the service
// worker, carrying the page's fingerprint as its cache's name, the manifest
// and the icon.
//
//   node assemble.mjs SOURCE_DIR ENGINE_JS OUT_DIR RELEASE
//
// RELEASE is the version the footer shows.
import {createHash} from 'node:crypto';
import {copyFileSync, readFileSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';

import {build} from 'esbuild';

const [source, engineFile, out, release] = process.argv.slice(2);
if (!/^[0-9]+\.[0-9]+\.[0-9]+$/.test(release || '')) {
  throw new Error("the release's version must be three numbers");
}
const read = (name) => readFileSync(join(source, name), 'utf8');

const engine = readFileSync(engineFile, 'utf8') + '\n' + read('worker.js');
// The engine sits in a <script type="text/plain">, which ends at the first
// "</script"; a comment opener would change how the HTML parser reads it.
if (/<\/script|<!--/i.test(engine)) {
  throw new Error("the engine's text cannot be placed in the page as it is");
}
// The views are ES modules; the bundler joins page.js and everything it
// imports into one script, each module's names its own. Nothing is
// minified, and the paths it notes are relative to the source folder, so
// that the page is the same bytes from any clone in any folder.
const bundled = await build({
  entryPoints: [join(source, 'page.js')],
  absWorkingDir: resolve(source),
  bundle: true,
  format: 'iife',
  charset: 'utf8',
  banner: {js: "'use strict';"},
  write: false,
  logLevel: 'error',
});
const scripts = bundled.outputFiles[0].text.replace(/\n$/, '');
if (/<\/script|<!--/i.test(scripts)) {
  throw new Error('a script cannot be placed in the page as it is');
}
const icon = 'data:image/svg+xml;base64,' + Buffer.from(read('icon.svg')).toString('base64');
// The script policy names the one inline script by its hash, so that no
// other script (an injected handler, a script element) runs. The hash is of
// the element's whole text, the line feeds around the scripts included.
const template = read('index.html');
if (!template.includes('<script>\n@SCRIPTS@\n</script>')) {
  throw new Error('index.html must hold the scripts as <script>\\n@SCRIPTS@\\n</script>');
}
const scriptHash =
  "'sha256-" +
  createHash('sha256')
    .update('\n' + scripts + '\n', 'utf8')
    .digest('base64') +
  "'";
const pieces = {
  '@STYLE@': read('style.css'),
  '@ENGINE@': engine,
  '@SCRIPTS@': scripts,
  '@ICON_DATA_URI@': icon,
  '@RELEASE@': release,
  '@SCRIPT_HASH@': scriptHash,
};
const page = template.replace(
  /@STYLE@|@ENGINE@|@SCRIPTS@|@ICON_DATA_URI@|@RELEASE@|@SCRIPT_HASH@/g,
  (m) => pieces[m],
);
writeFileSync(join(out, 'index.html'), page);

const version = createHash('sha256').update(page).digest('hex').slice(0, 16);
writeFileSync(
  join(out, 'sw.js'),
  read('sw.js').replace('@VERSION@', () => version),
);
for (const name of ['manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png']) {
  copyFileSync(join(source, name), join(out, name));
}
