// The browser build's start, paired with its floor: node bench/web/start-bench.mjs [PAIRS]
// (bench/web/run sets it up). Each pair opens, in a fresh headless Chromium profile on
// 127.0.0.1, the game's page to the frame its main menu's NEW DESIGN is up, and a bare
// WebGL2 page (bench/web/bare-webgl2.html, copied beside the game's) drawing the menu's
// triangles in as many draws to the frame after that one. Prints "web_start_main_menu: median game, floor, ratio".
import { spawn } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.env.NODE_PATH ?? ".", "index.js"));
const puppeteer = require("puppeteer-core");

const pairs = Number(process.argv[2] ?? 5);
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const build = path.join(root, "build-web");
// What the desktop game's main menu frame draws (its headless run prints it).
const triangles = Number(process.env.MENU_TRIANGLES ?? 22822), draws = Number(process.env.MENU_DRAWS ?? 34);

copyFileSync(path.join(root, "bench/web/bare-webgl2.html"), path.join(build, "bare-webgl2.html"));
const server = spawn(process.execPath, [path.join(root, "scripts/serve-web.mjs"), build, "--port", "0"],
  { stdio: ["ignore", "pipe", "inherit"] });
const origin = await new Promise((resolve) => server.stdout.on("data", (chunk) => {
  const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
  if (m) resolve(`http://127.0.0.1:${m[1]}`);
}));

async function timed(url, ready) {
  const profile = mkdtempSync(path.join(os.tmpdir(), "heelcraft-bench-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", headless: true, userDataDir: profile,
    args: ["--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--ignore-gpu-blocklist", ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(ready, { polling: 10, timeout: 180000 });
    return (Date.now() - start) / 1000;
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const game = [], bare = [];
for (let i = 0; i < pairs; i++) {
  game.push(await timed(`${origin}/heelcraft.html`, () => {
    if (!window.Module || !Module.calledRun) return false;
    const p = Module.ccall("heelcraft_point_of", "number", ["string"], ["/UiCanvasMainMenu/MainMenu/NewDesignButton"]);
    return Module.getValue(p, "float") === 1;
  }));
  bare.push(await timed(`${origin}/bare-webgl2.html?triangles=${triangles}&draws=${draws}`, () => window.bareDone === true));
}
server.kill();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const g = median(game), b = median(bare);
console.log(`web_start_main_menu: ${g.toFixed(2)} s, floor ${b.toFixed(2)} s, ratio ${(g / b).toFixed(2)} ` +
            `(pairs ${pairs}; game ${game.map((x) => x.toFixed(2)).join(" ")}; bare ${bare.map((x) => x.toFixed(2)).join(" ")})`);
