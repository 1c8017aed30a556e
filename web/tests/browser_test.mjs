// Lumora's browser build in Debian's headless chromium: the README gallery drawn in the page is
// byte for byte what the desktop's lumora-shot draws, on the canvas too; a saved draw survives a
// reload; a refused import changes nothing; a second tab is refused; the keys work.
// Usage: node browser_test.mjs NATIVE_BUILD_DIR SITE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng } from './png.mjs';
import { serveSite, startChromium, openLumora, runShot, state, frameShown, canvasPixels,
  canvasImage, storageSettled } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const nativeBuild = path.resolve(process.argv[2] || 'build');
const siteDir = path.resolve(process.argv[3] || 'build-web/site');
const kGalleryClock = '12:34:56.78';
const kBuiltInDrawCount = 1053;
const kPagePadding = 8;  // index.html's padding around the canvas's room

let site, chromium;
before(async () => {
  site = await serveSite(siteDir);
  chromium = await startChromium();
});
after(async () => {
  await chromium?.close();
  site?.server.close();
});

// The gallery's script, as docs/screenshots.sh runs it, cut after each shot.
function galleryChunks() {
  const text = readFileSync(path.join(root, 'docs/screenshots.sh'), 'utf8');
  const script = text.split('<<SCRIPT\n')[1].split('\nSCRIPT')[0];
  const chunks = [];
  let lines = [];
  for (const line of script.split('\n')) {
    lines.push(line);
    const shot = line.match(/^shot \$out\/(.+\.png)$/);
    if (shot) {
      chunks.push({ name: shot[1], lines });
      lines = [];
    }
  }
  return chunks;
}

function pixelsOf(pngBytes) {
  const { width, height, pixels } = decodePng(Buffer.from(pngBytes));
  assert.equal(width, 640);
  assert.equal(height, 480);
  return pixels;
}

// The first differing pixel, for a message a developer can act on.
function firstDifference(a, b) {
  for (let i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) {
      const p = Math.floor(i / 3);
      return `first difference at (${p % 640}, ${Math.floor(p / 640)})`;
    }
  }
  return 'same';
}

test('every gallery window is drawn in the page exactly as lumora-shot draws it', async () => {
  const chunks = galleryChunks();
  assert.ok(chunks.length >= 10, 'the gallery script was found');
  const nativeDir = mkdtempSync(path.join(tmpdir(), 'lumora-gallery-'));
  try {
    const nativeScript = chunks.flatMap((c) => c.lines).join('\n').replaceAll('$out', nativeDir);
    execFileSync(path.join(nativeBuild, 'lumora-shot'),
      ['--data-dir', path.join(nativeDir, 'data'), '--clock', kGalleryClock, '-'],
      { input: nativeScript + '\n' });

    const context = await chromium.browser.createBrowserContext();
    // A page whose room is the screen's own size: the canvas shows it pixel for pixel.
    const page = await openLumora(context, site.url + '?clock=' + kGalleryClock,
      { width: 640 + 2 * kPagePadding, height: 1000, deviceScaleFactor: 1 });
    await page.evaluate(() => Module.FS.mkdir('/shots'));
    for (const chunk of chunks) {
      const { code, output } = await runShot(page, chunk.lines.join('\n').replaceAll('$out', '/shots') + '\n');
      assert.equal(code, 0, `${chunk.name}: ${output}`);
      const native = pixelsOf(readFileSync(path.join(nativeDir, chunk.name)));
      const inPage = pixelsOf(Buffer.from(await page.evaluate((file) => {
        const bytes = Module.FS.readFile(file);
        let text = '';
        for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
        return btoa(text);
      }, '/shots/' + chunk.name), 'base64'));
      assert.ok(inPage.equals(native), `${chunk.name} in the page: ${firstDifference(inPage, native)}`);
      await frameShown(page);
      const shown = await canvasPixels(page);
      assert.ok(shown.equals(native), `${chunk.name} on the canvas: ${firstDifference(shown, native)}`);
    }
    assert.deepEqual(page.lumoraErrors, []);
    await context.close();
  } finally {
    rmSync(nativeDir, { recursive: true, force: true });
  }
});

// The page at a scale: the canvas becomes the largest 4:3 picture that fits the page's room in
// device pixels, drawn as the desktop window draws it, and a click on any canvas pixel that shows
// a launch button's corner opens that button's window (the pixel beside it does not).
const kLaunchButtons = [1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009];
const kExitProgram = 1010;
const kAnalysisExit = 1013;
const kScaledPages = [
  // 960 x 720 CSS px at ratio 1: the sharp scale 1.5. Of every three canvas columns (rows) the
  // first and last show one screen pixel each and the middle one blends the two.
  { name: 'sharp 1.5 at devicePixelRatio 1', room: [960, 720], ratio: 1, canvas: [960, 720] },
  // 640 x 480 CSS px at ratio 2: the whole scale 2 in device pixels, pixel for pixel.
  { name: 'whole 2 at devicePixelRatio 2', room: [640, 480], ratio: 2, canvas: [1280, 960] },
];

// The canvas pixels [first, end) that show screen pixel p of `count` along a canvas `length`.
function canvasSpan(p, length, count) {
  return [Math.ceil(p * length / count), Math.ceil((p + 1) * length / count)];
}

for (const scaled of kScaledPages) {
  test(`the canvas fits the page at a desktop scale: ${scaled.name}`, async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await openLumora(context, site.url + '?clock=' + kGalleryClock, {
      width: scaled.room[0] + 2 * kPagePadding, height: scaled.room[1] + 200,
      deviceScaleFactor: scaled.ratio,
    });
    await frameShown(page);
    const [width, height] = scaled.canvas;
    const shown = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    });
    assert.deepEqual(shown, { width, height, cssWidth: width / scaled.ratio,
      cssHeight: height / scaled.ratio });

    // The canvas against the screen as lumora-shot draws it.
    await page.evaluate(() => Module.FS.mkdir('/shots'));
    const { code, output } = await runShot(page, 'shot /shots/main.png\n');
    assert.equal(code, 0, output);
    const screen = pixelsOf(Buffer.from(await page.evaluate(() => {
      const bytes = Module.FS.readFile('/shots/main.png');
      let text = '';
      for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      return btoa(text);
    }), 'base64'));
    const canvas = await canvasImage(page);
    const at = (pixels, w, x, y, c) => pixels[(y * w + x) * 3 + c];
    let blended = 0;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const sx = Math.floor(x * 640 / width), sy = Math.floor(y * 480 / height);
        const whole = width % 640 === 0;
        if (whole || (x % 3 !== 1 && y % 3 !== 1)) {
          for (let c = 0; c < 3; ++c) {
            if (at(canvas.pixels, width, x, y, c) !== at(screen, 640, sx, sy, c)) {
              assert.fail(`canvas pixel (${x}, ${y}) is not screen pixel (${sx}, ${sy})`);
            }
          }
        } else if (y % 3 !== 1) {
          // Between screen pixels sx and sx + 1: each channel lies between theirs.
          let differs = false;
          for (let c = 0; c < 3; ++c) {
            const v = at(canvas.pixels, width, x, y, c);
            const a = at(screen, 640, sx, sy, c), b = at(screen, 640, sx + 1, sy, c);
            if (v < Math.min(a, b) || v > Math.max(a, b)) {
              assert.fail(`canvas pixel (${x}, ${y}) is not between its screen pixels`);
            }
            if (v !== a && v !== b) differs = true;
          }
          if (differs) ++blended;
        }
      }
    }
    if (width % 640 !== 0) assert.ok(blended > 1000, `sharp scale blends edges (${blended})`);

    // Clicks on the canvas pixels showing each corner of each launch button.
    const click = async (cx, cy) => {
      const point = await page.evaluate((x, y) => {
        const c = document.getElementById('screen');
        const r = c.getBoundingClientRect();
        return { x: r.left + (x + 0.5) * r.width / c.width, y: r.top + (y + 0.5) * r.height / c.height };
      }, cx, cy);
      await page.mouse.click(point.x, point.y);
      const view = (await state(page)).ViewState;
      if (view !== 0) await runShot(page, `button ${kAnalysisExit}\n`);
      return view;
    };
    const buttonRect = async (id) => (await page.evaluate(
      (b) => Module.lumoraRun('lumora_web_button', [String(b)]), id)).split(' ').map(Number);
    // A click beside a launch button may land on "Exit", which would end the program.
    const exit = await buttonRect(kExitProgram);
    const onExit = (cx, cy) => {
      const sx = Math.floor(cx * 640 / width), sy = Math.floor(cy * 480 / height);
      return sx >= exit[0] && sx < exit[2] && sy >= exit[1] && sy < exit[3];
    };
    for (const id of kLaunchButtons) {
      const [left, top, right, bottom] = await buttonRect(id);
      assert.ok(right > left && bottom > top, `button ${id} is on the screen`);
      for (const [px, py] of [[left, top], [right - 1, top], [left, bottom - 1], [right - 1, bottom - 1]]) {
        const [x0, x1] = canvasSpan(px, width, 640), [y0, y1] = canvasSpan(py, height, 480);
        assert.ok(x1 > x0 && y1 > y0);
        for (let cy = y0; cy < y1; ++cy) {
          for (let cx = x0; cx < x1; ++cx) {
            assert.equal(await click(cx, cy), id - 999, `button ${id}, canvas pixel (${cx}, ${cy})`);
          }
        }
        const outsideX = px === left ? x0 - 1 : x1, outsideY = py === top ? y0 - 1 : y1;
        if (onExit(outsideX, outsideY)) continue;
        assert.notEqual(await click(outsideX, outsideY), id - 999,
          `button ${id}: canvas pixel (${outsideX}, ${outsideY}) is beside it`);
      }
    }
    assert.deepEqual(page.lumoraErrors, []);
    await context.close();
  });
}

test('the canvas fits the page again when the page changes size', async () => {
  const context = await chromium.browser.createBrowserContext();
  const page = await openLumora(context, site.url + '?clock=' + kGalleryClock,
    { width: 960 + 2 * kPagePadding, height: 1000, deviceScaleFactor: 1 });
  await frameShown(page);
  assert.equal(await page.evaluate(() => document.getElementById('screen').width), 960);
  await page.setViewport({ width: 640 + 2 * kPagePadding, height: 1000, deviceScaleFactor: 1 });
  await page.waitForFunction(() => document.getElementById('screen').width === 640);
  await frameShown(page);
  // The whole canvas was put again, at the new scale.
  await page.evaluate(() => Module.FS.mkdir('/shots'));
  const { code, output } = await runShot(page, 'shot /shots/main.png\n');
  assert.equal(code, 0, output);
  const screen = pixelsOf(Buffer.from(await page.evaluate(() => {
    const bytes = Module.FS.readFile('/shots/main.png');
    let text = '';
    for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    return btoa(text);
  }), 'base64'));
  const shown = await canvasPixels(page);
  assert.ok(shown.equals(screen), `after the resize: ${firstDifference(shown, screen)}`);
  assert.deepEqual(page.lumoraErrors, []);
  await context.close();
});

// Waits for the program's dialog (lumora-shot's state) and returns it.
async function waitForDialog(page) {
  for (let i = 0; i < 100; ++i) {
    const { dialog } = await state(page);
    if (dialog) return dialog;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('no dialog opened');
}

// Screen pixel (x, y) to a point on the page, wherever and however large the canvas is shown.
async function screenPoint(page, x, y) {
  return page.evaluate((fx, fy) => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.left + (fx + 0.5) * r.width / 640, y: r.top + (fy + 0.5) * r.height / 480 };
  }, x, y);
}

test('a draw saved in the page is there after a reload', async () => {
  const context = await chromium.browser.createBrowserContext();
  let page = await openLumora(context, site.url);
  assert.equal((await state(page)).DrawCount, kBuiltInDrawCount);
  // To the entry of the next draw, then five numbers picked with the mouse on the canvas.
  let { code, output } = await runShot(page, 'button 1006\nbutton 1022\nbutton 1020\n');
  assert.equal(code, 0, output);
  const entry = await state(page);
  assert.equal(entry.ViewState, 13);
  const [clientX, clientY] = entry.windows.at(-1).client;
  for (const n of [4, 33, 19, 7, 26]) {
    const column = Math.floor((n - 1) / 7), row = (n - 1) % 7;
    const at = await screenPoint(page, clientX + 41 * column + 92, clientY + 39 * row + 158);
    await page.mouse.click(at.x, at.y);
  }
  ({ code, output } = await runShot(page, 'button 1000\nstate\n'));
  assert.equal(code, 0, output);
  assert.equal(JSON.parse(output.trim()).DrawCount, kBuiltInDrawCount + 1);
  await storageSettled(page);
  assert.equal(await page.evaluate(() => window.lumoraStorage.error), null);

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.lumoraFirstFrame);
  const after = await state(page);
  assert.equal(after.DrawCount, kBuiltInDrawCount + 1);
  ({ output } = await runShot(page, 'button 1002\nstate\n'));
  const csv = await page.evaluate(() => Module.lumoraRun('lumora_web_export'));
  assert.match(csv.trim().split('\n').at(-1), /^1053,1997-02-27,4,7,19,26,33$/);
  await context.close();
});

test('a draw the browser refuses to keep is reported not saved, and is not there after a reload', async () => {
  const context = await chromium.browser.createBrowserContext();
  const page = await openLumora(context, site.url);
  await storageSettled(page);
  let { code, output } = await runShot(page, 'button 1006\nbutton 1022\nbutton 1020\n');
  assert.equal(code, 0, output);
  const [clientX, clientY] = (await state(page)).windows.at(-1).client;
  for (const n of [1, 2, 3, 4, 5]) {
    const column = Math.floor((n - 1) / 7), row = (n - 1) % 7;
    const at = await screenPoint(page, clientX + 41 * column + 92, clientY + 39 * row + 158);
    await page.mouse.click(at.x, at.y);
  }
  // The browser refuses the next copy to IndexedDB, as it does when the site's quota is used
  // up. (Chromium's quota override does not make a small IndexedDB write fail, so the refusal
  // is given where the page asks for the copy.)
  await page.evaluate(() => {
    const syncfs = Module.FS.syncfs;
    Module.FS.syncfs = (populate, done) => populate ? syncfs(populate, done)
      : done(new DOMException('The quota has been exceeded.', 'QuotaExceededError'));
  });
  ({ code, output } = await runShot(page, 'button 1000\nstate\n'));
  assert.equal(code, 0, output);
  const after = JSON.parse(output.trim());
  assert.equal(after.DrawCount, kBuiltInDrawCount);
  assert.equal(after.dialog?.caption, 'Draw Not Saved');
  assert.notEqual(await page.evaluate(() => window.lumoraStorage.error), null);
  assert.match(await page.$eval('#storage', (e) => e.textContent), /refused to keep the history/);

  // What the browser kept is the history as it was: the refused draw is not there.
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.lumoraFirstFrame);
  assert.equal((await state(page)).DrawCount, kBuiltInDrawCount);
  await context.close();
});

test('a refused file shows lumora-data import\'s message in the program\'s dialog and leaves the history as it was', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'lumora-import-'));
  try {
    const bad = path.join(dir, 'results.csv');
    writeFileSync(bad, '2024-01-05,1,2,3,4,5\n2024-01-08,1,2,3,4,36\n');
    // Named as the page names a chosen file: by its name alone.
    const native = spawnSync(path.join(nativeBuild, 'lumora-data'),
      ['import', 'results.csv', '--data-dir', path.join(dir, 'data')], { encoding: 'utf8', cwd: dir });
    assert.equal(native.status, 1);
    const nativeMessage = native.stderr.trim().replace(/^lumora-data: /, '');
    assert.ok(nativeMessage.length > 0);

    const context = await chromium.browser.createBrowserContext();
    const page = await openLumora(context, site.url);
    const exportCsv = () => page.evaluate(() => Module.lumoraRun('lumora_web_export'));
    const before = await exportCsv();
    const input = await page.$('#file');
    await input.uploadFile(bad);
    const dialog = await waitForDialog(page);
    assert.equal(dialog.caption, 'Results Not Imported');
    assert.equal(dialog.texts[0], 'The history was not changed.');
    // The dialog wraps the message into lines; word for word it is lumora-data's.
    const words = (text) => text.split(/\s+/).filter((w) => w !== '').join(' ');
    assert.equal(words(dialog.texts[1]), words(nativeMessage));
    const { code, output } = await runShot(page, 'button 1\n');
    assert.equal(code, 0, output);
    assert.equal(await exportCsv(), before);
    assert.equal((await state(page)).DrawCount, kBuiltInDrawCount);
    await context.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a file given to the page is asked about, imported on OK, and there after a reload', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'lumora-import-'));
  try {
    const context = await chromium.browser.createBrowserContext();
    const page = await openLumora(context, site.url);
    const exported = await page.evaluate(() => Module.lumoraRun('lumora_web_export'));
    const file = path.join(dir, 'history.csv');
    writeFileSync(file, exported.trimEnd() + '\n1053,1997-02-27,1,2,3,4,5\n');
    await (await page.$('#file')).uploadFile(file);
    const question = await waitForDialog(page);
    assert.equal(question.caption, 'Import Results');
    assert.match(question.texts[0], /history\.csv/);
    const { code, output } = await runShot(page, 'button 1\nstate\n');
    assert.equal(code, 0, output);
    const after = JSON.parse(output.trim());
    assert.equal(after.dialog, null);
    assert.equal(after.DrawCount, kBuiltInDrawCount + 1);
    await storageSettled(page);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.lumoraFirstFrame);
    assert.equal((await state(page)).DrawCount, kBuiltInDrawCount + 1);
    await context.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('the Export link downloads the history as canonical CSV', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'lumora-export-'));
  try {
    const context = await chromium.browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: dir } });
    const page = await openLumora(context, site.url);
    await page.click('#export');
    const file = path.join(dir, 'lumora-history.csv');
    for (let i = 0; i < 100 && !existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
    const nativeDir = path.join(dir, 'native');
    const native = execFileSync(path.join(nativeBuild, 'lumora-data'), ['export', '--data-dir', nativeDir], { encoding: 'utf8' });
    assert.equal(readFileSync(file, 'utf8'), native);
    await context.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a second tab of the site is refused while the first holds the history', async () => {
  const context = await chromium.browser.createBrowserContext();
  const first = await openLumora(context, site.url);
  const second = await openLumora(context, site.url);
  const message = await second.$eval('#message', (e) => e.hidden ? '' : e.textContent);
  assert.match(message, /already open in another tab/);
  assert.equal(await second.evaluate(() => window.lumoraFirstFrame || null), null);
  assert.equal(await first.evaluate(() => document.getElementById('message').hidden), true);
  await context.close();
});

test('the keys reach the program: F10, arrows, Enter, Escape, Tab, Space and Alt', async () => {
  const context = await chromium.browser.createBrowserContext();
  const page = await openLumora(context, site.url);
  await page.focus('#screen');
  // The menu bar by keyboard: F10, down into "About", Enter chooses it.
  await page.keyboard.press('F10');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.match((await state(page)).dialog?.caption ?? '', /^About/);
  await page.keyboard.press('Escape');
  assert.equal((await state(page)).dialog, null);
  // Tab gives the first launch button the focus, Space presses it.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  assert.equal((await state(page)).ViewState, 1);
  // Alt alone opens the menu bar, Escape closes it again: nothing else happens.
  await page.keyboard.press('Alt');
  await page.keyboard.press('Escape');
  const { output } = await runShot(page, 'button 1013\nstate\n');
  const after = JSON.parse(output.trim());
  assert.equal(after.ViewState, 0);
  assert.equal(after.dialog, null);
  await context.close();
});

test('a finger works as the mouse, and an idle page asks for no frames', async () => {
  const context = await chromium.browser.createBrowserContext();
  const page = await openLumora(context, site.url);
  await storageSettled(page);
  await frameShown(page);
  // Nothing happens on the page: the program asks the browser for no frame at all.
  const asked = await page.evaluate(() => new Promise((resolve) => {
    let count = 0;
    const request = window.requestAnimationFrame;
    window.requestAnimationFrame = (f) => { ++count; return request(f); };
    setTimeout(() => { window.requestAnimationFrame = request; resolve(count); }, 500);
  }));
  assert.equal(asked, 0);
  // A tap on "Frequency Analyses" opens its window, as a click does.
  const [clientX, clientY] = (await state(page)).windows[0].client;
  const at = await screenPoint(page, clientX + 124, clientY + 277);
  await page.touchscreen.tap(at.x, at.y);
  assert.equal((await state(page)).ViewState, 1);
  await context.close();
});

test('closing the main window ends the program, and the page says so', async () => {
  const context = await chromium.browser.createBrowserContext();
  const page = await openLumora(context, site.url);
  const { code } = await runShot(page, 'close\n');
  assert.equal(code, 0);
  assert.match(await page.$eval('#message', (e) => e.hidden ? '' : e.textContent), /Lumora has ended/);
  // Input after the end reaches nothing and breaks nothing.
  await page.mouse.click(100, 100);
  await page.keyboard.press('Tab');
  assert.deepEqual(page.lumoraErrors, []);
  await context.close();
});
