// Headless Chromium (SwiftShader's WebGL 2) on the page, driven through chromedriver: what the
// page test and the page's benchmarks share. The page is served from PAGE-DIR on 127.0.0.1 as a
// web host serves it (tools/web/serve.mjs: the compressed copies, revalidation), and the driver
// listens there only. A missing browser or driver ends the process with a message.
//
// The browser composites on its (software) GPU as a phone does; Chromium's software compositing
// (--disable-gpu) reads WebGL back every frame, which no phone does, and warns of it.
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { startPageServer } = await import(join(root, 'tools/web/serve.mjs'));

function which(name) {
  try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { return ''; }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Serves `pageDir` and starts a browser session on it. `device` ({ width, height, pixelRatio })
/// emulates a phone's screen (touch, and its pixels per point); without it the window is
/// `windowSize` ("W,H") at one pixel per point. With `copy`, the page is served from a copy that
/// the caller may change (`servedDir`), as a new build would. `softwareCompositing` composites as
/// Chromium does without a GPU process (--disable-gpu). Returns the session's calls (`cdp` for the
/// DevTools protocol, `consoleSays` for what the console said at error or warning level since the
/// last call), the server (`host`: its request log, setOffline); close() ends it all.
export async function openBrowser(pageDir, { windowSize = '540,960', device = null, copy = false,
  softwareCompositing = false } = {}) {
  const chromium = process.env.HELIX_CHROMIUM || which('chromium') || which('chromium-browser');
  const driver = process.env.HELIX_CHROMEDRIVER || which('chromedriver');
  if (!chromium || !driver) {
    console.error('Chromium and chromedriver are needed (Debian packages chromium and ' +
      'chromium-driver; scripts/install-deps installs them); set HELIX_CHROMIUM / HELIX_CHROMEDRIVER ' +
      'for a browser elsewhere');
    process.exit(1);
  }
  if (!existsSync(join(pageDir, 'index.html'))) {
    console.error(`no page in ${pageDir} (scripts/web --no-serve builds it)`);
    process.exit(1);
  }
  const work = mkdtempSync(join(tmpdir(), 'helix-chromium-'));
  const servedDir = copy ? join(work, 'page') : pageDir;
  if (copy) cpSync(pageDir, servedDir, { recursive: true });
  const host = await startPageServer({ dir: servedDir });

  const driverPort = 9515 + Math.floor(Math.random() * 2000);
  const driverProc = spawn(driver, [`--port=${driverPort}`, '--allowed-ips=127.0.0.1'], { stdio: 'ignore' });
  const profile = join(work, 'profile');
  const base = `http://127.0.0.1:${driverPort}`;
  async function call(method, path, body) {
    const res = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' },
      body: body ? JSON.stringify(body) : undefined });
    const json = await res.json();
    if (json.value && json.value.error) throw new Error(`${path}: ${json.value.message}`);
    return json.value;
  }
  let session = null;
  async function close() {
    try { if (session) await call('DELETE', `/session/${session}`); } catch {}
    driverProc.kill();
    host.server.close();
    rmSync(work, { recursive: true, force: true });
  }
  for (let i = 0; ; i++) {
    try { await call('GET', '/status'); break; } catch (e) {
      if (i > 100) { await close(); throw new Error('chromedriver did not start'); }
      await sleep(100);
    }
  }
  // No autoplay switch: the page lives with the browser's rule that sound waits for a touch.
  const args = ['--headless', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--window-size=${device ? `${device.width},${device.height}` : windowSize}`];
  if (softwareCompositing) args.push('--disable-gpu');
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const chromeOptions = { binary: chromium, args };
  if (device) chromeOptions.mobileEmulation = { deviceMetrics: device };
  const s = await call('POST', '/session', { capabilities: { alwaysMatch: {
    browserName: 'chrome', 'goog:loggingPrefs': { browser: 'ALL' }, 'goog:chromeOptions': chromeOptions } } });
  session = s.sessionId;
  const js = (script, a = []) => call('POST', `/session/${session}/execute/sync`, { script, args: a });
  const jsAsync = (script, a = []) => call('POST', `/session/${session}/execute/async`, { script, args: a });
  const cdp = (cmd, params = {}) => call('POST', `/session/${session}/goog/cdp/execute`, { cmd, params });
  async function consoleSays() {
    const entries = await call('POST', `/session/${session}/se/log`, { type: 'browser' });
    return entries.filter((e) => e.level === 'SEVERE' || e.level === 'WARNING')
      .map((e) => `${e.level}: ${e.message}`);
  }
  await call('POST', `/session/${session}/timeouts`, { script: 30000 });
  const pageUrl = (query) => `http://127.0.0.1:${host.port}/?${query}`;
  /// Opens the page at `query` and waits for its first frame: milliseconds after the page started.
  async function firstFrame(query) {
    await call('POST', `/session/${session}/url`, { url: pageUrl(query) });
    return jsAsync(`const done = arguments[arguments.length - 1];
      (function poll() {
        if (window.Module && Module.calledRun && Module._HelixWebFrames() > 0) done(performance.now());
        else setTimeout(poll, 5);
      })();`);
  }
  return { call, js, jsAsync, cdp, consoleSays, session, pageUrl, firstFrame, close, host, servedDir };
}
