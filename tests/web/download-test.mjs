// What the browser build costs on the wire, in a real Chromium (tests/web/run --script
// tests/web/download-test.mjs):
//   1. a first visit counts the bytes received (the DevTools protocol's encodedDataLength)
//      until the main menu is up, and fails above the budget; the loading bar must have
//      stood part-way on the way (a picture of it is kept);
//   2. it plays NEW DESIGN, sandals and a medium heel on a slowed network, so the height
//      choice must wait for the kind's part pictures and the parts screen for the shoe at
//      that height: neither may open before its pack landed, and the part pictures must
//      show; the bytes to that screen are reported;
//   3. the page reloaded with the network gone (emulated offline, the server stopped)
//      must start from what the service worker kept and reach the main menu.
// Prints "N passed, N failed"; exits 1 on a failure. Options: --build DIR (build-web),
// --out DIR (pictures, default DIR/download-test).
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";

import { launch, option, pointOf, root, sleep, startServer, waitFor } from "./page.mjs";

const build = path.resolve(option("--build", path.join(root, "build-web")));
const out = path.resolve(option("--out", path.join(build, "download-test")));
mkdirSync(out, { recursive: true });

const kMenuBudget = 10 * 1000 * 1000; // bytes on the wire, the code included
const width = 1280, height = 720;
const mainMenu = "/UiCanvasMainMenu/MainMenu/NewDesignButton";
const partsScreen = "/UiCanvasMainMenu/BuildMode2/NextButton";
// A sandal's button on the parts screen's front list: its picture is in the kind's pack.
const partButton = "/UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/Scroll/Button_51";

let passed = 0, failed = 0;
function report(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok" : "FAILED"}: ${name}${detail ? ` (${detail})` : ""}`);
}
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

async function tap(page, object) {
  const at = await waitFor(object, () => pointOf(page, object), 30);
  await page.mouse.click(at.x, at.y, { delay: 60 });
  await sleep(400);
}

const packStates = (page) => page.evaluate(() => Module.heelcraftPacks.states());
// Nothing the game asked for (to wait for, or to show a stand-in for) is still to come.
const settled = async (page) => (await packStates(page)).every((p) => p.here || !(p.needed || p.wanted));

// Every response's bytes on the wire, from the DevTools sessions of the page and of its
// service worker (whose own fetches the page's session does not see); what the worker
// answers the page is counted where it went to the network.
class Wire {
  constructor() { this.sessions = []; this.bytes = new Map(); this.urls = new Map(); }
  async watch(session, tag) {
    await session.send("Network.enable");
    // A worker that starts later fetches on the same network as the page.
    if (this.conditions) await session.send("Network.emulateNetworkConditions", this.conditions).catch(() => {});
    this.sessions.push(session);
    const served = new Set();
    session.on("Network.requestWillBeSent", (e) => this.urls.set(tag + e.requestId, e.request.url));
    session.on("Network.responseReceived", (e) => { if (e.response.fromServiceWorker) served.add(e.requestId); });
    session.on("Network.loadingFinished", (e) => {
      if (!served.has(e.requestId)) this.bytes.set(tag + e.requestId, e.encodedDataLength);
    });
  }
  async emulate(conditions) {
    this.conditions = conditions;
    for (const s of this.sessions) await s.send("Network.emulateNetworkConditions", conditions).catch(() => {});
  }
  total() { return [...this.bytes.values()].reduce((a, b) => a + b, 0); }
  byFile() {
    const files = {};
    for (const [id, n] of this.bytes) {
      const name = new URL(this.urls.get(id) ?? "http://x/?").pathname.split("/").pop();
      files[name] = (files[name] ?? 0) + n;
    }
    return files;
  }
}

let { server, origin } = await startServer(build);
const browser = await launch({ width, height });
const figures = {};
let page;
try {
  page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  const wire = new Wire();
  await wire.watch(await page.createCDPSession(), "page:");
  let workers = 0;
  browser.on("targetcreated", async (target) => {
    if (target.type() === "service_worker") await wire.watch(await target.createCDPSession(), `worker${++workers}:`);
  });

  try {
    // The first visit, on a fast phone network (40 Mbit/s, so the bar can be seen moving):
    // every byte until the menu is up with the pictures it shows.
    await wire.emulate({ offline: false, latency: 20, downloadThroughput: 5e6, uploadThroughput: 1e6 });
    await page.goto(`${origin}/heelcraft.html`);
    let barShot = false, bars = new Set();
    await waitFor("the main menu", async () => {
      const bar = await page.evaluate(() => {
        const loading = document.getElementById("loading");
        return loading && loading.style.display !== "none" ? document.querySelector("#loading .fill").style.width : null;
      });
      if (bar) {
        bars.add(bar);
        const share = parseFloat(bar);
        if (!barShot && share > 25 && share < 90) {
          barShot = true;
          await page.screenshot({ path: path.join(out, "loading-bar.png") });
        }
      }
      return (await pointOf(page, mainMenu)) && settled(page);
    }, 240);
    figures.menu = wire.total();
    figures.menuFiles = wire.byFile();
    // From here a slow network (2 Mbit/s), before the fetches ahead begin: what the next
    // screens need cannot have landed when their buttons are tapped.
    await wire.emulate({ offline: false, latency: 40, downloadThroughput: 250000, uploadThroughput: 250000 });
    await sleep(1500);
    await page.screenshot({ path: path.join(out, "main-menu.png") });
    const partWay = [...bars].filter((b) => parseFloat(b) > 0 && parseFloat(b) < 100);
    report("the loading bar moves with the bytes", partWay.length >= 3,
      `${partWay.length} positions part-way${barShot ? ", loading-bar.png" : ""}`);
    report(`the main menu shows within ${mb(kMenuBudget)} on the wire`, figures.menu <= kMenuBudget,
      `${mb(figures.menu)}: ${Object.entries(figures.menuFiles).map(([f, n]) => `${f} ${mb(n)}`).join(", ")}`);
  } catch (e) {
    report("the main menu shows", false, e.message);
  }

  try {
    // The next screens must wait for what they need: the height choice for the kind's
    // part pictures, the parts screen for the shoe at that height.
    const opens = async (object, pack) => {
      const seen = [];
      await waitFor(object, async () => {
        // Open first: a pack landing between the two reads opens the screen at once.
        const open = !!(await pointOf(page, object));
        const here = (await packStates(page)).find((p) => p.name === pack).here;
        seen.push({ open, here });
        return open;
      }, 240);
      return { early: seen.some((s) => s.open && !s.here), waited: seen.some((s) => !s.open && !s.here) };
    };
    await tap(page, mainMenu);
    await tap(page, "/UiCanvasMainMenu/BuildMode1/Choices/SandalsButton");
    const kind = await opens("/UiCanvasMainMenu/BuildMode1.5/Choices/MediumHeelsButton", "parts-sandals");
    await tap(page, "/UiCanvasMainMenu/BuildMode1.5/Choices/MediumHeelsButton");
    const height = await opens(partsScreen, "model-MediumHeels");
    await wire.emulate({ offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await tap(page, "/UiCanvasMainMenu/BuildMode2/FrontShoe");
    await waitFor("the part pictures", () => settled(page), 120);
    figures.parts = wire.total();
    await sleep(1500);
    await page.screenshot({ path: path.join(out, "parts-screen.png") });
    // Every part picture the lists asked for was there: none is told missing.
    const missing = await page.evaluate(() => window.heelcraft.log.filter((l) => l.includes("Screens/")));
    const button = !!(await pointOf(page, partButton));
    const told = (w) => (w.early ? "opened before its pack" : w.waited ? "waited for it" : "its pack was there");
    report("the screens after a kind and a height wait for their packs on a slow network",
      !kind.early && !height.early && height.waited && button && !missing.length,
      `the height choice: ${told(kind)}; the parts screen: ${told(height)}` +
      `${button ? "" : "; no part button"}${missing.length ? "; " + missing.slice(0, 3).join(" | ") : ""}`);
    if (errors.length) report("no console error on the way", false, errors.slice(0, 5).join(" | "));
    else report("no console error on the way", true);
  } catch (e) {
    report("the parts screen after a kind and a height", false, e.message);
  }

  try {
    // The second visit without a network: the worker answers from the build's cache.
    await waitFor("the service worker", () => page.evaluate(async () =>
      !!(await navigator.serviceWorker.getRegistration()) && !!navigator.serviceWorker.controller), 30);
    server.kill();
    await wire.emulate({ offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.reload();
    await waitFor("the main menu offline", () => pointOf(page, mainMenu), 180);
    await sleep(1500);
    await page.screenshot({ path: path.join(out, "offline-menu.png") });
    // One cache, the build's: the page and its worker agree on it, and nothing of an
    // older build is kept beside it.
    const caches = await page.evaluate(async () => ({
      names: await caches.keys(), build: (await (await fetch("packs.json")).json()).build }));
    if (caches.names.length !== 1 || caches.names[0] !== `heelcraft-${caches.build}`)
      throw new Error(`caches ${caches.names.join(", ")} for build ${caches.build}`);
    report("a reload without a network reaches the main menu", true, `from the cache heelcraft-${caches.build}`);
  } catch (e) {
    report("a reload without a network reaches the main menu", false, e.message);
    await page.screenshot({ path: path.join(out, "offline-failed.png") }).catch(() => {});
  }
} finally {
  await browser.close();
  server.kill();
}
writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 1));
console.log(`bytes on the wire: ${mb(figures.menu ?? 0)} to the main menu, ${mb(figures.parts ?? 0)} to the first parts screen`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
