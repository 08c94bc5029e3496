// What the browser tests and benchmarks share: the page served from a build folder,
// Debian's chromium started headless on SwiftShader, and the game's page read and played
// as a player's fingers would (the DevTools protocol's touch events).
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.env.NODE_PATH ?? ".", "index.js"));
export const puppeteer = require("puppeteer-core");
export const { PNG } = require("pngjs");

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// The value after `name` on the command line, else `fallback`.
export function option(name, fallback) {
  const i = process.argv.indexOf(name, 2);
  return i < 0 ? fallback : process.argv[i + 1];
}
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// scripts/serve-web.mjs on a free port of 127.0.0.1.
export function startServer(build) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(root, "scripts/serve-web.mjs"), build, "--port", "0"],
      { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.on("data", (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (m) resolve({ server, origin: `http://127.0.0.1:${m[1]}` });
    });
    server.on("exit", (code) => reject(new Error(`the server ended (${code})`)));
  });
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      try {
        const file = path.join(dir, name);
        readFileSync(file, { flag: "r" });
        return file;
      } catch {}
    }
  }
  throw new Error("no chromium on PATH (scripts/setup --web installs it)");
}

// A headless chromium with a profile of its own, removed when it closes.
export async function launch({ width = 1280, height = 720 } = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), "heelcraft-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args: ["--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--ignore-gpu-blocklist", `--window-size=${width},${height}`,
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
           "--disable-backgrounding-occluded-windows",
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
  // Its last processes may still be writing there: a profile left behind is no failure.
  browser.on("disconnected", () => {
    try { rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch {}
  });
  return browser;
}

// A phone's screen as device emulation gives it: CSS pixels, the pixel ratio, touch.
export const phone = (width, height) => ({
  width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: width > height,
});

// Where the active object shows, in the page's CSS pixels; null when it is not on screen.
export async function pointOf(page, object) {
  return page.evaluate((object) => {
    if (!window.Module || !Module.calledRun || !Module.ccall) return null;
    const p = Module.ccall("heelcraft_point_of", "number", ["string"], [object]);
    if (!Module.getValue(p, "float")) return null;
    const canvas = Module.canvas, rect = canvas.getBoundingClientRect();
    const x = Module.getValue(p + 4, "float"), y = Module.getValue(p + 8, "float");
    return { x: rect.left + x * rect.width / canvas.width,
             y: rect.top + (canvas.height - y) * rect.height / canvas.height };
  }, object);
}

// A component's registered field on an active object ("Type.field"), as text; null if none.
export async function field(page, object, member) {
  return page.evaluate((object, member) => {
    if (!window.Module || !Module.calledRun) return null;
    const p = Module.ccall("heelcraft_field", "number", ["string", "string"], [object, member]);
    return p ? Module.UTF8ToString(p) : null;
  }, object, member);
}

export async function waitFor(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(100);
  }
}

export const waitForObject = (page, object, seconds = 30) =>
  waitFor(object, () => pointOf(page, object), seconds);

const finger = (x, y, id = 1) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });

// A finger down on the object's point and up again a few frames later.
export async function touch(page, object) {
  const at = await waitForObject(page, object);
  const cdp = await page.createCDPSession();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger(at.x, at.y)] });
  await sleep(120);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
  await sleep(700);
}

// A finger drawn across the canvas from the object's point by dx CSS pixels.
export async function swipe(page, object, dx) {
  const at = await waitForObject(page, object);
  const cdp = await page.createCDPSession();
  const point = (x) => [finger(x, at.y)];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(at.x) });
  for (let i = 1; i <= 10; i++) {
    await sleep(30);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(at.x + dx * i / 10) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
  await sleep(700);
}

// Two fingers about a point ({x, y} in CSS pixels, or an object's), side by side, from
// `from` to `to` CSS pixels apart.
export async function pinch(page, where, from, to) {
  const at = typeof where === "string" ? await waitForObject(page, where) : where;
  const cdp = await page.createCDPSession();
  const fingers = (d) => [finger(at.x - d / 2, at.y, 1), finger(at.x + d / 2, at.y, 2)];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(from) });
  for (let i = 1; i <= 12; i++) {
    await sleep(40);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(from + (to - from) * i / 12) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
  await sleep(700);
}

// Passed and failed steps, printed as they end.
export function steps() {
  const tally = { passed: 0, failed: 0 };
  tally.step = async (name, body, onFailure = async () => {}) => {
    try {
      const detail = await body();
      tally.passed++;
      console.log(`ok: ${name}${detail ? ` (${detail})` : ""}`);
    } catch (e) {
      tally.failed++;
      console.log(`FAILED: ${name} (${e.message})`);
      await onFailure().catch(() => {});
    }
  };
  return tally;
}

// What each of a page's frames costs: every animation-frame callback timed with the GL work
// it queued done, so SwiftShader's drawing counts too, not only the script that asked for
// it. Chromium's gl.finish does not wait; reading one pixel back does. Installed before the
// page's own scripts run.
export async function timeFrames(page) {
  await page.evaluateOnNewDocument(() => {
    const request = window.requestAnimationFrame.bind(window);
    let gl = null;
    const pixel = new Uint8Array(4);
    window.heelcraftFrameCosts = [];
    window.requestAnimationFrame = (callback) => request((stamp) => {
      const start = performance.now();
      callback(stamp);
      if (!gl) gl = document.querySelector("canvas")?.getContext("webgl2") ?? null;
      if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      window.heelcraftFrameCosts.push(performance.now() - start);
    });
  });
}

// The median and the slowest tenth of the frame costs over the next `seconds` (ms).
export async function frameCosts(page, seconds = 3) {
  await page.evaluate(() => { window.heelcraftFrameCosts = []; });
  await sleep(seconds * 1000);
  return page.evaluate(() => {
    const costs = [...window.heelcraftFrameCosts].sort((a, b) => a - b);
    return { median: costs[Math.floor(costs.length / 2)], p90: costs[Math.floor(costs.length * 0.9)],
             frames: costs.length };
  });
}

// What the game's last frame drew, and the canvas it drew it on.
export async function frameStats(page) {
  return page.evaluate(() => {
    const p = Module.ccall("heelcraft_frame_stats", "number", [], []);
    return { draws: Module.getValue(p, "double"), triangles: Module.getValue(p + 8, "double"),
             width: Module.canvas.width, height: Module.canvas.height };
  });
}
