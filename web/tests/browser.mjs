// What the browser tests and benchmarks share: the site served on 127.0.0.1, Debian's chromium
// started headless with a fresh profile, and a page of Lumora ready for input.
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.csv': 'text/csv',
};

export async function serveSite(siteDir) {
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname;
    const file = path.join(siteDir, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(siteDir)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function startChromium() {
  const profile = await mkdtemp(path.join(tmpdir(), 'lumora-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root (containers, CI); anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.LUMORA_CHROMIUM || '/usr/bin/chromium',
    headless: true, args, ignoreDefaultArgs: ['--enable-automation'],
  });
  return {
    browser,
    async close() {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Opens the site in `context` and waits for the program's first frame (or the page's refusal).
// `viewport` (puppeteer's) sets the page's size and devicePixelRatio first.
export async function openLumora(context, url, viewport = null) {
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.lumoraErrors = errors;
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(
    () => window.lumoraFirstFrame || !document.getElementById('message').hidden, { timeout: 30000 });
  return page;
}

// Runs a lumora-shot script in the page; resolves to { code, output }.
export async function runShot(page, script) {
  const answer = await page.evaluate((text) => Module.lumoraRun('lumora_web_shot', [text]), script);
  const newline = answer.indexOf('\n');
  return { code: Number(answer.slice(0, newline)), output: answer.slice(newline + 1) };
}

export async function state(page) {
  const { code, output } = await runShot(page, 'state\n');
  if (code !== 0) throw new Error('state failed: ' + output);
  return JSON.parse(output.trim());
}

// Resolves once every frame asked for has been shown.
export async function frameShown(page) {
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The 640 x 480 canvas as raw RGB bytes.
export async function canvasPixels(page) {
  const rgba = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(text);
  });
  return Buffer.from(rgba, 'base64');
}

// The canvas in its own pixels: { width, height, pixels } with pixels as RGB bytes.
export async function canvasImage(page) {
  const { width, height, rgb } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const chunks = [];
    for (let i = 0; i < data.length; i += 4 * 4096) {
      let text = '';
      for (let j = i; j < Math.min(data.length, i + 4 * 4096); j += 4) {
        text += String.fromCharCode(data[j], data[j + 1], data[j + 2]);
      }
      chunks.push(text);
    }
    return { width: canvas.width, height: canvas.height, rgb: btoa(chunks.join('')) };
  });
  return { width, height, pixels: Buffer.from(rgb, 'base64') };
}

export async function storageSettled(page) {
  await page.waitForFunction(() => window.lumoraStorage && window.lumoraStorage.pending === 0);
}
