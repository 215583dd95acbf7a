// Opens a balancing report in Debian's headless chromium and checks that it renders, that its
// plots are drawn and visible, that it loads nothing from elsewhere, and that every number in
// its tables is what the summaries beside it (JSON lines) give, computed here on their own.
//
//   node check.mjs REPORT.html SUMMARIES.jsonl [SCREENSHOT.png]
//
// Exit code 0 when everything holds, 1 with one line per fault otherwise. The whole check is
// bounded by a timeout, so a browser that does not start or a page that does not load fails
// rather than hangs.
import { chromium } from 'playwright-core';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [pagePath, linesPath, screenshotPath] = process.argv.slice(2);
if (!pagePath || !linesPath) {
  console.error('usage: node check.mjs REPORT.html SUMMARIES.jsonl [SCREENSHOT.png]');
  process.exit(2);
}
const watchdog = setTimeout(() => {
  console.error('check.mjs: timed out after 90 s');
  process.exit(1);
}, 90_000);

const faults = [];
const fault = (text) => faults.push(text);

// --- the expected numbers, from the summaries ---

const summaries = readFileSync(linesPath, 'utf8').split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));

function wilson(wins, n) {
  const z = 1.959963984540054;
  const p = wins / n;
  const centre = (p + (z * z) / (2 * n)) / (1 + (z * z) / n);
  const half = (z * Math.sqrt((p * (1 - p)) / n + (z * z) / (4 * n * n))) / (1 + (z * z) / n);
  return [Math.max(0, centre - half), Math.min(1, centre + half)];
}

function margin(s) {
  const c = s.competitors;
  return c.player.score - Math.max(c.opponent0.score, c.opponent1.score);
}

function expectedStats(matches) {
  const n = matches.length;
  const sum = (f) => matches.reduce((a, s) => a + f(s), 0);
  const player = (key) => sum((s) => s.competitors.player[key]);
  const wins = matches.filter((s) => s.winner === 'player').length;
  const [low, high] = wilson(wins, n);
  const goals = player('goals');
  return {
    matches: n,
    win_rate: (100 * wins) / n,
    win_low: 100 * low,
    win_high: 100 * high,
    points_player: player('score') / n,
    points_opponent0: sum((s) => s.competitors.opponent0.score) / n,
    points_opponent1: sum((s) => s.competitors.opponent1.score) / n,
    match_seconds: sum((s) => s.game_seconds) / n,
    shots_per_goal: goals > 0 ? player('shots') / goals : 0,
    keeper_saves: player('keeper_blocks') / n,
    keeper_knock_overs: player('keeper_knock_overs') / n,
    obstacle_knockdowns: player('obstacle_knockdowns') / n,
    pyramid_knockdowns: player('pyramid_knockdowns') / n,
    target_knockdowns: player('target_knockdowns') / n,
    two_point_goals: player('two_point_goals') / n,
    fever_balls: player('fever_balls') / n,
    wind: sum((s) => Math.abs(s.competitors.player.wind)) / n,
  };
}

// The matches of a series: those the bot played at its skill, or all of them for a player's
// growing skill.
const ofSeries = (key) => (key === 'player' ? summaries : summaries.filter((s) => s.bot_skill === Number(key)));

// A shown number agrees when it is the expected one rounded to the decimals it shows.
function agrees(shown, expected) {
  const decimals = (shown.split('.')[1] || '').length;
  return Math.abs(Number(shown) - expected) <= 0.5 * 10 ** -decimals + 1e-9;
}

// --- the page ---
// Playwright starts chromium with a fresh profile of its own; the flags keep it off the
// network, which this check never needs.

const root = process.getuid?.() === 0; // chromium's sandbox cannot start as root
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: !root,
  timeout: 30_000,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  page.setDefaultTimeout(20_000);
  page.on('request', (r) => {
    if (!r.url().startsWith('file:')) fault(`the page loads ${r.url()}: it must be self-contained`);
  });
  page.on('pageerror', (e) => fault(`page error: ${e.message}`));
  await page.goto(pathToFileURL(resolve(pagePath)).href, { waitUntil: 'load' });

  const title = await page.locator('h1').first().textContent();
  if (!/Balancing report/.test(title || '')) fault(`the page's heading is "${title}"`);
  const run = (await page.locator('#run').textContent()) || '';
  if (!run.startsWith(`${summaries.length} matches`)) fault(`the page says "${run}" of ${summaries.length} summaries`);

  for (const [id, mark] of [['plot-win-rate', 'circle.point'], ['plot-match-length', 'rect.bar'], ['plot-margins', 'rect.bar']]) {
    const plot = page.locator(`svg#${id}`);
    if ((await plot.count()) !== 1) {
      fault(`no plot #${id}`);
      continue;
    }
    if (!(await plot.isVisible())) {
      fault(`plot #${id} is not visible`);
      continue;
    }
    await plot.scrollIntoViewIfNeeded({ timeout: 5_000 });
    const box = await plot.boundingBox();
    if (!box || box.width < 300 || box.height < 120) fault(`plot #${id} is too small to read (${JSON.stringify(box)})`);
    const marks = await plot.locator(mark).count();
    if (marks === 0) fault(`plot #${id} draws no ${mark}`);
    const drawn = await plot.locator(mark).first().boundingBox();
    if (!drawn || drawn.width <= 0 || drawn.height <= 0) fault(`plot #${id}'s marks have no size`);
  }

  // Every number of the level tables, against the summaries of its series and level.
  const cells = await page.$$eval('table.levels td[data-stat]', (tds) =>
    tds.map((td) => ({ series: td.dataset.series, level: Number(td.dataset.level), stat: td.dataset.stat, text: td.textContent })));
  if (cells.length === 0) fault('the page has no level tables');
  const expectations = new Map();
  const seen = new Set();
  for (const c of cells) {
    const key = `${c.series}/${c.level}`;
    if (!expectations.has(key))
      expectations.set(key, expectedStats(ofSeries(c.series).filter((s) => s.start_level === c.level)));
    const want = expectations.get(key)[c.stat];
    seen.add(key);
    if (want === undefined) fault(`unknown statistic ${c.stat}`);
    else if (!agrees(c.text, want)) fault(`series ${c.series}, level ${c.level}, ${c.stat}: the page shows ${c.text}, the summaries give ${want}`);
  }
  const cellsExpected = new Set();
  const seriesKeys = new Set(cells.map((c) => c.series));
  for (const key of seriesKeys) for (const s of ofSeries(key)) cellsExpected.add(`${key}/${s.start_level}`);
  for (const key of cellsExpected) if (!seen.has(key)) fault(`the page has no row for ${key}`);
  const tabled = [...seriesKeys].reduce((n, key) => n + ofSeries(key).length, 0);
  if (tabled !== summaries.length) fault(`the tables' series hold ${tabled} of ${summaries.length} summaries`);

  // The final margins' table.
  const margins = await page.$$eval('#margins td[data-stat="margin_matches"]', (tds) =>
    tds.map((td) => ({ series: td.dataset.series, margin: Number(td.dataset.margin), text: td.textContent })));
  if (margins.length === 0) fault('the page has no table of final margins');
  for (const m of margins) {
    const want = ofSeries(m.series).filter((s) => margin(s) === m.margin).length;
    if (Number(m.text) !== want) fault(`series ${m.series}, margin ${m.margin}: the page shows ${m.text}, the summaries give ${want}`);
  }
  const marginTotal = margins.reduce((n, m) => n + Number(m.text), 0);
  if (marginTotal !== tabled) fault(`the margins' table counts ${marginTotal} matches of ${tabled}`);

  if (screenshotPath) await page.screenshot({ path: screenshotPath, fullPage: true });
} finally {
  await browser.close();
  clearTimeout(watchdog);
}

for (const f of faults) console.error(`check.mjs: ${f}`);
if (faults.length === 0) console.log(`check.mjs: the report of ${summaries.length} matches renders and agrees with its summaries`);
process.exit(faults.length === 0 ? 0 : 1);
