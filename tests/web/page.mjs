// What the browser checks share: a static server for build-web/ on loopback, Debian's
// chromium found on PATH (never a downloaded browser) driven by playwright-core, a phone-sized
// page with touch, and the page's console lines (the game's trace among them).
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

export const kPhone = { width: 390, height: 844 };
const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves the files of `folder` on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(folder) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(root, path === '/' ? 'index.html' : path);
    if (!file.startsWith(root + '/')) return response.writeHead(403).end();
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((closed) => server.close(closed)),
  })));
}

export function chromiumOnPath() {
  const found = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser || true']).toString().trim();
  if (!found) throw new Error('no chromium on PATH: install Debian\'s chromium (web/deps.sh)');
  return found;
}

// Headless chromium with software WebGL (SwiftShader) and none of its calls home.
export function launch() {
  return chromium.launch({
    executablePath: chromiumOnPath(),
    headless: true,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-quic', '--no-first-run',
    ],
  });
}

// A phone: 390x844 CSS pixels in portrait at the given pixel ratio, touch and no mouse.
export function phone(browser, pixelRatio = 2) {
  return browser.newContext({ viewport: kPhone, deviceScaleFactor: pixelRatio, hasTouch: true, isMobile: true });
}

// The page's console lines as they come, and waits for one that matches.
export class ConsoleLines {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.add(`pageerror: ${error.message}\n${error.stack}`));
  }
  add(text) {
    for (const line of text.split('\n')) {
      this.lines.push(line);
      this.waiters = this.waiters.filter((w) => !(w.pattern.test(line) && (w.found(line), true)));
    }
  }
  trace() { return this.lines.filter((l) => /^\d+\.\d{3} /.test(l)); }
  waitFor(pattern, timeoutMs, what) {
    const seen = this.lines.find((l) => pattern.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((found, failed) => {
      const timer = setTimeout(() => failed(new Error(`no ${what} within ${timeoutMs / 1000} s`)), timeoutMs);
      this.waiters.push({ pattern, found: (line) => { clearTimeout(timer); found(line); } });
    });
  }
}
