// The browser build played in a real Chromium (tests/web/run starts this):
//   1. the page loads and the main menu draws, close to the desktop game's own picture;
//   2. touches (the DevTools protocol's Input.dispatchTouchEvent) play NEW DESIGN, a kind,
//      a height, the shoe turned by one finger, a part bought, a rhinestone stuck on the
//      shoe, and a save;
//   3. a reload, then the tab closed and the page opened again, find the coins, the part
//      and the design as they were (IndexedDB);
//   4. the whole-game play (tests/e2e/plays/wholegame.play) passes inside the page;
// and no page reports a console error. Prints "N passed, N failed"; exits 1 on a failure.
//
// Options: --build DIR (build-web), --desktop FILE (the desktop's main menu at the same
// size, to compare with), --out DIR (pictures, default DIR/browser-test), --skip-whole.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

import { launch as launchChromium, option, PNG, root, sleep, startServer, swipe, touch, waitFor,
         waitForObject } from "./page.mjs";

const build = path.resolve(option("--build", path.join(root, "build-web")));
const desktop = option("--desktop", null);
const out = path.resolve(option("--out", path.join(build, "browser-test")));
const skipWhole = process.argv.includes("--skip-whole");
mkdirSync(out, { recursive: true });

const width = 1280, height = 720;
// The main menu against the desktop's picture at the same time after the menu came up: two
// renderers (llvmpipe, SwiftShader) and a turning shoe, so not the same pixels; measured at
// 0.0 % of pixels off by more than 64 and a mean difference of 0.6 (of 255).
const kMenuDifferentShare = 0.02, kMenuMeanDifference = 6;

let passed = 0, failed = 0;
function report(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok" : "FAILED"}: ${name}${detail ? ` (${detail})` : ""}`);
}

async function savedPref(page, key) {
  return page.evaluate((key) => {
    const p = Module.ccall("heelcraft_saved_pref", "number", ["string"], [key]);
    return p ? Module.UTF8ToString(p) : null;
  }, key);
}

async function dataFileExists(page, relative) {
  return page.evaluate((relative) => {
    const folder = Module.UTF8ToString(Module.ccall("heelcraft_data_folder", "number", [], []));
    try { Module.FS.stat(folder + "/" + relative); return true; } catch { return false; }
  }, relative);
}

// The share of pixels that differ by more than 32 in a channel between two pictures.
function changedShare(a, b) {
  const x = PNG.sync.read(a), y = PNG.sync.read(b);
  let changed = 0;
  for (let i = 0; i < x.data.length; i += 4)
    if (Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
                 Math.abs(x.data[i + 2] - y.data[i + 2])) > 32) changed++;
  return changed / (x.width * x.height);
}

async function saved(page) {
  await waitFor("the data folder saved", () => page.evaluate(
    () => Module.ccall("heelcraft_saving", "number", [], []) === 0), 20);
}

async function openGame(browser, origin, query = "") {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true });
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.errors = errors;
  await page.goto(`${origin}/heelcraft.html${query}`);
  return page;
}

function compareWithDesktop(webFile, desktopFile) {
  const a = PNG.sync.read(readFileSync(webFile)), b = PNG.sync.read(readFileSync(desktopFile));
  if (a.width !== b.width || a.height !== b.height)
    return { ok: false, detail: `sizes ${a.width}x${a.height} and ${b.width}x${b.height}` };
  let different = 0, total = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
                       Math.abs(a.data[i + 2] - b.data[i + 2]));
    total += d;
    if (d > 64) different++;
  }
  const pixels = a.width * a.height, share = different / pixels;
  return { ok: share < kMenuDifferentShare && total / pixels < kMenuMeanDifference,
           detail: `${(100 * share).toFixed(1)} % of pixels off by more than 64, mean ${(total / pixels).toFixed(1)}` };
}

async function step(name, body) {
  try {
    const detail = await body();
    report(name, true, detail ?? "");
  } catch (e) {
    report(name, false, e.message);
    if (page && !page.isClosed())
      await page.screenshot({ path: path.join(out, `failed-${passed + failed}.png`) }).catch(() => {});
  }
}

const { server, origin } = await startServer(build);
// A browser of its own for each part: pages of one browser share its renderer's time, and
// one it takes for a background tab gets an animation frame a second.
async function launch() {
  const opened = await launchChromium({ width, height });
  // A link the game opens is a new tab in front of it (its frames stop, as a phone app's do
  // in the background): the tab is closed again, as a player comes back.
  opened.on("targetcreated", async (target) => {
    if (target.type() !== "page" || !target.opener()) return;
    const tab = await target.page();
    links.push(tab.url());
    await tab.close();
    const game = await target.opener().page();
    if (game) await game.bringToFront();
  });
  return opened;
}
const links = []; // addresses the game opened
// The whole game first, alone: the one browser running.
let page;
if (!skipWhole) {
    await step("the whole-game play passes in the page", async () => {
      const wholeBrowser = await launch();
      try {
        const whole = await wholeBrowser.newPage();
        await whole.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true });
        const errors = [];
        whole.on("pageerror", (e) => errors.push(String(e)));
        whole.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
        const started = Date.now();
        await whole.goto(`${origin}/heelcraft.html?play=wholegame`);
        const status = await waitFor("the play's end",
          () => whole.evaluate(() => window.heelcraft && window.heelcraft.exitStatus !== null
            ? { status: window.heelcraft.exitStatus } : null), 1500);
        const log = await whole.evaluate(() => window.heelcraft.log.join("\n"));
        writeFileSync(path.join(out, "whole-game.log"), log);
        await whole.screenshot({ path: path.join(out, "whole-game-end.png") });
        if (status.status !== 0) throw new Error(`status ${status.status}; see ${out}/whole-game.log`);
        if (errors.length) throw new Error(errors.slice(0, 5).join(" | "));
        return `${((Date.now() - started) / 1000).toFixed(0)} s, ${links.length} link tab(s) opened and closed`;
      } finally {
        await wholeBrowser.close();
      }
    });
}

const browser = await launch();

const mainMenu = "/UiCanvasMainMenu/MainMenu/NewDesignButton";
// The back counter: where the wholegame play sticks its stone too, clear of the hint.
const shoe = "ShoeStandScene/RotationHolder/Shoes/HighHeels/RegularHighHeelsGroup/Back/CounterClosedHighHeelsBackCounter";
const scroll = "/UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/Scroll";
const shoeVamp = "ShoeStandScene/RotationHolder/Shoes/HighHeels/RegularHighHeelsGroup/Front/PumpPointedHighHeelsFrontVamp";
try {
  await step("the page loads and the main menu draws", async () => {
    const started = Date.now();
    page = await openGame(browser, origin);
    await waitForObject(page, mainMenu, 180);
    const seconds = (Date.now() - started) / 1000;
    await sleep(2500);
    const shot = path.join(out, "main-menu.png");
    await page.screenshot({ path: shot });
    if (!desktop) return `${seconds.toFixed(1)} s to the menu`;
    const same = compareWithDesktop(shot, desktop);
    if (!same.ok) throw new Error(`unlike the desktop's: ${same.detail}`);
    return `${seconds.toFixed(1)} s to the menu; against the desktop: ${same.detail}`;
  });

  await step("touches play a kind, a height, a turn, a part bought, a stone and a save", async () => {
    await touch(page, mainMenu);
    await touch(page, "/UiCanvasMainMenu/BuildMode1/Choices/RegularButton");
    await touch(page, "/UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton");
    await waitForObject(page, "/UiCanvasMainMenu/BuildMode2/NextButton");
    await sleep(1000);
    const before = await page.screenshot();
    await swipe(page, shoeVamp, 250);
    const turned = changedShare(before, await page.screenshot());
    if (turned < 0.02) throw new Error(`a one-finger drag did not turn the shoe (${(100 * turned).toFixed(1)} % changed)`);
    await touch(page, "/UiCanvasMainMenu/BuildMode2/FrontShoe");
    await touch(page, `${scroll}/Button_33`);
    await touch(page, `${scroll}/Button_33/Buy`);
    await waitFor("the part paid for", async () => (await savedPref(page, "myMoney")) === "940", 10);
    await page.screenshot({ path: path.join(out, "part-bought.png") });
    await touch(page, "/UiCanvasMainMenu/BuildMode2/NextButton");
    await touch(page, "/UiCanvasMainMenu/BuildMode3.5/ModulsButton1");
    await touch(page, "/UiCanvasMainMenu/BuildMode3.5/SCROLLholder/ScrollMesh/Scroll/RhineStones_7");
    await touch(page, shoe);
    await waitForObject(page, "ShoeStandScene/RotationHolder/Decorations/Created/RhinestoneRound_0", 10);
    await sleep(1500);
    await page.screenshot({ path: path.join(out, "stone.png") });
    await touch(page, "/UiCanvasMainMenu/BuildMode3.5/NextButton");
    await touch(page, "/UiCanvasMainMenu/BuildMode3/NextButton");
    await waitForObject(page, "/UiCanvasMainMenu/BuildMode4/SaveButton");
    await sleep(1000);
    await touch(page, "/UiCanvasMainMenu/BuildMode4/SaveButton");
    await waitFor("the design file", () => dataFileExists(page, "SAVED_DESIGNS/guest_1.xml"), 10);
    await saved(page);
    await page.screenshot({ path: path.join(out, "saved.png") });
  });

  const kept = async (p) => {
    await waitForObject(p, mainMenu, 180);
    const coins = await savedPref(p, "myMoney"), parts = await savedPref(p, "guest_mod");
    const design = await dataFileExists(p, "SAVED_DESIGNS/guest_1.xml");
    if (coins !== "940" || !String(parts).split("_").includes("33") || !design)
      throw new Error(`coins ${coins}, parts ${parts}, design ${design ? "there" : "missing"}`);
    return `coins ${coins}, parts ${parts}, the design there`;
  };
  await step("a reload keeps the coins, the part and the design", async () => {
    await page.reload();
    return kept(page);
  });
  await step("the tab closed and opened again keeps them", async () => {
    const errors = page.errors;
    await page.close();
    page = await openGame(browser, origin);
    page.errors.unshift(...errors);
    return kept(page);
  });
  await step("no console error", async () => {
    if (page.errors.length) throw new Error(page.errors.slice(0, 5).join(" | "));
  });

} finally {
  await browser.close();
  server.kill();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
