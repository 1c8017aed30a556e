// Writes docs/screenshots/web.png: the page in headless chromium, the main window on its canvas,
// on the built-in history with the gallery's fixed clock.
// Usage: node page_screenshot.mjs SITE_DIR OUTPUT.png
import path from 'node:path';
import { serveSite, startChromium, openLumora, frameShown } from './browser.mjs';

const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const output = path.resolve(process.argv[3] || 'docs/screenshots/web.png');
const site = await serveSite(siteDir);
const chromium = await startChromium();
try {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 760, height: 640 });
  await page.close();
  const shown = await openLumora(context, site.url + '?clock=12:34:56.78');
  await shown.setViewport({ width: 760, height: 640 });
  await frameShown(shown);
  await shown.screenshot({ path: output });
  await context.close();
} finally {
  await chromium.close();
  site.server.close();
}
