// Serves the page folder (build/web/) as a static web host would: the right types, the gzip or
// brotli copy when the browser takes it (Content-Encoding), and revalidation (ETag) so that a
// new build is seen at once. Used by scripts/web and by the page's tests.
//
//   node tools/web/serve.mjs PAGE-DIR [--port N] [--lan]
//
// Without --lan only this machine can reach it (127.0.0.1). With --lan every address of the
// machine serves it, so a phone on the same network can open the game, though browsers keep
// the offline app (the service worker) to https and to localhost.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

/// Starts serving `dir` on `host`:`port` (0: any free port). Resolves to { server, port, log,
/// setOffline }: `log` lists every request as "METHOD PATH STATUS ENCODING"; setOffline(true)
/// drops every connection from then on, as a phone without the network sees it.
export async function startPageServer({ dir, host = '127.0.0.1', port = 0 }) {
  const root = resolve(dir);
  const log = [];
  let offline = false;
  const etags = new Map();
  const etagOf = (file) => {
    const st = statSync(file);
    const key = `${file}:${st.size}:${st.mtimeMs}`;
    if (!etags.has(key)) etags.set(key, '"' + createHash('sha1').update(readFileSync(file)).digest('hex').slice(0, 20) + '"');
    return etags.get(key);
  };
  const server = createServer((req, res) => {
    if (offline) { req.socket.destroy(); return; }
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    const note = (status, encoding = '') => log.push(`${req.method} ${path} ${status} ${encoding}`.trim());
    if ((file !== root && !file.startsWith(root + sep)) || !existsSync(file) || !statSync(file).isFile() ||
        (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      note(404);
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    let body = file, encoding = '';
    for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${name}\\b`).test(accepts) && existsSync(file + suffix)) {
        body = file + suffix;
        encoding = name;
        break;
      }
    }
    const headers = {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      // Always asked again (an unchanged file costs a 304): a new build is seen at the next load.
      'Cache-Control': 'no-cache',
      'ETag': etagOf(body),
      'Vary': 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, headers);
      res.end();
      note(304, encoding);
      return;
    }
    const bytes = readFileSync(body);
    headers['Content-Length'] = bytes.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : bytes);
    note(200, encoding);
  });
  await new Promise((ok, fail) => { server.once('error', fail); server.listen(port, host, ok); });
  return { server, port: server.address().port, log, setOffline: (on) => { offline = on; } };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let dir = '', port = 8080, lan = false;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--lan') lan = true;
    else dir = args[i];
  }
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('serve: usage: serve.mjs PAGE-DIR [--port N] [--lan]');
    process.exit(2);
  }
  if (!existsSync(join(dir, 'index.html'))) {
    console.error(`serve: no page in ${dir} (scripts/web --no-serve builds it)`);
    process.exit(1);
  }
  try {
    const { port: at } = await startPageServer({ dir, host: lan ? '0.0.0.0' : '127.0.0.1', port });
    console.log(`web: serving ${dir} at http://localhost:${at}/ (this machine only)`);
    if (lan) {
      const addresses = Object.values(networkInterfaces()).flat()
        .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
      console.log('web: --lan: every device on this network can open it too:');
      for (const a of addresses) console.log(`       http://${a}:${at}/`);
      console.log('     a phone plays it there, but installing it and playing offline need https or');
      console.log('     localhost (browsers allow service workers nowhere else)');
    }
    console.log('     (Ctrl-C stops)');
  } catch (e) {
    console.error(`serve: cannot listen on port ${port}: ${e.message}`);
    process.exit(1);
  }
}
