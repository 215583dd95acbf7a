// Plays a whole match of the browser build in headless chromium on a 390x844 phone with touch
// strokes sent through the DevTools protocol, and checks from the page's console trace that the
// player's strokes scored goals, the results screen came, and the best score stored at the end
// of the match is still there after a reload (IndexedDB). On the way it checks that the canvas
// is at the device's pixel ratio and follows a rotation, that the game stands still while the
// page is hidden, that sound starts with the first touch, that a swipe never scrolls the page,
// and that two fingers at once do no harm.
//
//   node tests/web/match.mjs [SCREENSHOT_FOLDER]
//
// Exit code 0 when everything holds, 1 with the reasons otherwise; bounded by a watchdog.
import { ConsoleLines, kPhone, launch, phone, serve } from './page.mjs';

const kPixelRatio = 2;
const kWatchdogMs = 420_000;
const kMatchMs = 300_000;
const shots = process.argv[2];
const watchdog = setTimeout(() => { console.error('match.mjs: timed out'); process.exit(1); }, kWatchdogMs);

const faults = [];
const check = (ok, what) => { if (!ok) faults.push(what); };

// Where the player's ball rests and the goal's mouth, in CSS pixels of the 390x844 portrait view.
const kBall = { x: 195, y: 538 };
const kGoalY = 405;

// What a browser does when its tab goes to the background or comes back.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function stroke(cdp, points) {
  const at = ([x, y]) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  for (const p of points.slice(1)) {
    await new Promise((r) => setTimeout(r, 16));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A stroke from the ball up to a spot in the goal, `aim` from -1 (left post) to 1 (right post).
function shotAt(aim) {
  const end = { x: kBall.x + aim * 55, y: kGoalY };
  const points = [];
  for (let i = 0; i <= 10; ++i) {
    const t = i / 10;
    points.push([kBall.x + (end.x - kBall.x) * t, kBall.y + (end.y - kBall.y) * t]);
  }
  return points;
}

const server = await serve(new URL('../../build-web/', import.meta.url).pathname);
const browser = await launch();
try {
  const context = await phone(browser, kPixelRatio);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  let lines = new ConsoleLines(page);
  await page.goto(`${server.url}?scene=2&trace&seed=7`);
  await lines.waitFor(/^first frame presented/, 30_000, 'first frame');

  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(size[0] === kPhone.width * kPixelRatio && size[1] === kPhone.height * kPixelRatio,
    `the canvas is ${size} pixels, not the viewport at pixel ratio ${kPixelRatio}`);

  // Hidden, as when the phone goes to its home screen: the game stands still; shown: it goes on.
  await page.waitForTimeout(1500);
  await setHidden(page, true);
  await page.waitForTimeout(300);
  const hiddenAt = lines.trace().length;
  await page.waitForTimeout(2500);
  const whileHidden = lines.trace().length - hiddenAt;
  await setHidden(page, false);
  await page.waitForTimeout(1500);
  check(whileHidden === 0, `${whileHidden} trace events while the page was hidden`);
  check(lines.trace().length > hiddenAt, 'the game did not go on once the page was shown again');

  // A phone's browser keeps the sound suspended until the player's first touch; headless
  // chromium does not, so the test suspends it as a phone would. The touch's end resumes it.
  const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  check(await audioState() === 'suspended', `the sound is ${await audioState()}, not suspended`);
  await stroke(cdp, [[kBall.x, kBall.y + 150], [kBall.x + 20, kBall.y + 160]]);
  await page.waitForTimeout(300);
  check(await audioState() === 'running', `after the first touch the sound is ${await audioState()}, not running`);

  // Two fingers at once: the first one is the stroke, the second is ignored.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [
    { x: kBall.x, y: kBall.y, id: 1 }, { x: 100, y: 700, id: 2 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });

  const ended = lines.waitFor(/^\d+\.\d{3} active "ResultPanel" true$/, kMatchMs, 'results screen');
  let over = false;
  ended.then(() => { over = true; }, () => {});
  const aims = [-0.6, 0.5, 0, -0.3, 0.7, 0.2, -0.8, 0.4];
  for (let n = 0; !over; ++n) {
    await stroke(cdp, shotAt(aims[n % aims.length]));
    await page.waitForTimeout(1200);
    if (n === 3) {
      // A rotation to landscape and back: the canvas follows, the game goes on.
      await page.setViewportSize({ width: kPhone.height, height: kPhone.width });
      await page.waitForTimeout(300);
      const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      check(turned[0] === kPhone.height * kPixelRatio, `after a rotation the canvas is ${turned}`);
      await page.setViewportSize(kPhone);
      await page.waitForTimeout(300);
    }
    if (n === 2 && shots) await page.screenshot({ path: `${shots}/web-match.png` });
  }
  await ended;
  if (shots) await page.screenshot({ path: `${shots}/web-results.png` });
  check(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0), 'the swipes scrolled the page');

  const trace = lines.trace();
  const goals = trace.filter((l) => / trigger "Playerball" "GoalTrigger"$/.test(l)).length;
  const shotsTaken = trace.filter((l) => / clone "Playerball"/.test(l)).length;
  check(goals >= 3, `the touch strokes scored ${goals} goals (${shotsTaken} balls)`);
  const best = [...trace].reverse().find((l) => / setting "BestScore" \d+$/.test(l));
  check(best && !/ 0$/.test(best), `no best score stored at the end of the match (${best})`);
  const bestScore = best?.match(/(\d+)$/)[1];
  console.log(`match.mjs: ${goals} goals from ${shotsTaken} balls; best score ${bestScore}`);

  // The stored best score comes back after a reload, from the browser's storage.
  await page.waitForTimeout(500);
  lines = new ConsoleLines(page);
  await page.goto(`${server.url}?scene=Menu&trace`);
  // The menu's text starts at "0" and shows the stored score from its first frame on.
  const stored = new RegExp(`^\\d+\\.\\d{3} text "Txt_BestScore" "${bestScore}"$`);
  await lines.waitFor(stored, 30_000, `best score ${bestScore} on the menu after the reload`).catch((e) => {
    const shown = lines.trace().filter((l) => /"Txt_BestScore"/.test(l));
    throw new Error(`${e.message} (it showed: ${shown.join(', ')})`);
  });
  const errors = lines.lines.filter((l) => /^(error|pageerror)/.test(l));
  check(errors.length === 0, `errors: ${errors.join(' | ')}`);

  // A stored file broken between two visits: the same fallback and warning as on the desktop,
  // the broken file kept beside it as evidence.
  await page.evaluate(() => new Promise((done) => {
    FS.writeFile('/home/web_user/.local/share/football/settings.json', '{"BestScore": 3');
    FS.syncfs(false, done);
  }));
  lines = new ConsoleLines(page);
  await page.goto(`${server.url}?scene=Menu&trace`);
  await lines.waitFor(/^warning: settings file .*settings\.json is unusable/, 30_000, 'warning about the broken file');
  const kept = await page.evaluate(() => FS.readdir('/home/web_user/.local/share/football'));
  check(kept.includes('settings.json.bad'), `the broken file was not kept (${kept})`);
} catch (e) {
  faults.push(e.message);
} finally {
  await browser.close();
  await server.close();
  clearTimeout(watchdog);
}
if (faults.length) {
  for (const f of faults) console.error(`match.mjs: ${f}`);
  process.exit(1);
}
console.log('match.mjs: the match was played with touch, its results shown, the best score kept, a broken file recovered');
