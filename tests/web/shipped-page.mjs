// The page players get (build/web), beside its test build (build/web-dev) that the page test
// plays: the same page, data and offline copy around another program, and that program without
// the test hooks. In headless Chromium, the shipped page starts, keeps drawing frames and says
// nothing at error or warning level; it exports neither the dump hook nor the others.
//
//   node tests/web/shipped-page.mjs PAGE-DIR DEV-PAGE-DIR
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { openBrowser, sleep } from './browser.mjs';
import { checks } from './checks.mjs';

const [pageDir, devDir] = process.argv.slice(2).map((p) => resolve(p));
const { check, end } = checks('shipped-page');
const same = (f) => {
  try { return readFileSync(join(pageDir, f)).equals(readFileSync(join(devDir, f))); } catch { return false; }
};
check(['index.html', 'manifest.webmanifest', 'helix.data'].every(same),
  'the page, its manifest and its data are the test build\'s own');
const browser = await openBrowser(pageDir, { device: { width: 412, height: 915, pixelRatio: 1 } });
try {
  await browser.firstFrame('seed=1&lang=en');
  const hooks = await browser.js(`return ['_HelixWebDump', '_HelixWebButtonCentre', '_HelixWebPage', 'helixDump']
    .filter((name) => typeof Module[name] !== 'undefined');`);
  check(hooks.length === 0, `the page exports none of the test hooks${hooks.length ? ` (it has ${hooks.join(', ')})` : ''}`);
  const before = await browser.js('return Module._HelixWebFrames();');
  await sleep(1500);
  const after = await browser.js('return Module._HelixWebFrames();');
  check(after > before + 10, `the page keeps drawing frames (${before}, then ${after} 1.5 s later)`);
  const said = await browser.consoleSays();
  check(said.length === 0, `nothing at error or warning level in the console` +
    (said.length ? `:\n       ${said.slice(0, 5).join('\n       ')}` : ''));
} catch (e) {
  check(false, `the shipped page's test ran to its end: ${e.message}`);
}
await browser.close();
process.exit(end());
