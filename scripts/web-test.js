// Drives the browser build in headless Chromium for scripts/web-test.
// Usage: node scripts/web-test.js URL SHOTS_DIR CHROMIUM
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

const [url, shots, executablePath] = process.argv.slice(2);
// The page is 540 x 990 CSS pixels: the 540 x 960 canvas over the strip of progress buttons, so
// canvas points are page points.
const START_BUTTON = { x: 270, y: 760 };
const GIFT_RECEIVE = { x: 270, y: 628 };
const UPGRADE_TAB = { x: 204, y: 920 };
const SEAL_STONE = 12;

function fail(message) {
  console.error("web-test: " + message);
  process.exit(1);
}

async function open(profile, locale = "en-US") {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    locale,
    headless: true,
    viewport: { width: 540, height: 990 },
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun === true, null, { timeout: 60000 });
  return { context, page, errors };
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(shots, name) });
}

// Saves as a hidden page does, waits for the browser's storage, and reads the progress back.
async function savedProgress(page) {
  return page.evaluate(async () => {
    Module._sealkeep_browser_hidden(1);
    Module._sealkeep_browser_hidden(0);
    await new Promise((done) => FS.syncfs(false, done));
    return JSON.parse(FS.readFile("/libsdl/Sealkeep/SaveData.qsv", { encoding: "utf8" }));
  });
}

function stack(progress, index) {
  const pair = progress.entries.InventoryItem.value.find(([item]) => item === index);
  return pair ? pair[1] : 0;
}

async function framesPerSecond(page) {
  return page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      frames++;
      if (performance.now() - start < 2000) requestAnimationFrame(count);
      else done(frames * 1000 / (performance.now() - start));
    };
    requestAnimationFrame(count);
  }));
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sealkeep-web-"));
  try {
    let { context, page, errors } = await open(profile);
    await page.waitForTimeout(2500);
    await shot(page, "web-title.png");
    await page.waitForTimeout(4000);
    await page.mouse.click(START_BUTTON.x, START_BUTTON.y);
    await page.waitForTimeout(4000);
    await shot(page, "web-daily-gift.png");
    await page.mouse.click(GIFT_RECEIVE.x, GIFT_RECEIVE.y);
    await page.waitForTimeout(3000);
    await shot(page, "web-battle.png");
    await page.mouse.click(UPGRADE_TAB.x, UPGRADE_TAB.y);
    await page.waitForTimeout(1500);
    await shot(page, "web-upgrade.png");
    const fps = await framesPerSecond(page);
    const before = await savedProgress(page);
    if (stack(before, SEAL_STONE) < 10) fail("the daily gift's seal stones are not in the save");
    if (errors.length) fail("the page reported errors:\n" + errors.join("\n"));
    await context.close();

    ({ context, page, errors } = await open(profile));
    await page.waitForTimeout(8000);
    await page.mouse.click(START_BUTTON.x, START_BUTTON.y);
    await page.waitForTimeout(4000);
    await shot(page, "web-after-restart.png");
    const after = await savedProgress(page);
    if (stack(after, SEAL_STONE) < stack(before, SEAL_STONE)) fail("the progress did not come back after a browser restart");
    if (after.entries["GameData.DungeonLevel"].value < before.entries["GameData.DungeonLevel"].value) {
      fail("the dungeon level went back after a browser restart");
    }
    if (errors.length) fail("the page reported errors:\n" + errors.join("\n"));
    await context.close();

    // A first start in Korean: the packed font must carry every glyph the texts use.
    const korean = fs.mkdtempSync(path.join(os.tmpdir(), "sealkeep-web-ko-"));
    try {
      ({ context, page, errors } = await open(korean, "ko-KR"));
      await page.waitForTimeout(6500);
      await page.mouse.click(START_BUTTON.x, START_BUTTON.y);
      await page.waitForTimeout(4000);
      await shot(page, "web-korean.png");
      if (errors.length) fail("the page reported errors in Korean:\n" + errors.join("\n"));
      await context.close();
    } finally {
      fs.rmSync(korean, { recursive: true, force: true });
    }
    console.log(`web-test: passed; ${fps.toFixed(1)} frames a second in Chromium; pictures in ${shots}`);
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((error) => fail(String(error && error.stack || error)));
