// A small PNG reader (8-bit grey, RGB, RGBA; not interlaced) and the comparison of two
// screenshots: both are averaged over blocks of the same share of the frame, so that a
// difference in size or in the edges' smoothing counts little, and a missing or moved object a lot.
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateSync, inflateSync } from 'node:zlib';

export function readPng(file) {
  return readPngBuffer(readFileSync(file), file);
}

/// The same from the bytes of a PNG (a screenshot as the browser hands it over).
export function readPngBuffer(buf, file = 'the picture') {
  let pos = 8, width = 0, height = 0, type = 0, depth = 0;
  const data = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('ascii', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; type = body[9];
      if (depth !== 8 || body[12] !== 0) throw new Error(`${file}: only 8-bit, non-interlaced PNG`);
    } else if (kind === 'IDAT') data.push(body);
    pos += 12 + len;
  }
  const channels = { 0: 1, 2: 3, 6: 4 }[type];
  if (!channels) throw new Error(`${file}: colour type ${type} is not read here`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      px[y * stride + x] = v & 255;
    }
  }
  const rgb = (x, y) => { const i = y * stride + x * channels;
    return channels === 1 ? [px[i], px[i], px[i]] : [px[i], px[i + 1], px[i + 2]]; };
  return { width, height, rgb };
}

/// Writes `img` as an 8-bit RGB PNG.
export function writePng(file, img) {
  const raw = Buffer.alloc(img.height * (img.width * 3 + 1));
  for (let y = 0; y < img.height; y++)
    for (let x = 0; x < img.width; x++) raw.set(img.rgb(x, y), y * (img.width * 3 + 1) + 1 + x * 3);
  const table = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = table[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (kind, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(kind, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(img.width, 0);
  ihdr.writeUInt32BE(img.height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}

/// The part of `img` at x, y of size w × h.
export function crop(img, [x, y, w, h]) {
  return { width: w, height: h, rgb: (px, py) => img.rgb(x + px, y + py) };
}

/// Mean absolute difference per channel (0-255) between the two images averaged over cols x rows
/// blocks, and the share of blocks that differ by more than `far`.
export function compare(a, b, cols = 54, rows = 96, far = 40) {
  const blocks = (img) => {
    const out = [];
    for (let by = 0; by < rows; by++) for (let bx = 0; bx < cols; bx++) {
      const x0 = Math.floor(bx * img.width / cols), x1 = Math.floor((bx + 1) * img.width / cols);
      const y0 = Math.floor(by * img.height / rows), y1 = Math.floor((by + 1) * img.height / rows);
      const s = [0, 0, 0]; let n = 0;
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) { const p = img.rgb(x, y); s[0] += p[0]; s[1] += p[1]; s[2] += p[2]; n++; }
      out.push(s.map((v) => v / Math.max(n, 1)));
    }
    return out;
  };
  const ba = blocks(a), bb = blocks(b);
  let sum = 0, farCount = 0;
  for (let i = 0; i < ba.length; i++) {
    const d = (Math.abs(ba[i][0] - bb[i][0]) + Math.abs(ba[i][1] - bb[i][1]) + Math.abs(ba[i][2] - bb[i][2])) / 3;
    sum += d; if (d > far) farCount++;
  }
  return { mean: sum / ba.length, farShare: farCount / ba.length };
}
