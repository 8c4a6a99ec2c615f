// The page's first frame, after the page started (performance.now() when the first frame is
// drawn), in headless Chromium at a phone's screen: each profile in turn, ROUNDS rounds, medians.
//
//   node bench/web/first-frame.mjs PAGE-DIR [ROUNDS]
// Profiles: 412×915 points at 2.6 pixels a point (a common phone) and at 1.
import { resolve } from 'node:path';
import { openBrowser } from '../../tests/web/browser.mjs';

const pageDir = resolve(process.argv[2] || 'build/web');
const rounds = Math.max(1, Number(process.argv[3] || 5));
const profiles = [{ width: 412, height: 915, pixelRatio: 2.6 }, { width: 412, height: 915, pixelRatio: 1 }];
const median = (v) => { const s = [...v].sort((a, b) => a - b); const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const browsers = [];
try {
  for (const device of profiles) browsers.push(await openBrowser(pageDir, { device }));
  const times = profiles.map(() => []);
  // In turns, so that the machine's load falls on every profile alike; a fresh page each time
  // (its files come from the browser's cache after the first load, as a returning player's do).
  for (let round = 0; round < rounds; round++)
    for (let p = 0; p < profiles.length; p++)
      times[p].push(await browsers[p].firstFrame(`seed=1&lang=en&round=${round}`));
  profiles.forEach((d, p) => {
    const t = times[p];
    console.log(`page first frame at ${d.width}x${d.height}, ${d.pixelRatio} pixels a point: ` +
      `median ${Math.round(median(t))} ms, best ${Math.round(Math.min(...t))}, worst ` +
      `${Math.round(Math.max(...t))} (${t.length} loads)`);
  });
} finally {
  for (const b of browsers) await b.close();
}
