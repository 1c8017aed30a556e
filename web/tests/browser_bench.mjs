// The browser build's budgets, measured in Debian's headless chromium on this machine and
// printed as one table: the download (.wasm + .js after gzip), page load to the first frame,
// and the script time of a click that opens a window. Figures, not a pass or fail.
// Usage: node browser_bench.mjs SITE_DIR
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { serveSite, startChromium, openLumora, runShot, state, frameShown } from './browser.mjs';

const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const kRuns = 15;
const kBudgets = { gzipBytes: 1.5e6, firstFrameMs: 300, clickScriptMs: 5 };

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rows = [];
function row(name, value, unit, budget) {
  rows.push({ name, value, unit, budget, within: value <= budget ? 'yes' : 'NO' });
}

const gzipped = ['lumora.wasm', 'lumora.js'].map((f) =>
  gzipSync(readFileSync(path.join(siteDir, f)), { level: 9 }).length);
row('lumora.wasm + lumora.js after gzip -9', gzipped[0] + gzipped[1], 'bytes', kBudgets.gzipBytes);

const site = await serveSite(siteDir);
const chromium = await startChromium();
try {
  // First start (the built-in history written to the browser's storage) and a later one.
  const firstStarts = [], reloads = [];
  for (let i = 0; i < kRuns; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await openLumora(context, site.url);
    firstStarts.push(await page.evaluate(() => window.lumoraFirstFrame));
    await page.waitForFunction(() => window.lumoraStorage.pending === 0);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.lumoraFirstFrame);
    reloads.push(await page.evaluate(() => window.lumoraFirstFrame));
    await context.close();
  }
  row('load to first frame, first start (median)', median(firstStarts), 'ms', kBudgets.firstFrameMs);
  row('load to first frame, first start (worst)', Math.max(...firstStarts), 'ms', kBudgets.firstFrameMs);
  row('load to first frame, later start (median)', median(reloads), 'ms', kBudgets.firstFrameMs);
  row('load to first frame, later start (worst)', Math.max(...reloads), 'ms', kBudgets.firstFrameMs);

  // A mouse click on "Frequency Analyses" until its window is on the canvas: the page's script
  // time as chromium counts it (input handling, the paint, the frame's putImageData).
  const context = await chromium.browser.createBrowserContext();
  const page = await openLumora(context, site.url);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  const scriptSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'ScriptDuration').value;
  const [clientX, clientY] = (await state(page)).windows[0].client;
  const at = await page.evaluate((x, y) => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / 640, y: r.top + (y + 0.5) * r.height / 480 };
  }, clientX + 124, clientY + 277);
  const clicks = [];
  for (let i = 0; i < kRuns; ++i) {
    await frameShown(page);
    const before = await scriptSeconds();
    await page.mouse.click(at.x, at.y);
    await frameShown(page);
    const after = await scriptSeconds();
    const opened = await state(page);
    if (opened.ViewState !== 1) throw new Error('the click did not open the frequency window');
    clicks.push((after - before) * 1000);
    await runShot(page, 'button 1013\n');
  }
  row('click that opens a window, script time (median)', median(clicks), 'ms', kBudgets.clickScriptMs);
  row('click that opens a window, script time (worst)', Math.max(...clicks), 'ms', kBudgets.clickScriptMs);
  await context.close();
} finally {
  await chromium.close();
  site.server.close();
}

const width = Math.max(...rows.map((r) => r.name.length));
console.log(`${'budget'.padEnd(width)}  ${'measured'.padStart(12)}  ${'limit'.padStart(12)}  within`);
for (const r of rows) {
  const value = r.unit === 'ms' ? r.value.toFixed(2) + ' ms' : r.value + ' B';
  const limit = r.unit === 'ms' ? r.budget + ' ms' : r.budget + ' B';
  console.log(`${r.name.padEnd(width)}  ${value.padStart(12)}  ${limit.padStart(12)}  ${r.within}`);
}
