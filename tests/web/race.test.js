// The browser test: Debian's Chromium, headless with SwiftShader's WebGL 2, plays
// the page of build/web on a phone-sized touch screen. It waits for the start
// screen, drags to start the tutorial level, steers by touch until the round's
// result card shows, and checks the screenshots (the race drawn, not a blank
// canvas), the console (no errors) and that a reload keeps the progress: the
// events written before it are still there, and the next level started is the
// level counter as the round left it. Last, a page whose content cannot be
// fetched must say so on the page.
//
// node race.test.js <url> <folder for screenshots>   (scripts/web-test runs it)
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {PNG} = require('./png');

const url = process.argv[2];
const shots = process.argv[3];
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = {width: 390, height: 844, deviceScaleFactor: +(process.env.RM_WEB_TEST_DPR || 2), isMobile: true, hasTouch: true};
const roundSeconds = +(process.env.RM_WEB_ROUND_SECONDS || 150);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

// The standard deviation of the screenshot's brightness: a blank or one-colour
// canvas is near 0, a drawn race is far above.
function variance(file) {
  const png = PNG.read(fs.readFileSync(file));
  let sum = 0, sum2 = 0, n = 0;
  for (let i = 0; i < png.pixels.length; i += 4 * 7) {
    const y = 0.299 * png.pixels[i] + 0.587 * png.pixels[i + 1] + 0.114 * png.pixels[i + 2];
    sum += y; sum2 += y * y; n++;
  }
  const mean = sum / n;
  return Math.sqrt(Math.max(0, sum2 / n - mean * mean));
}

async function shot(page, name) {
  const file = path.join(shots, name + '.png');
  await page.screenshot({path: file});
  const spread = variance(file);
  check(spread > 12, `${name}: the canvas is drawn (brightness spread ${spread.toFixed(1)}) in ${file}`);
  return file;
}

async function events(page) {
  return page.evaluate(() => {
    try {
      const text = new TextDecoder().decode(Module.FS.readFile('/rungmark/events.jsonl'));
      return text.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
    } catch (e) {
      return [];
    }
  });
}

async function waitFor(what, seconds, probe) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const value = await probe();
    if (value) return value;
    await sleep(250);
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}`);
}

// Started, the privacy card answered if it shows, and the level on screen.
async function open(page, logs, reload) {
  if (reload) await page.reload({waitUntil: 'load'});
  else await page.goto(url, {waitUntil: 'load'});
  await waitFor('the game to start', 60, () => page.evaluate(() => window.rungmarkStarted || window.rungmarkFailed));
  const failed = await page.evaluate(() => window.rungmarkFailed);
  if (failed) throw new Error('the page says: ' + failed);
  // The privacy card comes first on a new device; its Accept button sits at the same place on every phone.
  await sleep(2500);
  if (logs.some((l) => l.text.includes('asking for privacy consent')) &&
      !logs.some((l) => l.text.includes('privacy consent accepted'))) {
    await page.touchscreen.tap(phone.width * 0.5, phone.height * 0.627);
    await waitFor('the privacy card to close', 10, () => logs.some((l) => l.text.includes('privacy consent accepted')));
  }
  await sleep(2500);
}

// One finger on the floating joystick, turning through a circle and back, so the
// runner sweeps the course; the finger lifts now and then, as a player's does.
async function steer(page, seconds, done) {
  const cx = phone.width * 0.5, cy = phone.height * 0.7, r = 60;
  const until = Date.now() + seconds * 1000;
  let a = 0;
  while (Date.now() < until) {
    await page.touchscreen.touchStart(cx, cy);
    for (let i = 0; i < 40 && Date.now() < until; i++) {
      a += 0.12;
      await page.touchscreen.touchMove(cx + r * Math.sin(a), cy - r * Math.cos(a));
      await sleep(60);
    }
    await page.touchscreen.touchEnd();
    if (await done()) return true;
    await sleep(200);
  }
  return false;
}

(async () => {
  fs.mkdirSync(shots, {recursive: true});
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-sandbox',
           '--no-first-run', '--mute-audio'],
  });
  try {
    const page = await browser.newPage();
    await page.emulate({viewport: phone,
                        userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome Mobile Safari/537.36'});
    const logs = [];
    page.on('console', (m) => logs.push({type: m.type(), text: m.text()}));
    page.on('pageerror', (e) => logs.push({type: 'error', text: 'page error: ' + e.message}));
    page.on('requestfailed', (r) => logs.push({type: 'error', text: 'request failed: ' + r.url()}));

    await open(page, logs, false);
    await shot(page, '1-start');

    // The tutorial level starts with a drag, then the round is steered to its end.
    const before = await events(page);
    const resultOf = (list) => list.slice(before.length).find((e) => e.event === 'level_finish');
    await steer(page, 4, async () => false);
    const started = (await events(page)).slice(before.length).find((e) => e.event === 'level_start');
    check(!!started, 'the drag started the level (a level_start event)');
    await shot(page, '2-race');
    const ended = await steer(page, roundSeconds, async () => !!resultOf(await events(page)));
    check(ended, `the round ended within ${roundSeconds} s of steering`);
    const result = resultOf(await events(page));
    if (result) console.log('     round: ' + JSON.stringify(result));
    await sleep(4000);  // the finish sequence, then the result card
    await shot(page, '3-result');

    // Progress survives a reload: the events so far are kept, and the level
    // played next is the counter as stored.
    const kept = (await events(page)).length;
    const level = started ? started.params.level_number : 0;
    const won = !!result && result.params.result === 'completed';
    await open(page, logs, true);
    const after = await events(page);
    check(after.length >= kept, `the events survived the reload (${after.length} of ${kept})`);
    await steer(page, 4, async () => false);
    const next = (await events(page)).slice(kept).find((e) => e.event === 'level_start');
    const expected = won ? level + 1 : level;
    check(!!next && next.params.level_number === expected,
          `after the reload the level counter is where the round left it (level ${next && next.params.level_number}, expected ${expected})`);
    // The store counts level starts whether the round was won or not: a store lost
    // with the reload would start counting again at 1.
    const count = started ? started.params.level_count : 0;
    check(!!next && next.params.level_count === count + 1,
          `after the reload the stored start count went on (${next && next.params.level_count}, expected ${count + 1})`);

    const errors = logs.filter((l) => l.type === 'error');
    for (const e of errors) console.log('     console error: ' + e.text);
    check(errors.length === 0, `the console has no errors (${errors.length})`);

    // A page whose content cannot be fetched says so instead of showing a blank
    // canvas (in a browser context of its own, where no service worker has a copy).
    await page.close();
    const context = await browser.createBrowserContext();
    const broken = await context.newPage();
    const brokenLogs = [];
    broken.on('console', (m) => brokenLogs.push(m.type() + ': ' + m.text()));
    await broken.setRequestInterception(true);
    broken.on('request', (r) => r.url().endsWith('/rungmark.data') ? r.respond({status: 404, body: 'missing'}) : r.continue());
    await broken.goto(url, {waitUntil: 'load'});
    const message = await waitFor('the page to report the missing content', 60,
                                  () => broken.evaluate(() => window.rungmarkFailed && document.getElementById('status').textContent))
                        .catch((e) => { console.log('     ' + brokenLogs.join('\n     ')); return String(e); });
    check(/could not start/.test(message) && /rungmark\.data/.test(message), `without its content the page says: ${JSON.stringify(message)}`);
    await context.close();
  } finally {
    await browser.close();
  }
  if (failures.length) {
    console.log(`web-test: ${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log('web-test: all checks passed');
})().catch((e) => {
  console.log('web-test: ' + (e.stack || e));
  process.exit(1);
});
