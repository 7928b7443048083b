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
import {join} from 'node:path';

const [source, engineFile, out, release] = process.argv.slice(2);
if (!/^[0-9]+\.[0-9]+\.[0-9]+$/.test(release || '')) {
  throw new Error('the release\'s version must be three numbers');
}
const read = (name) => readFileSync(join(source, name), 'utf8');

const engine = readFileSync(engineFile, 'utf8') + '\n' + read('worker.js');
// The engine sits in a <script type="text/plain">, which ends at the first
// "</script"; a comment opener would change how the HTML parser reads it.
if (/<\/script|<!--/i.test(engine)) {
  throw new Error('the engine\'s text cannot be placed in the page as it is');
}
// Each view is a file per job in a folder of its own, each file using names
// of the files before it, so their order is fixed. A view's files share one
// function's scope, as one file would: their names stay the view's own.
const view = (folder, files) =>
  '(() => {\n' + files.map((name) => read(join(folder, name))).join('\n') + '})();\n';
const scripts = [
  read('texts.js'),
  read('clock.js'),
  view('app', ['state.js', 'engine.js', 'form.js', 'chart.js', 'report.js', 'run.js',
               'address.js', 'start.js']),
  read('deck_texts.js'),
  view('deck_view', ['state.js', 'engine.js', 'layout.js', 'share.js', 'answers.js',
                     'form.js', 'start.js']),
].join('\n');
if (/<\/script|<!--/i.test(scripts)) {
  throw new Error('a script cannot be placed in the page as it is');
}
const icon = 'data:image/svg+xml;base64,' +
             Buffer.from(read('icon.svg')).toString('base64');
// The script policy names the one inline script by its hash, so that no
// other script (an injected handler, a script element) runs. The hash is of
// the element's whole text, the line feeds around the scripts included.
const template = read('index.html');
if (!template.includes('<script>\n@SCRIPTS@\n</script>')) {
  throw new Error('index.html must hold the scripts as <script>\\n@SCRIPTS@\\n</script>');
}
const scriptHash = '\'sha256-' +
    createHash('sha256').update('\n' + scripts + '\n', 'utf8').digest('base64') + '\'';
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
    (m) => pieces[m]);
writeFileSync(join(out, 'index.html'), page);

const version = createHash('sha256').update(page).digest('hex').slice(0, 16);
writeFileSync(join(out, 'sw.js'),
              read('sw.js').replace('@VERSION@', () => version));
for (const name of ['manifest.webmanifest', 'icon.svg', 'icon-192.png',
                    'icon-512.png']) {
  copyFileSync(join(source, name), join(out, name));
}
