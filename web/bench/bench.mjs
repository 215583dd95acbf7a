// The browser build beside the desktop build, in one run:
//   - page weight: football.wasm + .js + .data, raw and gzip -9 (beside the desktop program,
//     stripped, with the two font files it reads);
//   - time from navigation to the first frame in headless chromium at 390x844 (beside the
//     desktop window's own "first frame presented" figure under Xvfb);
//   - frame times over the last 20 s (its last round) of an autoplay match at pixel ratios 1, 2:
//     the time the frame's work takes in the page (engine, GL calls) and the interval between
//     frames, which includes the drawing in the browser's GPU process, median and worst (beside
//     the desktop's whole frame, render_bench's last round at 540x960 without multisampling);
//   - headless game seconds per wall second under node against the desktop program.
//
//   node web/bench/bench.mjs        (after web/build.sh and the release preset's build;
//                                    DISPLAY must name an X server for the desktop figures)
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, mkdtempSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { ConsoleLines, kPhone, launch, phone, serve } from '../../tests/web/page.mjs';

const root = new URL('../../', import.meta.url).pathname;
const web = join(root, 'build-web');
const native = join(root, 'build/release');
const kMatches = 5;
const kLastSeconds = 20;  // the frames of the match's last 20 s of wall time: its last round
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

function weight(files) {
  let raw = 0, gz = 0;
  for (const f of files) {
    const body = readFileSync(f);
    raw += body.length;
    gz += gzipSync(body, { level: 9 }).length;
  }
  return { raw, gz };
}

function nativeWeight() {
  const stripped = join(scratch, 'football');
  copyFileSync(join(native, 'football'), stripped);
  execFileSync('strip', [stripped]);
  const fonts = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'].map((f) => `/usr/share/fonts/truetype/dejavu/${f}`);
  return weight([stripped, ...fonts]);
}

// Every run starts from no stored settings (a stored level changes the match).
const scratch = mkdtempSync(join(tmpdir(), 'football-bench-'));
let runs = 0;
const freshSettings = () => ['--settings', join(scratch, `settings-${++runs}.json`)];

// Game seconds per wall second of one process playing kMatches headless autoplay matches in a
// row (the trace's game time runs on across them), the process' start included.
function gameSpeed(command, args) {
  const common = [...args, '--headless', '--autoplay', '--seed', '1', '--matches', String(kMatches)];
  const traced = spawnSync(command, [...common, ...freshSettings(), '--trace'], { encoding: 'utf8', maxBuffer: 1 << 28 });
  const times = traced.stderr.split('\n').filter((l) => /^\d+\.\d{3} /.test(l));
  const game = Number(times.at(-1).split(' ')[0]);
  const walls = [];
  for (let i = 0; i < 3; ++i) {
    const started = process.hrtime.bigint();
    const run = spawnSync(command, [...common, ...freshSettings()], { encoding: 'utf8' });
    walls.push(Number(process.hrtime.bigint() - started) / 1e9);
    if (run.status !== 0) throw new Error(`${command} ${common.join(' ')} failed: ${run.stderr}`);
  }
  return game / median(walls);
}

function nativeFirstFrame() {
  const runs = [];
  for (let i = 0; i < 5; ++i) {
    const r = spawnSync(join(native, 'football'), ['--frames', '3', ...freshSettings()], { encoding: 'utf8' });
    const m = r.stderr.match(/first frame presented (\d+) ms/);
    if (m) runs.push(Number(m[1]));
  }
  return runs.length ? median(runs) : NaN;
}

// render_bench's last round without multisampling (as on SwiftShader): frame wall median, p99.
function nativeFrames() {
  const r = spawnSync(join(native, 'render_bench'), ['--benchmark_format=json', '--benchmark_filter=LastRound/0'],
    { encoding: 'utf8' });
  if (r.status !== 0) return null;
  return JSON.parse(r.stdout).benchmarks[0] ?? null;
}

// Frame work and frame intervals over the last round of an autoplay match at `pixelRatio`.
async function lastRound(browser, url, pixelRatio) {
  const page = await (await phone(browser, pixelRatio)).newPage();
  const lines = new ConsoleLines(page);
  await page.goto(url + '?scene=2&autoplay&trace&seed=11');
  await lines.waitFor(/^first frame presented/, 30_000, 'first frame');
  await page.evaluate(() => {
    window.frameWork = []; window.frameGaps = []; window.frameStarts = []; let began = 0, previous = 0;
    Module.preMainLoop = () => {
      began = performance.now();
      if (previous) { frameGaps.push(began - previous); frameStarts.push(began); }
      previous = began;
    };
    Module.postMainLoop = () => { if (frameStarts.at(-1) === began) frameWork.push(performance.now() - began); };
  });
  await lines.waitFor(/ active "ResultPanel" true$/, 900_000, 'the results');
  const [work, gaps] = await page.evaluate((seconds) => {
    const from = frameStarts.findIndex((t) => t >= performance.now() - seconds * 1000);
    return [frameWork.slice(from), frameGaps.slice(from)];
  }, kLastSeconds);
  await page.context().close();
  return { pixelRatio, work, gaps };
}

async function pageFigures() {
  const server = await serve(web);
  const browser = await launch();
  try {
    const firsts = [];
    for (let i = 0; i < 3; ++i) {
      const page = await (await phone(browser)).newPage();
      const lines = new ConsoleLines(page);
      const started = Date.now();
      await page.goto(server.url + '?scene=2');
      await lines.waitFor(/^first frame presented/, 30_000, 'first frame');
      firsts.push(Date.now() - started);
      await page.context().close();
    }
    return { firsts, rounds: [await lastRound(browser, server.url, 1), await lastRound(browser, server.url, 2)] };
  } finally {
    await browser.close();
    await server.close();
  }
}

const page = weight(['football.wasm', 'football.js', 'football.data'].map((f) => join(web, f)));
const desktop = nativeWeight();
const { firsts, rounds } = await pageFigures();
const nativeFirst = process.env.DISPLAY ? nativeFirstFrame() : NaN;
const frames = process.env.DISPLAY ? nativeFrames() : null;
const nativeFrame = frames ? `${frames.frame_median_ms.toFixed(2)} / ${frames.frame_p99_ms.toFixed(2)} (p99) ms (render_bench, 540x960, llvmpipe)` : 'no display';
const nodeSpeed = gameSpeed('node', ['--no-experimental-fetch', join(web, 'football_node.js')]);
const nativeSpeed = gameSpeed(join(native, 'football'), []);

console.log('| figure | browser (headless chromium, SwiftShader; node) | desktop (native) |');
console.log('|---|---|---|');
console.log(`| program weight, raw | ${mb(page.raw)} | ${mb(desktop.raw)} |`);
console.log(`| program weight, gzip -9 | ${mb(page.gz)} | ${mb(desktop.gz)} |`);
console.log(`| start to first frame (median of 3 / 5) | ${median(firsts)} ms | ${nativeFirst} ms |`);
const spread = (v) => v.length ? `${median(v).toFixed(2)} / ${Math.max(...v).toFixed(2)} ms` : 'no frames';
for (const { pixelRatio, work, gaps } of rounds) {
  const size = `${kPhone.width * pixelRatio}x${kPhone.height * pixelRatio}`;
  console.log(`| last 20 s at ${size}: frame work in the page, median / worst | ${spread(work)} (${work.length} frames) | - |`);
  console.log(`| last 20 s at ${size}: whole frame (interval), median / worst | ${spread(gaps)} | ${nativeFrame} |`);
}
console.log(`| headless game seconds per wall second | ${nodeSpeed.toFixed(0)} (node) | ${nativeSpeed.toFixed(0)} |`);
console.log(`| node against native | ${(nodeSpeed / nativeSpeed).toFixed(2)}x | 1x |`);
