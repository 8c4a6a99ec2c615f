// The page's frame rate on a phone: headless Chromium (SwiftShader's WebGL 2, the software GL of a
// machine without a GPU) as a 412×915 phone at 2.6 device pixels per CSS pixel, touch only,
// playing: PLAY, then drags that turn the tower (a lost ball is retried, a finished level tapped
// away). It reports the frames the page showed (the browser's own frame callbacks): the median
// rate, the frames over 50 ms after the first second, the scale dynamic resolution chose for the
// 3D scene, the first frame's time after the page started, and a screenshot of the HUD's score at
// the screen's full resolution (the text must stay sharp while the scene under it is coarser).
// With --vs, another build of the page plays in turns with this one, round after round, so that
// the machine's load falls on both alike; each figure is the median of the rounds.
//
//   node bench/web/page-fps.mjs PAGE-DIR OUT-DIR [--seconds N] [--rounds R] [--vs OTHER-PAGE-DIR]
//
// A benchmark, not a test: it fails only when it cannot run. Only 127.0.0.1 is reached.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { openBrowser, sleep } from '../../tests/web/browser.mjs';
import { crop, readPngBuffer, writePng } from '../../tests/web/png.mjs';

const argv = process.argv.slice(2);
const option = (name, fallback) => { const i = argv.indexOf(name); return i >= 0 ? argv[i + 1] : fallback; };
const positional = argv.filter((a, i) => !a.startsWith('--') && !['--seconds', '--rounds', '--vs'].includes(argv[i - 1]));
const [pageDir, outDir] = positional.map((p) => resolve(p));
const seconds = Math.max(2, Number(option('--seconds', 10)) || 10);
const rounds = Math.max(1, Number(option('--rounds', 1)) || 1);
const other = option('--vs', '') ? resolve(option('--vs')) : '';
if (!pageDir || !outDir) {
  console.error('page-fps: usage: page-fps.mjs PAGE-DIR OUT-DIR [--seconds N] [--rounds R] [--vs OTHER-PAGE-DIR]');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const device = { width: 412, height: 915, pixelRatio: 2.6, touch: true };
const median = (v) => { const s = [...v].sort((a, b) => a - b); const n = s.length;
  return n === 0 ? 0 : n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };

// One round of play on an open browser: its figures, and the screenshot of its last frame.
async function play(browser) {
  const { call, js } = browser;
  const firstFrameMs = await browser.firstFrame('seed=1&lang=en');
  const toCss = (x, y) => js(`const r = document.getElementById('canvas').getBoundingClientRect();
    const p = Module.helixDump().page, k = r.width / p.canvas[0];
    return [Math.round(r.left + (p.frame[0] + arguments[0] * p.frame[2] / p.reference[0]) * k),
            Math.round(r.top + (p.frame[1] + arguments[1] * p.frame[3] / p.reference[1]) * k)];`, [x, y]);
  const touch = (steps) => call('POST', `/session/${browser.session}/actions`, { actions: [{ type: 'pointer',
    id: 'finger', parameters: { pointerType: 'touch' }, actions: steps }] });
  async function tap(operation) {
    const centre = await js('return Module.ccall("HelixWebButtonCentre", "string", ["string"], [arguments[0]]);', [operation]);
    if (!centre) return false;
    const [x, y] = await toCss(...centre.split(' ').map(Number));
    await touch([{ type: 'pointerMove', x, y, duration: 0 }, { type: 'pointerDown', button: 0 },
      { type: 'pause', duration: 40 }, { type: 'pointerUp', button: 0 }]);
    return true;
  }
  const scene = () => js('return Module.helixDump().scene;');
  for (let i = 0; i < 100 && !(await tap('GameStart')); i++) await sleep(50);
  for (let i = 0; i < 200 && (await scene()) !== 'GameScene'; i++) await sleep(20);
  // The browser's own frame callbacks. The game's state is read between drags only, and lightly:
  // a full dump is a long task that would itself make a frame late.
  await js(`window.helixBench = [];
    (function tick(t) { helixBench.push(t); requestAnimationFrame(tick); })(performance.now());`);
  const [x0, y] = await toCss(380, 1500);
  const t0 = Date.now();
  for (let drag = 0; Date.now() - t0 < seconds * 1000; drag++) {
    const dx = (drag % 4 === 3 ? -1 : 1) * 90;
    await touch([{ type: 'pointerMove', x: x0, y, duration: 0 }, { type: 'pointerDown', button: 0 },
      { type: 'pointerMove', x: x0 + dx, y, duration: 350, origin: 'viewport' }, { type: 'pointerUp', button: 0 }]);
    if (drag % 3 === 2) {
      const over = await js('const p = Module.helixDump().play; return p ? [p.gameOver, p.levelCompleted] : [false, false];');
      if (over[0]) await tap('GameReStart');
      else if (over[1]) await touch([{ type: 'pointerMove', x: x0, y, duration: 0 }, { type: 'pointerDown', button: 0 },
        { type: 'pause', duration: 40 }, { type: 'pointerUp', button: 0 }]);
    }
  }
  const times = await js('return window.helixBench;');
  const page = (await js('return Module.helixDump().page;'));
  const dpr = await js('return devicePixelRatio * document.getElementById("canvas").getBoundingClientRect().width;');
  const shot = Buffer.from(await call('GET', `/session/${browser.session}/screenshot`), 'base64');
  const intervals = [];
  for (let i = 1; i < times.length; i++) if (times[i] - times[0] > 1000) intervals.push(times[i] - times[i - 1]);
  const sorted = [...intervals].sort((a, b) => a - b);
  const m = median(intervals);
  return { fps: m ? 1000 / m : 0, medianMs: m, over50: intervals.filter((v) => v > 50).length, frames: intervals.length,
    p95Ms: sorted[Math.floor(sorted.length * 0.95)] || 0, worstMs: sorted[sorted.length - 1] || 0, sceneScale: page.sceneScale, firstFrameMs, page,
    screenPixelsPerCanvasPixel: dpr / page.canvas[0], shot };
}

const pages = other ? [pageDir, other] : [pageDir];
const browsers = [];
let status = 0;
try {
  for (const dir of pages) browsers.push(await openBrowser(dir, { device }));
  const results = pages.map(() => []);
  for (let round = 0; round < rounds; round++)
    for (let p = 0; p < pages.length; p++) results[p].push(await play(browsers[p]));

  // The HUD's score of this build's last round, as the screen shows it (its rectangle in the
  // layout, scenes/GameScene.cpp, at the top of the safe area).
  const last = results[0][results[0].length - 1];
  writeFileSync(join(outDir, 'play.png'), last.shot);
  const { page } = last;
  const k = last.screenPixelsPerCanvasPixel, perRef = page.frame[3] / page.reference[1];
  const safeWidth = page.reference[0] - page.safe[0] - page.safe[2];
  const left = page.frame[0] + (page.safe[0] + (safeWidth - 1080) / 2 + 140) * perRef;
  const top = page.frame[1] + (page.safe[1] + 350) * perRef;
  writePng(join(outDir, 'score.png'), crop(readPngBuffer(last.shot),
    [left * k, top * k, 800 * perRef * k, 240 * perRef * k].map(Math.round)));

  const summary = pages.map((dir, p) => {
    const r = results[p];
    const pick = (key) => median(r.map((x) => x[key]));
    return { page: dir, rounds: r.length, fps: +pick('fps').toFixed(1), medianMs: +pick('medianMs').toFixed(1),
      over50ms: pick('over50'), frames: pick('frames'), p95Ms: +pick('p95Ms').toFixed(1),
      worstMs: +pick('worstMs').toFixed(1), sceneScale: pick('sceneScale'), firstFrameMs: Math.round(pick('firstFrameMs')), canvas: r[0].page.canvas };
  });
  writeFileSync(join(outDir, 'fps.json'), JSON.stringify({ screen: '412x915@2.6', seconds, pages: summary }) + '\n');
  for (const s of summary)
    console.log(`page-fps: ${s.page} at 412x915, 2.6 pixels a point (canvas ${s.canvas.join('x')}), ${s.rounds} ` +
      `round${s.rounds > 1 ? 's' : ''} of ${seconds} s play: median ${s.fps} frames a second (${s.medianMs} ms), ` +
      `${s.over50ms} of ${s.frames} frames over 50 ms after the first second, 95th percentile ${s.p95Ms} ms, worst ${s.worstMs} ms; ` +
      `3D scene at ${s.sceneScale} of the canvas's pixels each way; first frame ${s.firstFrameMs} ms`);
  console.log(`page-fps: the HUD's score at full resolution: ${join(outDir, 'score.png')}`);
} catch (e) {
  console.error(`page-fps: could not run: ${e.message}`);
  status = 1;
}
for (const b of browsers) await b.close();
process.exit(status);
