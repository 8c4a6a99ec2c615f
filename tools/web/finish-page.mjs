// Finishes the page after the link: copies the page's own files (index.html, the manifest, the
// icons) beside helix.js, helix.wasm and helix.data, writes the service worker with the build's
// version (a hash of every file the page serves) and the list of those files, and writes a gzip
// and a brotli copy of each file worth compressing, for a server to send to browsers that take
// them.
//
//   node tools/web/finish-page.mjs SOURCE-WEB-DIR PAGE-DIR
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync,
  writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [source, page] = process.argv.slice(2);
if (!source || !page) {
  console.error('finish-page: usage: finish-page.mjs SOURCE-WEB-DIR PAGE-DIR');
  process.exit(2);
}
for (const f of ['helix.js', 'helix.wasm', 'helix.data']) {
  if (!existsSync(join(page, f))) {
    console.error(`finish-page: ${join(page, f)} is missing (the link writes it)`);
    process.exit(1);
  }
}

const own = ['index.html', 'manifest.webmanifest',
  ...readdirSync(join(source, 'icons')).filter((f) => f.endsWith('.png')).sort().map((f) => `icons/${f}`)];
mkdirSync(join(page, 'icons'), { recursive: true });
for (const f of own) copyFileSync(join(source, f), join(page, f));

// Everything the game needs to start, the page's own address first.
const files = [...own, 'helix.js', 'helix.wasm', 'helix.data'];
const hash = createHash('sha256');
for (const f of files) hash.update(f).update('\0').update(readFileSync(join(page, f))).update('\0');
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(source, 'sw.js'), 'utf8')
  .replace('@HELIX_VERSION@', version)
  .replace('/*@HELIX_FILES@*/', ['./', ...files].map((f) => JSON.stringify(f)).join(', '));
writeFileSync(join(page, 'sw.js'), worker);

// Compressed copies; images are compressed already. A copy whose file is gone goes too.
const compressible = (f) => /\.(html|js|wasm|data|webmanifest)$/.test(f);
const all = (dir) => readdirSync(dir).flatMap((f) => {
  const p = join(dir, f);
  return statSync(p).isDirectory() ? all(p) : [relative(page, p)];
});
for (const f of all(page)) {
  const base = f.replace(/\.(gz|br)$/, '');
  if (base !== f && (!existsSync(join(page, base)) || !compressible(base))) rmSync(join(page, f));
}
for (const f of [...files, 'sw.js'].filter(compressible)) {
  const bytes = readFileSync(join(page, f));
  writeFileSync(join(page, f + '.gz'), gzipSync(bytes, { level: 9 }));
  writeFileSync(join(page, f + '.br'), brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 9, [constants.BROTLI_PARAM_LGWIN]: 24,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
}
console.log(`finish-page: version ${version}, ${files.length} files`);
