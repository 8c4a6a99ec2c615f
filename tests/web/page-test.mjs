// The page in headless Chromium (SwiftShader's WebGL 2), driven through chromedriver as a player
// would, served as a web host serves it (tools/web/serve.mjs: compressed copies, revalidation):
// the menu comes up, a tap on PLAY starts the game, drags turn the tower until the ball is lost,
// the game-over panel is read through the page's own dump hook; a reload finds the best score
// kept in the browser's storage. Then what makes it an app: Chromium's own installability check,
// the browser's back button acting as the game's back key, a reload without the network, and a
// new build taking the place of the old one in the offline copy. The console must stay free of
// errors and warnings throughout (but where the test makes the browser's storage fail).
// Screenshots of the menu, the language chooser and the German menu are written for the pixel
// comparison, and the first frame's time after the page's start is printed.
//
//   node tests/web/page-test.mjs PAGE-DIR OUT-DIR
// Only 127.0.0.1 is reached. A missing browser or driver is a failure, with a message.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, sleep } from './browser.mjs';
import { checks } from './checks.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const [pageDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
const { check, end } = checks('page-test');
mkdirSync(outDir, { recursive: true });
// Served from a copy, so that the test can make a new build of the page without touching the real
// one.
const browser = await openBrowser(pageDir, { copy: true });
const { call, js, jsAsync, cdp, consoleSays, session, host } = browser;
const served = browser.servedDir;
const work = mkdtempSync(join(tmpdir(), 'helix-page-'));
const cleanup = async () => { await browser.close(); rmSync(work, { recursive: true, force: true }); };

try {
  // The screenshots are compared with the desktop game's at 540x960: the same shape here.
  await cdp('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  // HELIX_PAGE_LANG runs the same play in another system language (en by default).
  const query = `seed=1&lang=${process.env.HELIX_PAGE_LANG || "en"}`;

  async function quietConsole(when) {
    const said = await consoleSays();
    check(said.length === 0, `nothing at error or warning level in the console ${when}` +
      (said.length ? `:\n       ${said.slice(0, 5).join('\n       ')}` : ''));
  }
  // The first frame's time after the page started, in milliseconds.
  const load = () => browser.firstFrame(query);
  const dump = () => js('return Module.helixDump();');
  async function screenshot(name) {
    const png = await call('GET', `/session/${session}/screenshot`);
    writeFileSync(join(outDir, name), Buffer.from(png, 'base64'));
  }
  // A reference point of the game's frame in the page's own (CSS) pixels.
  async function canvasPoint(x, y) {
    return js(`const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      const p = Module.helixDump().page, k = r.width / p.canvas[0];
      return [Math.round(r.left + (p.frame[0] + arguments[0] * p.frame[2] / p.reference[0]) * k),
              Math.round(r.top + (p.frame[1] + arguments[1] * p.frame[3] / p.reference[1]) * k)];`, [x, y]);
  }
  async function touch(steps) {
    await call('POST', `/session/${session}/actions`, { actions: [{ type: 'pointer', id: 'finger',
      parameters: { pointerType: 'touch' }, actions: steps }] });
  }
  async function tapButton(operation) {
    const centre = await js('return Module.ccall("HelixWebButtonCentre", "string", ["string"], [arguments[0]]);', [operation]);
    if (!centre) return false;
    const [x, y] = await canvasPoint(...centre.split(' ').map(Number));
    await touch([{ type: 'pointerMove', x, y, duration: 0 }, { type: 'pointerDown', button: 0 },
      { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }]);
    return true;
  }
  const frames = () => js('return Module._HelixWebFrames();');
  async function waitFrames(n) {
    const until = (await frames()) + n;
    for (let i = 0; i < 2000 && (await frames()) < until; i++) await sleep(10);
  }
  async function waitScene(name) {
    for (let i = 0; i < 200 && (await dump()).scene !== name; i++) await sleep(20);
    return (await dump()).scene === name;
  }
  const shown = (d, name) => !!(d.objects && d.objects[name] && d.objects[name].shown);

  const firstFrameMs = await load();
  console.log(`page-test: first frame ${Math.round(firstFrameMs)} ms after the page started`);
  await waitFrames(30);
  let d = await dump();
  check(d.scene === 'MainScene', `the menu comes up (scene ${d.scene})`);
  await quietConsole('while the page loads');
  await screenshot('menu.png');
  // Where the game's frame is in the screenshot, for the comparison with the desktop's.
  const canvasBox = await js(`const r = document.getElementById('canvas').getBoundingClientRect();
    const p = Module.helixDump().page, dpr = window.devicePixelRatio || 1, k = dpr * r.width / p.canvas[0];
    return [r.left * dpr + p.frame[0] * k, r.top * dpr + p.frame[1] * k, p.frame[2] * k, p.frame[3] * k].map(Math.round);`);
  const bestBefore = d.prefs.bestscore ?? 0;
  const compressed = host.log.filter((l) => /^GET \/helix\.(wasm|data|js) 200 (br|gzip)$/.test(l));
  check(compressed.length === 3, `the game's files come compressed (${compressed.join(', ') || host.log.join(', ')})`);

  check(await tapButton('GameStart'), 'PLAY is on the menu');
  d = await dump();
  check(await waitScene('GameScene'), `a tap on PLAY starts the game (scene ${(await dump()).scene})`);

  // Drag until the ball meets a red segment: mostly one way, so that the tower keeps turning to
  // new gaps (a finished level is tapped away and play goes on). The drags run below the
  // game-over card: a ball lost between two drags puts the panel up, and the next drag must
  // not begin on its menu button.
  const [cx, cy] = await canvasPoint(540, 1600);
  let over = false;
  for (let i = 0; i < 80 && !over; i++) {
    const dx = (i % 5 === 4 ? -1 : 1) * (60 + 20 * (i % 3));
    await touch([{ type: 'pointerMove', x: cx, y: cy, duration: 0 }, { type: 'pointerDown', button: 0 },
      { type: 'pointerMove', x: cx + dx, y: cy, duration: 300, origin: 'viewport' },
      { type: 'pointerUp', button: 0 }]);
    await waitFrames(20);
    d = await dump();
    over = d.play && d.play.gameOver === true;
    if (!over && d.play && d.play.levelCompleted) {
      await touch([{ type: 'pointerMove', x: cx, y: cy, duration: 0 }, { type: 'pointerDown', button: 0 },
        { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }]);
      await waitFrames(30);
    }
  }
  check(over, 'dragging turns the tower until the ball is lost');
  await waitFrames(10);
  d = await dump();
  const panel = d.objects && d.objects.gameoverPannel;
  check(panel && panel.shown === true, 'the game-over panel is up' + (panel && panel.shown ? '' :
    ` (game-over panel ${JSON.stringify(panel)}, pause ${JSON.stringify(d.objects.StopObj)}, ` +
    `time scale ${d.timeScale}, play ${JSON.stringify(d.play)})`));
  const score = d.prefs.score;
  const best = d.prefs.bestscore ?? 0;
  check(typeof score === 'number' && best >= Math.max(score, bestBefore), `score ${score}, best ${best}`);
  await screenshot('gameover.png');
  await quietConsole('during play');
  // The menu saves the store. The browser's storage refuses the first two tries here: the save
  // is tried again (a second apart) until it is stored, never dropped.
  await js(`const real = Module.helixStorePrefs; window.helixRefusals = 2; window.helixStores = 0;
    Module.helixStorePrefs = function () {
      window.helixStores++;
      if (window.helixRefusals-- > 0) setTimeout(function () { Module._HelixWebSyncDone(0); }, 0);
      else real();
    };`);
  await dump();  // the log from here on
  check(await tapButton('MainScnen'), 'the menu button is on the game-over panel');
  await waitScene('MainScene');
  for (let i = 0; i < 300 && (await js('return window.helixStores;')) < 3; i++) await sleep(20);
  await waitFrames(30);
  const stores = await js('return window.helixStores;');
  check(stores >= 3, `a refused store is tried again until it is stored (${stores} tries)`);
  const refused = await consoleSays();
  check(refused.length === 1 && /SEVERE.*ERROR: web: the preferences could not be stored/.test(refused[0]),
    `a refused store is said once, as an error (${refused.join(' | ')})`);

  await load();
  await waitFrames(10);
  d = await dump();
  check(d.prefs.bestscore === best && d.saved && d.saved.bestscore === best,
    `after a reload the best score ${best} is still there (found ${d.prefs.bestscore})`);

  // Installable: Chromium's own check finds nothing missing (manifest, icons, service worker).
  const manifest = await cdp('Page.getAppManifest');
  const parsed = JSON.parse(manifest.data || '{}');
  check(manifest.errors.length === 0 && parsed.display === 'fullscreen' && parsed.orientation === 'portrait',
    `the manifest reads clean (display ${parsed.display}, errors ${JSON.stringify(manifest.errors)})`);
  const installable = await cdp('Page.getInstallabilityErrors');
  check(installable.installabilityErrors.length === 0,
    `Chromium finds the page installable (${JSON.stringify(installable.installabilityErrors)})`);

  // The browser's back button (and a phone's back gesture, which is the same to the page) is the
  // game's back key, and never leaves the page: on the menu it closes the open panel, then asks
  // whether to leave, then takes the question back.
  await js('window.helixSamePage = true;');
  check(await tapButton('MainHelpButton'), 'help is on the menu');
  await waitFrames(5);
  const helpOpen = shown(await dump(), 'helpObj');
  await call('POST', `/session/${session}/back`, {});
  await waitFrames(5);
  d = await dump();
  check(helpOpen && !shown(d, 'helpObj') && d.scene === 'MainScene', 'the back button closes the help panel');
  await call('POST', `/session/${session}/back`, {});
  await waitFrames(5);
  check(shown(await dump(), 'EscapeExitPannel'), 'the next back asks whether to leave the game');
  await call('POST', `/session/${session}/back`, {});
  await waitFrames(5);
  d = await dump();
  check(!shown(d, 'EscapeExitPannel') && (await js('return window.helixSamePage === true;')),
    'the third takes the question back, and the page never left');
  await quietConsole('on the menu after a reload');

  // A new language reloads the page, which comes back in it.
  const texts = (dumped) => Object.values(dumped.objects || {}).map((o) => o.text).filter(Boolean).join('|');
  const englishTexts = texts(d);
  await js('window.helixBeforeReload = true;');
  let picked = await tapButton('LANGUAGEPannelOpen');
  await waitFrames(40);  // the panel has come to rest
  await screenshot('languages.png');  // the thirty names, each in its own script
  picked = picked && await tapButton('GERMANLANGUAGE');
  await waitFrames(5);
  picked = picked && await tapButton('LanguageOK');
  check(picked, 'the language chooser offers German and its confirmation');
  let reloaded = false;
  for (let i = 0; i < 500 && !reloaded; i++) {
    await sleep(20);
    try {
      reloaded = await js('return !window.helixBeforeReload && !!window.Module && Module.calledRun === true && Module._HelixWebFrames() > 5;');
    } catch { /* the page is between documents */ }
  }
  check(reloaded, 'confirming the language reloads the page');
  d = await dump();
  check(d.prefs.LanguageStats === 7 && texts(d) !== englishTexts,
    `the reloaded page is in German (LanguageStats ${d.prefs.LanguageStats})`);
  await screenshot('menu-de.png');

  // A game again; hidden and shown (what the page's visibilitychange handler reports), it comes
  // back paused; continue closes the pause. The back button pauses and goes on as well.
  check(await tapButton('GameStart'), 'PLAY is on the German menu');
  await waitScene('GameScene');
  await waitFrames(10);
  await js('Module._HelixWebHidden(); Module._HelixWebShown();');
  await waitFrames(10);
  d = await dump();
  check(shown(d, 'StopObj') && d.timeScale === 0, 'coming back to the page shows the pause panel');
  check(await tapButton('SopPannelExit'), 'continue is on the pause panel');
  await waitFrames(10);

  // A sent run: the page opened at index.html#run=... plays it back at once in the real scene,
  // to the end it recorded, then offers its level; a damaged one is refused on a card, in the
  // player's language (German by now).
  const runText = readFileSync(new URL('../data/runs/level7_win.run', import.meta.url), 'utf8').trim();
  // A new document each time: the query differs from the page's own, and the hash carries the run.
  const linked = (seed, code) => browser.firstFrame(`seed=${seed}#run=${code}`);
  await linked(2, runText);
  for (let i = 0; i < 300 && (await dump()).runs.mode !== 'replaying'; i++) await sleep(20);
  d = await dump();
  check(d.runs.mode === 'replaying' && d.runs.replay.origin === 'link' && d.play.currentLevelIndex === 7,
    `the page opened at a run plays it back (${JSON.stringify(d.runs.replay)})`);
  await waitFrames(60);
  await screenshot('run-link.png');
  for (let i = 0; i < 1500 && !(await dump()).runs.replay?.over; i++) await sleep(20);
  d = await dump();
  check(d.runs.replay && d.runs.replay.over && d.runs.refusal === null && d.play.levelCompleted === true &&
    d.play.score === 12, `the run's replay ends as it was recorded (${JSON.stringify(d.runs)})`);
  const [tx, ty] = await canvasPoint(540, 400);
  await touch([{ type: 'pointerMove', x: tx, y: ty, duration: 0 }, { type: 'pointerDown', button: 0 },
    { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }]);
  for (let i = 0; i < 300 && (await dump()).runs.mode !== 'recording'; i++) await sleep(20);
  d = await dump();
  check(d.runs.mode === 'recording' && d.play.currentLevelIndex === 7, 'a tap then plays that level');
  await quietConsole('while a sent run plays back');
  await linked(3, runText.slice(0, -6) + 'AAAAAA');
  for (let i = 0; i < 300 && (await dump()).runs.refusal !== 'damaged'; i++) await sleep(20);
  await waitFrames(20);
  d = await dump();
  check(d.runs.refusal === 'damaged' && d.objects.RunRefusalPannel.shown === true &&
    d.objects.RunDamagedText.text !== 'This run cannot be played: it is damaged.',
    `a damaged run is refused on a card in German ("${d.objects.RunDamagedText && d.objects.RunDamagedText.text}")`);
  await screenshot('run-refused.png');
  const runRefused = await consoleSays();
  check(runRefused.length === 1 && /SEVERE.*ERROR: runs: the run cannot be played/.test(runRefused[0]),
    `a refused run is said once, as an error (${runRefused.join(' | ')})`);
  check(await tapButton('RefusalOk'), 'the refusal card has its button');


  // On a phone the game fills the screen, whatever its shape: the canvas covers the viewport
  // and the frame the canvas, with no bars; the frame is the layout's width and taller. With
  // the screen keeping room for a notch and a gesture bar, the interface keeps clear of them.
  const restore = { width: 540, height: 960, deviceScaleFactor: 1, mobile: false };
  for (const [w, h, k] of [[412, 915, 2.6], [360, 800, 3]]) {
    await cdp('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: k, mobile: true });
    await cdp('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await load();
    await waitFrames(20);
    const fills = await js(`const r = document.getElementById('canvas').getBoundingClientRect();
      const p = Module.helixDump().page;
      return { css: [r.left, r.top, r.width, r.height], view: [innerWidth, innerHeight], page: p };`);
    const [fx, fy, fw, fh] = fills.page.frame;
    check(fills.css[0] === 0 && fills.css[1] === 0 && fills.css[2] === fills.view[0] && fills.css[3] === fills.view[1] &&
          fx === 0 && fy === 0 && fw === fills.page.canvas[0] && fh === fills.page.canvas[1] &&
          Math.abs(fills.page.reference[0] - 1080) < 1 && fills.page.reference[1] > 1920,
      `at ${w}x${h} the game fills the whole screen, no bars (canvas ${fills.page.canvas}, frame ${fills.page.frame}, ` +
      `reference ${fills.page.reference.map(Math.round)})`);
    await screenshot(`phone-${w}x${h}.png`);
  }
  const [playBefore] = (await js('return Module.ccall("HelixWebButtonCentre", "string", ["string"], ["GameStart"]);'))
    .split(' ').slice(1).map(Number);
  let insets = false;
  try {
    await cdp('Emulation.setSafeAreaInsetsOverride', { insets: { top: 32, topMax: 32, bottom: 24, bottomMax: 24 } });
    insets = true;
  } catch (e) {
    console.log(`page-test: this Chromium cannot pretend a notch (${e.message})`);
  }
  if (insets) {
    await load();
    await waitFrames(20);
    d = await dump();
    const [playAfter] = (await js('return Module.ccall("HelixWebButtonCentre", "string", ["string"], ["GameStart"]);'))
      .split(' ').slice(1).map(Number);
    const px = d.page.canvas[1] / d.page.reference[1];
    check(d.page.safe[1] * px > 32 * 2 && d.page.safe[3] * px > 24 * 2 && playAfter > playBefore,
      `a notch and a gesture bar are kept free (safe area ${d.page.safe.map(Math.round)} reference pixels; ` +
      `PLAY from y ${Math.round(playBefore)} to ${Math.round(playAfter)})`);
    await screenshot('phone-notch.png');
    await cdp('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  }
  await cdp('Emulation.setTouchEmulationEnabled', { enabled: false });
  await cdp('Emulation.setDeviceMetricsOverride', restore);
  await load();
  await waitFrames(10);
  await quietConsole('on phone-shaped screens');

  // The frames the page really shows: the browser's pace, drawing included (the median above
  // counts only the page's own work; WebGL draws in the browser's GPU process).
  const f0 = await frames(), t0 = Date.now();
  await sleep(3000);
  const intervalMs = (Date.now() - t0) / Math.max(1, (await frames()) - f0);
  const median = await js('return Module._HelixWebFrameMedianMs();');
  console.log(`page-test: frame median ${median.toFixed(2)} ms of the page's own work, ` +
    `${intervalMs.toFixed(2)} ms between frames shown (${(1000 / intervalMs).toFixed(1)} a second)`);
  writeFileSync(join(outDir, 'figures.json'),
    JSON.stringify({ firstFrameMs, frameMedianMs: median, frameIntervalMs: intervalMs, canvasBox }) + '\n');

  // Offline: once the service worker holds the game, a reload without the network comes up on
  // a playable menu, the stored language and scores with it.
  const controlled = await jsAsync(`const done = arguments[arguments.length - 1];
    navigator.serviceWorker.ready.then(() => done(true), () => done(false));`);
  check(controlled, 'the offline copy is ready');
  host.setOffline(true);
  let offlineFrame = 0;
  try { offlineFrame = await load(); } catch (e) { console.log(`page-test: offline load: ${e.message}`); }
  d = offlineFrame ? await dump() : {};
  check(offlineFrame > 0 && d.scene === 'MainScene' && d.prefs.LanguageStats === 7 && d.prefs.bestscore === best,
    `without the network a reload comes up on the menu (${Math.round(offlineFrame)} ms to the first frame)`);
  check(offlineFrame > 0 && await tapButton('GameStart') && await waitScene('GameScene'),
    'and PLAY starts a game there');
  host.setOffline(false);
  await quietConsole('offline');

  // A new build replaces the offline copy whole: its own version's cache, the old one gone.
  const source = join(work, 'source');
  cpSync(join(root, 'web'), source, { recursive: true });
  writeFileSync(join(source, 'index.html'),
    readFileSync(join(source, 'index.html'), 'utf8').replace('</body>', '<!-- next build --></body>'));
  execFileSync(process.execPath, [join(root, 'tools/web/finish-page.mjs'), source, served]);
  const version = /const VERSION = '([0-9a-f]+)'/.exec(readFileSync(join(served, 'sw.js'), 'utf8'))[1];
  await load();
  // The browser looks for a new service worker at every load; asked now, it need not wait for it.
  await js('navigator.serviceWorker.getRegistration().then((r) => r && r.update()).catch(() => {});');
  let caches = [];
  for (let i = 0; i < 600; i++) {
    caches = await jsAsync(`const done = arguments[arguments.length - 1]; caches.keys().then(done);`);
    if (caches.length === 1 && caches[0] === `helix-${version}`) break;
    await sleep(50);
  }
  await load();
  const marked = await js('return document.documentElement.innerHTML.includes("next build");');
  check(caches.length === 1 && caches[0] === `helix-${version}` && marked,
    `a new build takes the offline copy's place (caches ${JSON.stringify(caches)}, the new page ${marked ? '' : 'not '}served)`);
  await quietConsole('when a new build arrives');
} catch (e) {
  check(false, `the page test ran to its end: ${e.message}`);
}
await cleanup();
process.exit(end());
