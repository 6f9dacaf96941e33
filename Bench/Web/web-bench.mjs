#!/usr/bin/env node
// The browser build's benchmarks (make bench-web):
//   node Bench/Web/web-bench.mjs [WEB_BUILD_DIR] [NATIVE_BUILD_DIR]   (default build-web, build)
// - the bundle's size with gzip (-9), file by file, against the 3 MB target;
// - the time from the page's load to the first frame of a race (--scene race), from a fresh
//   browser profile (so the module is downloaded and compiled each time), median of 3;
// - the race's frame time: 600 s of 1/60 s frames with the "drive" autopilot (the race of
//   BM_RaceFrameTraffic/active:0), headless (simulation only) in the browser and in the native binary
//   on this machine, each as its whole time over the frames (start-up left out); and the browser's frame with drawing (WebGL 2 on SwiftShader,
//   the CPU) for 20 s of the race as played.
// Times wander on a shared machine: compare runs of the same machine, pinned with taskset.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { startServer } from "../../tools/serve-web.mjs";
import { Browser } from "../../Tests/Web/chromium.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, "../../build-web"));
const nativeDir = path.resolve(process.argv[3] || path.join(here, "../../build"));
const RACE = ["scene", "race", "autopilot", "drive", "seed", "1", "promo", "off", "ads", "off"];
const HEADLESS_SECONDS = 600;
const HEADLESS_FRAMES = HEADLESS_SECONDS * 60;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function query(pairs) {
  const parts = [];
  for (let i = 0; i < pairs.length; i += 2) {
    parts.push(pairs[i + 1] === "" ? pairs[i] : `${pairs[i]}=${encodeURIComponent(pairs[i + 1])}`);
  }
  return parts.join("&");
}

function bundleSize() {
  let total = 0, raw = 0;
  const lines = [];
  for (const name of readdirSync(webDir).filter((n) => /^index\.(html|js|wasm|data)$/.test(n)).sort()) {
    const bytes = readFileSync(path.join(webDir, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    total += packed;
    raw += bytes.length;
    lines.push(`  ${name.padEnd(12)} ${(bytes.length / 1e6).toFixed(2).padStart(6)} MB, gzip ${(packed / 1e6).toFixed(2).padStart(6)} MB`);
  }
  console.log("bundle:");
  console.log(lines.join("\n"));
  console.log(`  total        ${(raw / 1e6).toFixed(2).padStart(6)} MB, gzip ${(total / 1e6).toFixed(2).padStart(6)} MB (target 3 MB: ${total <= 3e6 ? "met" : "MISSED"})`);
}

async function withPage(url, work) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    await page.navigate(url);
    return await work(page);
  } finally {
    await browser.close();
  }
}

const stats = (page) => page.evaluate("JSON.parse(Module.ccall('velkora_frame_stats', 'string', [], []))");
const summary = (page) => page.evaluate("JSON.parse(Module.ccall('velkora_summary', 'string', [], []))");

async function loadToRace(base) {
  const times = [];
  for (let run = 0; run < 3; ++run) {
    // Timed in the page, from the start of its navigation, at the first frame the race has run.
    const ms = await withPage(`${base}index.html?${query(RACE)}`, (page) =>
      page.waitFor(`(() => {
        if (typeof Module !== "object" || !Module.velkoraRunning) return 0;
        const s = JSON.parse(Module.ccall("velkora_summary", "string", [], []));
        return s && s.scene === "race" && s.speed !== null ? performance.now() : 0;
      })()`, 60, "the first race frame"));
    times.push(ms);
  }
  console.log(`page load to the first race frame: median ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(", ")})`);
}

async function browserHeadless(base) {
  const url = `${base}index.html?${query([...RACE, "headless", "", "quit-after", String(HEADLESS_SECONDS)])}`;
  const result = await withPage(url, async (page) => {
    await page.waitFor("typeof Module === 'object' && Module.velkoraRunning === true", 60, "the start");
    await page.waitFor("Module.velkoraExitedAt !== undefined", 600, "the race frames");
    return page.evaluate("Module.velkoraFrameStats");
  });
  return result;
}

function nativeHeadless() {
  const binary = path.join(nativeDir, "velkora");
  try {
    statSync(binary);
  } catch {
    return null;
  }
  const data = mkdtempSync(path.join(tmpdir(), "velkora-bench-"));
  const run = (quitAfter) => {
    const start = process.hrtime.bigint();
    const r = spawnSync(binary, ["--headless", "--scene", "race", "--autopilot", "drive", "--seed", "1", "--promo", "off",
      "--ads", "off", "--data-dir", data, "--quit-after", String(quitAfter)], { stdio: "ignore" });
    if (r.status !== 0) {
      throw new Error(`${binary} exited with ${r.status}`);
    }
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  try {
    const startup = median([run(0), run(0), run(0)]);
    const whole = median([run(HEADLESS_SECONDS), run(HEADLESS_SECONDS), run(HEADLESS_SECONDS)]);
    return (whole - startup) / HEADLESS_FRAMES;
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

async function browserDrawn(base) {
  const url = `${base}index.html?${query([...RACE, "quit-after", "22"])}`;
  return withPage(url, async (page) => {
    await page.waitFor("typeof Module === 'object' && Module.velkoraRunning === true", 60, "the start");
    await page.waitFor("Module.velkoraExitedAt !== undefined", 120, "20 s of the race");
    return page.evaluate("Module.velkoraFrameStats");
  });
}

const { server, url } = await startServer(webDir);
try {
  bundleSize();
  await loadToRace(url);
  const web = await browserHeadless(url);
  const native = nativeHeadless();
  const webFrame = web.callback_ms / web.frames;
  console.log(`race frame, simulation only (headless, ${web.frames} frames): browser ${(webFrame * 1000).toFixed(1)} µs a frame` +
    (native !== null ? `, native ${(native * 1000).toFixed(1)} µs: the browser takes ${(webFrame / native).toFixed(1)} x` : "; no native build to compare"));
  const drawn = await browserDrawn(url);
  console.log(`race frame with drawing in the browser (WebGL 2 on SwiftShader): mean ${drawn.mean_ms.toFixed(2)} ms, median ${drawn.median_ms.toFixed(2)} ms, 95th percentile ${drawn.p95_ms.toFixed(2)} ms over ${drawn.frames} frames`);
  try {
    console.log(`(chromium ${execFileSync("chromium", ["--version"], { encoding: "utf8" }).trim().split(" ")[1]})`);
  } catch {
    // no version to show
  }
} finally {
  server.close();
}
