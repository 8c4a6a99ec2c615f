// Headless Chromium (SwiftShader's WebGL 2) on the page, driven through chromedriver: what the
// page test and the page's benchmarks share. The page is served from PAGE-DIR on 127.0.0.1 and
// the driver listens there only. A missing browser or driver ends the process with a message.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';

function which(name) {
  try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { return ''; }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Serves `pageDir` and starts a browser session on it. `device` ({ width, height, pixelRatio })
/// emulates a phone's screen; without it the window is `windowSize` ("W,H") at one pixel per
/// point. Returns the session's calls; close() ends it all.
export async function openBrowser(pageDir, { windowSize = '540,960', device = null } = {}) {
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
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream' };
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://127.0.0.1').pathname;
    const file = join(pageDir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(pageDir) || !existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const pagePort = server.address().port;

  const driverPort = 9515 + Math.floor(Math.random() * 2000);
  const driverProc = spawn(driver, [`--port=${driverPort}`, '--allowed-ips=127.0.0.1'], { stdio: 'ignore' });
  const profile = mkdtempSync(join(tmpdir(), 'helix-chromium-'));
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
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  for (let i = 0; ; i++) {
    try { await call('GET', '/status'); break; } catch (e) {
      if (i > 100) { await close(); throw new Error('chromedriver did not start'); }
      await sleep(100);
    }
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--window-size=${device ? `${device.width},${device.height}` : windowSize}`,
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const chromeOptions = { binary: chromium, args };
  if (device) chromeOptions.mobileEmulation = { deviceMetrics: device };
  const s = await call('POST', '/session', { capabilities: { alwaysMatch: {
    browserName: 'chrome', 'goog:chromeOptions': chromeOptions } } });
  session = s.sessionId;
  const js = (script, a = []) => call('POST', `/session/${session}/execute/sync`, { script, args: a });
  const jsAsync = (script, a = []) => call('POST', `/session/${session}/execute/async`, { script, args: a });
  await call('POST', `/session/${session}/timeouts`, { script: 30000 });
  const pageUrl = (query) => `http://127.0.0.1:${pagePort}/?${query}`;
  /// Opens the page at `query` and waits for its first frame: milliseconds after the page started.
  async function firstFrame(query) {
    await call('POST', `/session/${session}/url`, { url: pageUrl(query) });
    return jsAsync(`const done = arguments[arguments.length - 1];
      (function poll() {
        if (window.Module && Module.calledRun && Module._HelixWebFrames() > 0) done(performance.now());
        else setTimeout(poll, 5);
      })();`);
  }
  return { call, js, jsAsync, session, pageUrl, firstFrame, close };
}
