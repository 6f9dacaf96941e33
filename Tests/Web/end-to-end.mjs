#!/usr/bin/env node
// End to end in the browser: the web build (make web) served on localhost and played in headless
// Chromium (WebGL 2 on SwiftShader) as a phone would be, with synthetic fingers on the canvas.
//   node Tests/Web/end-to-end.mjs [BUILD_DIR]     (default $VELKORA_WEB_BUILD, else build-web)
// From a fresh browser profile: the canvas follows the page's size and pixel ratio; taps go
// through the splash, the daily reward, Play, two ways and the grasslands into a race; one finger holds the gas
// while another steers (the car speeds up past its cruise and moves sideways); the frame shows the
// road, the car and the HUD's texts; the distance grows; a motion-sensor event reaches the tilt;
// steering into the oncoming lanes wrecks the car, the continue offer is declined, the race pays
// out; the page is reloaded and the profile's cash is still there (the data folder in IndexedDB);
// the cross-promotion downloads its settings and picture through the browser's fetch, caches the
// picture in the data folder, and a tap on it opens its link in a new tab.
// Exits 0 when every check passes, 1 when one fails, 77 (skipped) when there is no build to test
// and make did not ask for one.
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { startServer } from "../../tools/serve-web.mjs";
import { Browser, encodePng } from "./chromium.mjs";
import { checkRaceFrame } from "./frame-checks.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || process.env.VELKORA_WEB_BUILD || path.join(here, "../../build-web"));
if (!existsSync(path.join(buildDir, "index.wasm"))) {
  if (!process.argv[2] && !process.env.VELKORA_WEB_BUILD) {
    console.log(`web end-to-end: skipped, no web build in ${buildDir} (make test builds one)`);
    process.exit(77);
  }
  console.error(`web end-to-end: no web build in ${buildDir}; run make web`);
  process.exit(1);
}

// A phone-like viewport: 960 x 540 CSS pixels at a pixel ratio of 4/3 draw 1280 x 720.
const VIEW = { width: 960, height: 540, ratio: 4 / 3 };

let failures = 0, passes = 0;
function check(condition, what, detail = "") {
  if (condition) {
    ++passes;
    console.log(`ok: ${what}`);
  } else {
    ++failures;
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ""}`);
  }
  return condition;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const summary = (page) => page.evaluate("JSON.parse(Module.ccall('velkora_summary', 'string', [], []))");
const uiRect = (page, uiPath) =>
  page.evaluate(`JSON.parse(Module.ccall('velkora_ui_rect', 'string', ['string'], [${JSON.stringify(uiPath)}]))`);

// The centre of a UI object in CSS pixels, once it has stood still for a moment (panels slide in).
async function centreOf(page, uiPath, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  for (;;) {
    const rect = await uiRect(page, uiPath);
    if (rect && last && rect.x === last.x && rect.y === last.y && rect.width > 0) {
      return { x: (rect.x + rect.width / 2) / VIEW.ratio, y: (rect.y + rect.height / 2) / VIEW.ratio };
    }
    last = rect;
    if (Date.now() > until) {
      throw new Error(`${uiPath} did not show within ${seconds} s\n${page.console.slice(-15).join("\n")}`);
    }
    await sleep(250);
  }
}

async function tap(page, uiPath) {
  const at = await centreOf(page, uiPath);
  await page.touch("touchStart", [{ x: at.x, y: at.y, id: 1 }]);
  await sleep(120);
  await page.touch("touchEnd", []);
  console.log(`tapped ${uiPath}`);
}

async function waitForSummary(page, predicate, seconds, what) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const s = await summary(page);
    if (s && predicate(s)) {
      return s;
    }
    if (Date.now() > until) {
      throw new Error(`waited ${seconds} s for ${what}; last summary ${JSON.stringify(s)}\n${page.console.slice(-15).join("\n")}`);
    }
    await sleep(200);
  }
}

async function openGame(page, url) {
  await page.navigate(url);
  await page.waitFor("typeof Module === 'object' && Module.velkoraRunning === true", 60, "the game to start");
}

// The cross-promotion's settings document and picture, served beside the game (filled in once
// the server's address is known).
const promo = {};

async function run() {
  const { server, url } = await startServer(buildDir, 0, promo);
  const picture = encodePng(320, 180, (x, y) => [255, (x * 255) / 320, (y * 255) / 180]);
  promo["/promo/ad.png"] = { type: "image/png", body: picture };
  promo["/promo/landing.html"] = { type: "text/html", body: Buffer.from("<title>Velkora next</title>") };
  promo["/promo/settings.json"] = {
    type: "application/json",
    body: Buffer.from(JSON.stringify({ Settings: { enable: true, img: `${url}promo/ad.png`, link: `${url}promo/landing.html` } })),
  };
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.send("Emulation.setDeviceMetricsOverride", {
      width: VIEW.width, height: VIEW.height, deviceScaleFactor: VIEW.ratio, mobile: true,
    });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    // The race without the cross-promotion (its picture pauses the game).
    const game = `${url}index.html?seed=7&promo=off`;
    await openGame(page, game);

    const canvas = await page.evaluate("[canvas.width, canvas.height]");
    check(canvas[0] === 1280 && canvas[1] === 720, "the canvas draws at the page's size times its pixel ratio", canvas.join(" x "));
    await page.send("Emulation.setDeviceMetricsOverride", { width: 600, height: 800, deviceScaleFactor: 2, mobile: true });
    await page.waitFor("canvas.width === 1200 && canvas.height === 1600", 10, "the canvas to follow a turned, denser screen");
    await page.send("Emulation.setDeviceMetricsOverride", {
      width: VIEW.width, height: VIEW.height, deviceScaleFactor: VIEW.ratio, mobile: true,
    });
    await page.waitFor("canvas.width === 1280 && canvas.height === 720", 10, "the canvas to follow the screen back");
    check(true, "the canvas follows the window as it turns");

    await tap(page, "Menu/Splash");
    // A new player's first day: the daily reward comes first.
    await tap(page, "Menu/Rewards/DailyReward/Window/Claim");
    await tap(page, "Menu/Rewards/DailyReward/ClaimPopup/Window/Ok");
    await tap(page, "Menu/Garage/GarageScreen/Play");
    await tap(page, "Menu/GameType/Window/TwoWays");
    await tap(page, "Menu/Location/Window/WorldA");
    const started = await waitForSummary(page, (s) => s.scene === "race" && s.race_state === "running" && s.speed !== null, 60, "the race");
    const cashBefore = started.cash;
    check(true, "taps through the menu start a race");

    // One finger holds the gas; after a while a second steers left while the first stays down.
    const gas = await centreOf(page, "RaceHud/ControlsPanel/ButtonsControls/GasButton");
    const left = await centreOf(page, "RaceHud/ControlsPanel/ButtonsControls/SteerLeftButton");
    await page.touch("touchStart", [{ ...gas, id: 1 }]);
    // By itself the car cruises at 55 on the speedometer; only the gas takes it beyond.
    const fast = await waitForSummary(page, (s) => s.speed > 65, 20, "the car to pass its cruise").catch((e) => e);
    check(!(fast instanceof Error), "the held gas speeds the car past its cruise", String(fast.message || ""));

    const frame = await page.screenshot();
    for (const result of checkRaceFrame(frame)) {
      check(result.ok, result.what, result.detail);
    }

    const before = await summary(page);
    await page.touch("touchStart", [{ ...gas, id: 1 }, { ...left, id: 2 }]);
    await sleep(1500);
    const steered = await summary(page);
    check(steered.car_x < before.car_x - 0.5, "a second finger steers while the first holds the gas",
      `x ${before.car_x.toFixed(2)} -> ${steered.car_x.toFixed(2)}`);
    check(steered.speed >= before.speed - 5, "the gas stays held under the second finger", `speed ${before.speed} -> ${steered.speed}`);
    await sleep(1000);
    const later = await summary(page);
    check(later.distance > before.distance + 10, "the distance grows", `${before.distance} -> ${later.distance} m`);

    // The device's motion sensor, as a phone lying almost flat reports it.
    await page.evaluate(`window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
      accelerationIncludingGravity: { x: -2.94, y: 0, z: 9.35 }, interval: 16 }))`);
    const tilted = await waitForSummary(page, (s) => Math.abs(s.tilt[0] - 0.3) < 0.01, 5, "the tilt to arrive").catch((e) => e);
    check(!(tilted instanceof Error), "a devicemotion event reaches the game's tilt (in g, gravity's pull)", String(tilted.message || ""));

    // Keep steering into the oncoming lanes until the car is wrecked, then decline the offer.
    await waitForSummary(page, (s) => s.race_state !== "running", 90, "a wreck in the oncoming lanes");
    await page.touch("touchEnd", []);
    await tap(page, "RaceHud/ContinueOffer/Offer/Window/NoThanks");
    const over = await waitForSummary(page, (s) => s.race_state === "over" && s.cash > cashBefore, 60, "the payout");
    check(true, "the race ends and pays out", `cash ${cashBefore} -> ${over.cash}`);
    await page.waitFor("Module.velkoraStorageIdle()", 20, "the data folder to reach IndexedDB");

    // Loaded again, now with the cross-promotion from this server: its picture comes first and
    // holds the game until it is closed or tapped.
    await openGame(page, `${url}index.html?seed=7&promo=${encodeURIComponent(url + "promo/settings.json")}`);
    // A new tab is made blank and then sent to its address.
    const opened = new Promise((resolve) => {
      browser.listeners.push((message) => {
        const info = message.params && message.params.targetInfo;
        if ((message.method === "Target.targetCreated" || message.method === "Target.targetInfoChanged") &&
            info && info.type === "page" && info.url.includes("/promo/landing")) {
          resolve(info);
        }
      });
    });
    const cached = await page
      .waitFor("FS.analyzePath('/data/velkora/zpad.png').exists", 30, "the cross-promotion's picture in the cache")
      .catch((e) => e);
    check(!(cached instanceof Error), "the cross-promotion's downloads arrive through the browser and the picture is cached", String(cached.message || ""));
    await tap(page, "CrossPromotion/Overlay/Advert/Image");
    const tab = await Promise.race([opened, sleep(10000).then(() => null)]);
    check(tab !== null, "a tap on the picture opens its link in a new tab");
    if (tab) {
      // The game's page went to the background meanwhile (and held the game): back to it.
      await browser.send("Target.closeTarget", { targetId: tab.targetId });
      await page.send("Page.bringToFront");
    }
    await centreOf(page, "Menu/Splash");
    const again = await summary(page);
    check(again.cash === over.cash, "after a reload the profile's cash is kept", `${over.cash} before, ${again.cash} after`);

    const problems = page.console.filter((line) => /exception|error:|Aborted/i.test(line));
    check(problems.length === 0, "no errors in the page's console", problems.slice(0, 5).join(" | "));
  } finally {
    await browser.close();
    server.close();
  }
}

try {
  await run();
} catch (error) {
  ++failures;
  console.log(`FAILED: ${error.message}`);
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
