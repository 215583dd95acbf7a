// Takes a screenshot of the page on a phone: node shot.mjs OUT.png [QUERY] [SECONDS]
import { ConsoleLines, launch, phone, serve } from './page.mjs';
const [out, query = '', seconds = '4'] = process.argv.slice(2);
const server = await serve(new URL('../../build-web/', import.meta.url).pathname);
const browser = await launch();
const page = await (await phone(browser)).newPage();
const lines = new ConsoleLines(page);
await page.goto(server.url + (query ? '?' + query : ''));
await page.waitForTimeout(Number(seconds) * 1000);
await page.screenshot({ path: out });
console.log(lines.lines.filter((l) => !/^[0-9.]+ (active|text)/.test(l)).slice(0, 60).join('\n'));
console.log(await page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]));
await browser.close();
await server.close();
