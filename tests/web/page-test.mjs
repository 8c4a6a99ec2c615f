// The page in headless Chromium (SwiftShader's WebGL 2), driven through chromedriver as a player
// would: the menu comes up, a tap on PLAY starts the game, drags turn the tower until the ball is
// lost, the game-over panel is read through the page's own dump hook; a reload finds the best
// score kept in the browser's storage. Screenshots of the menu and the game-over screen are
// written for the pixel comparison, and the first frame's time after the page's start is printed.
//
//   node tests/web/page-test.mjs PAGE-DIR OUT-DIR
// Only 127.0.0.1 is reached. A missing browser or driver is a failure, with a message.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { openBrowser, sleep } from './browser.mjs';

const [pageDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log(`ok   ${what}`); } else { failed++; console.log(`FAIL ${what}`); }
  return ok;
}
mkdirSync(outDir, { recursive: true });
const browser = await openBrowser(pageDir);
const { call, js, session } = browser;
const cleanup = () => browser.close();

try {
  // HELIX_PAGE_LANG runs the same play in another system language (en by default).
  const query = `seed=1&lang=${process.env.HELIX_PAGE_LANG || "en"}`;
  // The first frame's time after the page started, in milliseconds.
  const load = () => browser.firstFrame(query);
  const dump = () => js('return Module.helixDump();');
  async function screenshot(name) {
    const png = await call('GET', `/session/${session}/screenshot`);
    writeFileSync(join(outDir, name), Buffer.from(png, 'base64'));
  }
  async function canvasPoint(x, y) {
    return js(`const r = document.getElementById('canvas').getBoundingClientRect();
      return [Math.round(r.left + arguments[0] * r.width / 1080), Math.round(r.top + arguments[1] * r.height / 1920)];`, [x, y]);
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

  const firstFrameMs = await load();
  console.log(`page-test: first frame ${Math.round(firstFrameMs)} ms after the page started`);
  await waitFrames(30);
  let d = await dump();
  check(d.scene === 'MainScene', `the menu comes up (scene ${d.scene})`);
  await screenshot('menu.png');
  // Where the game's frame is in the screenshot, for the comparison with the desktop's.
  const canvasBox = await js(`const r = document.getElementById('canvas').getBoundingClientRect();
    const k = window.devicePixelRatio || 1;
    return [r.left * k, r.top * k, r.width * k, r.height * k].map(Math.round);`);
  const bestBefore = d.prefs.bestscore ?? 0;

  check(await tapButton('GameStart'), 'PLAY is on the menu');
  for (let i = 0; i < 200 && (await dump()).scene !== 'GameScene'; i++) await sleep(20);
  d = await dump();
  check(d.scene === 'GameScene', `a tap on PLAY starts the game (scene ${d.scene})`);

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
  for (let i = 0; i < 200 && (await dump()).scene !== 'MainScene'; i++) await sleep(20);
  for (let i = 0; i < 300 && (await js('return window.helixStores;')) < 3; i++) await sleep(20);
  await waitFrames(30);
  const stores = await js('return window.helixStores;');
  check(stores >= 3, `a refused store is tried again until it is stored (${stores} tries)`);

  await load();
  await waitFrames(10);
  d = await dump();
  check(d.prefs.bestscore === best && d.saved && d.saved.bestscore === best,
    `after a reload the best score ${best} is still there (found ${d.prefs.bestscore})`);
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
  // back paused; continue closes the pause.
  check(await tapButton('GameStart'), 'PLAY is on the German menu');
  for (let i = 0; i < 200 && (await dump()).scene !== 'GameScene'; i++) await sleep(20);
  await waitFrames(10);
  await js('Module._HelixWebHidden(); Module._HelixWebShown();');
  await waitFrames(10);
  d = await dump();
  check(d.objects.StopObj && d.objects.StopObj.shown === true && d.timeScale === 0,
    'coming back to the page shows the pause panel');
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
  await linked(3, runText.slice(0, -6) + 'AAAAAA');
  for (let i = 0; i < 300 && (await dump()).runs.refusal !== 'damaged'; i++) await sleep(20);
  await waitFrames(20);
  d = await dump();
  check(d.runs.refusal === 'damaged' && d.objects.RunRefusalPannel.shown === true &&
    d.objects.RunDamagedText.text !== 'This run cannot be played: it is damaged.',
    `a damaged run is refused on a card in German ("${d.objects.RunDamagedText && d.objects.RunDamagedText.text}")`);
  await screenshot('run-refused.png');
  check(await tapButton('RefusalOk'), 'the refusal card has its button');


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
} catch (e) {
  check(false, `the page test ran to its end: ${e.message}`);
}
await cleanup();
console.log(`page-test: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
