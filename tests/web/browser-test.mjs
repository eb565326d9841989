// The browser test: the web build served from this machine, opened in headless Chromium on
// its software renderer, played as a player would with the pointer, and opened again to see
// that what was stored is still there.
//
//   node browser-test.mjs SITE_DIR SERVE_SCRIPT [--frames-only]
//
// Before the play itself it checks itself: a page whose store is not persisted (?nosync)
// must be told apart, or the final check would prove nothing. Every wait is for a
// condition, with a generous limit; the limits only bound a failure.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

const [site, serveScript] = process.argv.slice(2);
const npmDir = process.env.DM_WEB_NPM;
const require = createRequire(path.resolve(npmDir, 'package.json'));
const { chromium } = require('playwright-core');

const kViewport = { width: 640, height: 360 };
const kSailViewport = { width: 320, height: 180 };
const kStartLimitMs = 180_000;
const kSailLimitMs = 600_000;
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

let step = 'start';
function log(text) {
  console.log(`[browser-test] ${text}`);
}
function fail(text) {
  throw new Error(`${step}: ${text}`);
}

// ----- the server

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [serveScript, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    server.stdout.once('data', (line) => resolve({ server, url: line.trim() }));
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// ----- the game through its page hooks

async function started(page) {
  await page.waitForFunction(() => window.Module && (Module.dmRun || Module.dmExit !== undefined),
                             null, { timeout: kStartLimitMs, polling: 250 });
  const exit = await page.evaluate(() => Module.dmExit);
  if (exit !== undefined) fail(`the game ended at start-up with exit ${exit}`);
}

async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('dm_test_state', 'string', ['number'], [Module.dmRun])));
}

async function storeInt(page, key, fallback = -999) {
  return page.evaluate(([k, f]) => Module.ccall('dm_test_store_int', 'number', ['number', 'string', 'number'],
                                                [Module.dmRun, k, f]), [key, fallback]);
}

async function storeString(page, key) {
  return page.evaluate((k) => Module.ccall('dm_test_store_string', 'string', ['number', 'string'],
                                           [Module.dmRun, k]), key);
}

// Where a shown widget is, in the page's pixels; null while none of that name is shown.
async function widget(page, name, index = 0) {
  const reply = await page.evaluate(([n, i]) => Module.ccall('dm_test_widget', 'string', ['number', 'string', 'number'],
                                                             [Module.dmRun, n, i]), [name, index]);
  if (!reply) return null;
  const [x, y, w, h, px, py] = reply.split(' ').map(Number);
  const box = await page.locator('#canvas').boundingBox();
  const sx = box.width / w, sy = box.height / h;
  return { x: box.x + x * sx, y: box.y + y * sy, pivotX: box.x + px * sx, pivotY: box.y + py * sy };
}

// The relative bearing of the goal as the HUD shows it, degrees, + to starboard (green); null
// while the HUD hides it.
async function bearing(page) {
  const reply = await page.evaluate(() => Module.ccall('dm_test_text', 'string', ['number', 'string'],
                                                       [Module.dmRun, 'IndicatorBearing']));
  if (!reply) return null;  // hidden, close to the goal
  const [r, g, , text] = reply.split(' ');
  const degrees = parseFloat(text);
  if (!Number.isFinite(degrees)) return null;
  return Number(g) > Number(r) ? degrees : -degrees;
}

// The helm to `angle` degrees (+ port): a press on the wheel's dial where its arm should point.
async function helm(page, angle) {
  const dial = await until(page, 'the helm to be shown', () => widget(page, 'SteeringPan'));
  // On the dial whatever the window's size: as far out as its centre lies from its hub.
  const radius = Math.max(6, 0.8 * Math.hypot(dial.x - dial.pivotX, dial.y - dial.pivotY));
  const a = (angle * Math.PI) / 180;
  await page.mouse.move(dial.pivotX - radius * Math.sin(a), dial.pivotY - radius * Math.cos(a));
  await page.mouse.down();
  await frames(page, 2);
  await page.mouse.up();
  await frames(page, 1);
}

async function until(page, what, test, limitMs = 60_000, everyMs = 200) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) fail(`gave up waiting for ${what}`);
    await page.waitForTimeout(everyMs);
  }
}

async function frames(page, n) {
  const from = (await state(page)).frame;
  await until(page, `${n} frames`, async () => (await state(page)).frame >= from + n, 60_000, 30);
}

// A finger's tap: down, two frames held so the game sees it, up.
async function tap(page, name, index = 0) {
  const at = await until(page, `the widget ${name} to be shown`, () => widget(page, name, index));
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await frames(page, 2);
  await page.mouse.up();
  await frames(page, 2);
}

async function storeSaved(page) {
  await until(page, 'the store to reach the browser\'s storage', () => page.evaluate(() => Module.dmStoreSaved()));
}

// ----- the picture

// The canvas as the player sees it, as RGBA rows (Chromium's screenshots are 8-bit,
// non-interlaced PNG).
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) fail('a screenshot PNG of an unexpected kind');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k) out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

// A drawn scene, not a blank or one-colour canvas: many colours, and sky above differing
// from sea below.
async function checkPicture(page, file) {
  const png = await page.locator('#canvas').screenshot({ path: file });
  const { width, height, rgba } = decodePng(png);
  const colours = new Set();
  const mean = (y0, y1) => {
    let sum = 0, n = 0;
    for (let y = y0; y < y1; y += 2) {
      for (let x = 0; x < width; x += 2) {
        const i = (y * width + x) * 4;
        colours.add((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
        sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        ++n;
      }
    }
    return sum / n;
  };
  const top = mean(0, Math.floor(height / 3)), bottom = mean(Math.floor((2 * height) / 3), height);
  log(`picture ${width}x${height}: ${colours.size} colours, top ${top.toFixed(0)}, bottom ${bottom.toFixed(0)}`);
  if (colours.size < 40) fail(`the canvas shows only ${colours.size} colours`);
  if (Math.abs(top - bottom) < 6) fail('the canvas shows no sky above the sea');
}

// ----- the play

async function openPage(browser, url) {
  const page = await browser.newPage({ viewport: kViewport });
  page.on('pageerror', (e) => log(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') log(`console: ${m.text()}`); });
  await page.goto(url);
  await started(page);
  return page;
}

async function reload(page) {
  await page.reload();
  await started(page);
}

// The advert question shows on a first start only, until it is answered.
async function asksAboutAdverts(page) {
  await frames(page, 3);
  return (await widget(page, 'No')) !== null && (await storeInt(page, 'npa', -1)) === -1;
}

// What the play stored, checked after a reload: the advert answer, the changed setting and
// (when a level was won) its result.
async function expectStored(page, { quality, record }) {
  if (await asksAboutAdverts(page)) fail('the advert question came back: the answer was lost');
  if ((await storeInt(page, 'Quality', 2)) !== quality) fail('the quality setting was lost');
  if ((await state(page)).state.quality !== quality) fail('the game did not start with the stored quality');
  if (record) {
    const after = JSON.parse((await storeString(page, 'Save')) || '{}');
    if (!after.effSave || after.effSave[0] !== record.effSave[0]) fail('the level\'s result was lost');
  }
}

async function answerAndChangeQuality(page) {
  await until(page, 'the advert question', () => asksAboutAdverts(page));
  await tap(page, 'No');
  if ((await storeInt(page, 'npa', -1)) !== 0) fail('the advert answer was not stored');
  await tap(page, 'Settings');
  const before = await storeInt(page, 'Quality', 2);
  await tap(page, 'Quality');  // steps the graphics quality round: 2 wraps to 0
  const quality = await storeInt(page, 'Quality', 2);
  if (quality === before) fail('the quality setting did not change');
  await page.keyboard.press('Escape');
  await frames(page, 3);
  return quality;
}

// The test of the test: with the page's store kept in memory only (?nosync), the same check
// after a reload must fail, or passing it would prove nothing.
async function selfCheck(browser, url) {
  step = 'self-check';
  const page = await openPage(browser, `${url}?nosync`);
  const quality = await answerAndChangeQuality(page);
  await reload(page);
  const outer = step;
  let noticed = false;
  try {
    await expectStored(page, { quality });
  } catch (e) {
    noticed = true;
    log(`with the store not persisted the check fails, as it must (${e.message})`);
  }
  step = outer;
  if (!noticed) fail('a store that was not persisted passed the check after a reload');
  await page.close();
}

const kCable = 185;  // metres

async function sailToTheCircle(page) {
  step = 'sailing level 1';
  const ahead = async (n) => { for (let i = 0; i < n; ++i) await tap(page, 'Ahead0'); };
  const astern = async (n) => { for (let i = 0; i < n; ++i) await tap(page, 'Astern0'); };
  await tap(page, 'TimeButton');
  await tap(page, 'TimeButton');  // 4X
  await ahead(4);
  let order = 4;  // steps from stop, + ahead
  const end = Date.now() + kSailLimitMs;
  let last = 0, lastOrder = 0, helmOrder = 0, goal = null;
  for (;;) {
    const s = await state(page);
    if (s.level.offGame) return s;
    if (Date.now() > end) fail(`the ship did not reach the circle (${JSON.stringify(s.level)})`);
    const metres = s.level.distance * kCable, knots = s.ship.forwardSpeed / 0.5144;
    // Close in, the HUD hides its bearing: the circle is where it was last seen.
    const seen = await bearing(page);
    const rad = Math.PI / 180;
    if (seen !== null) {
      goal = { x: s.ship.x + metres * Math.sin((s.ship.heading + seen) * rad),
               z: s.ship.z + metres * Math.cos((s.ship.heading + seen) * rad) };
    }
    let off = seen ?? 0;
    if (seen === null && goal) {
      off = Math.atan2(goal.x - s.ship.x, goal.z - s.ship.z) / rad - s.ship.heading;
      off = ((off % 360) + 540) % 360 - 180;
    }
    if (Date.now() - last > 10_000) {
      log(`${metres.toFixed(0)} m to go at ${knots.toFixed(1)} kn, bearing ${off.toFixed(0)}${seen === null ? ' (estimated)' : ''}, order ${order}, helm ${helmOrder.toFixed(0)}, rudder ${s.ship.helmAngle.toFixed(0)}`);
      last = Date.now();
    }
    // A speed for the distance left, astern once the circle lies behind; the telegraph a
    // step at a time toward it, the helm toward the circle while she makes way ahead.
    const behind = Math.abs(off) > 100;
    const pace = Math.max(0, Math.min(6, (metres - 15) / 45));
    const target = behind ? -Math.min(pace, 1.5) : pace;
    if (Date.now() - lastOrder > 1500) {
      let want = order;
      if (knots < target - 0.4) want = Math.min(4, order + 1);
      else if (knots > target + 0.4) want = Math.max(-4, order - 1);
      else if (Math.abs(target) < 0.3) want = 0;
      if (want > order) await ahead(want - order);
      if (want < order) await astern(order - want);
      if (want !== order) lastOrder = Date.now();
      order = want;
    }
    // Starboard helm (negative) for a circle to starboard.
    const wantHelm = knots > 0.5 && !behind ? Math.max(-30, Math.min(30, -2 * off)) : 0;
    if (Math.abs(wantHelm - helmOrder) >= 4) {
      await helm(page, wantHelm);
      helmOrder = wantHelm;
    }
    await page.waitForTimeout(150);
  }
}

async function main() {
  const { server, url } = await serve();
  log(`serving ${url}`);
  const browser = await chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--enable-webgl', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    await selfCheck(browser, url);

    step = 'menu';
    const page = await openPage(browser, url);
    const quality = await answerAndChangeQuality(page);

    step = 'level pages';
    await tap(page, 'Play');
    await tap(page, 'LevelButton', 0);
    await until(page, 'level 1 to open', async () => {
      const s = await state(page);
      return s.level.present && s.ship.present;
    });
    await frames(page, 10);
    step = 'picture';
    await checkPicture(page, path.join(process.env.DM_WEB_OUT || '/tmp', 'browser-level1.png'));

    // Sailed in a smaller window: the software renderer draws it faster, so the level's
    // game time runs faster too (a frame counts at most a third of a second).
    await page.setViewportSize(kSailViewport);
    const done = await sailToTheCircle(page);
    if (done.level.isEnd) fail(`the level was lost: ${done.level.title}`);
    log(`level 1 complete: ${done.level.eff}% efficiency`);
    const record = await until(page, 'the result to be stored', async () => {
      const text = await storeString(page, 'Save');
      return text.includes('effSave') && JSON.parse(text).effSave[0] > 0 ? text : null;
    });
    await storeSaved(page);

    step = 'after a reload';
    await reload(page);
    const stored = JSON.parse(record);
    await expectStored(page, { quality, record: stored });
    log(`after a reload: quality ${quality}, level 1 at ${stored.effSave[0]}%`);

    step = 'a resized window';
    await page.setViewportSize({ width: 800, height: 450 });
    await until(page, 'the game to take the window\'s new size', async () => {
      const reply = await page.evaluate(() => Module.ccall('dm_test_widget', 'string', ['number', 'string', 'number'],
                                                           [Module.dmRun, 'Play', 0]));
      const [, , w, h] = reply.split(' ').map(Number);
      return w === 800 && h === 450;
    });
    console.log('1 passed, 0 failed');
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => {
  console.error(`[browser-test] FAILED: ${e.message}`);
  process.exit(1);
});
