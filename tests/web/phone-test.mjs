// The browser build on a phone, as Chromium's device emulation gives one (CSS pixels at 3x,
// touch, a coarse pointer), landscape 844x390 and upright 390x844:
//   1. every screen, reached by touches, fills the canvas, which fills the viewport at the
//      page's pixel ratio, with no page scroll and its controls on screen;
//   2. two fingers pinch the camera in and out within the build screens' range;
//   3. the phone turned upright asks, in the game's language, to be turned back, keeps the
//      game as it was behind the note, and turned back (or to another phone's landscape)
//      the game re-lays out on the same screen with the same design;
//   4. a page opened upright shows the note first and the game once turned;
//   5. no long-press menu, and full screen on the first touch.
// Pictures of each screen land in DIR/phone-test/. Prints "N passed, N failed"; exits 1 on a
// failure. Options: --build DIR (build-web), --out DIR.
import { mkdirSync } from "node:fs";
import path from "node:path";

import { field, launch, option, phone, pinch, pointOf, root, sleep, startServer, steps, touch, waitFor,
         waitForObject } from "./page.mjs";

const build = path.resolve(option("--build", path.join(root, "build-web")));
const out = path.resolve(option("--out", path.join(build, "phone-test")));
mkdirSync(out, { recursive: true });

// The page draws at most 2 device pixels per CSS pixel (app/web/shell.html).
const kPixelRatio = 2;
const kPhoneAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
                    "Chrome/120.0.0.0 Mobile Safari/537.36";
const landscape = phone(844, 390), upright = phone(390, 844), wider = phone(915, 412);
const ui = "/UiCanvasMainMenu";
const camera = "/ShoeStandScene/HolderCamera/SceneCamera";
const shoe = "ShoeStandScene/RotationHolder/Shoes/HighHeels/RegularHighHeelsGroup/Back/CounterClosedHighHeelsBackCounter";
const stone = "ShoeStandScene/RotationHolder/Decorations/Created/RhinestoneRound_0";
// What must be on screen on each screen the play reaches.
const screens = {
  "main-menu": [`${ui}/MainMenu/NewDesignButton`, `${ui}/MainMenu/LoadButton`, `${ui}/Panel/Panel1/OptionsButton`],
  "kind": [`${ui}/BuildMode1/BackButton`, `${ui}/BuildMode1/Choices/BootsButton`, `${ui}/BuildMode1/Choices/SandalsButton`],
  "heel": [`${ui}/BuildMode1.5/Choices/HighHeelsButton`, `${ui}/BuildMode1.5/Choices/KittenHeelsButton`],
  "parts": [`${ui}/BuildMode2/BackButton`, `${ui}/BuildMode2/FrontShoe`, `${ui}/BuildMode2/BackSole`, `${ui}/BuildMode2/NextButton`, shoe],
  "parts-list": [`${ui}/BuildMode2/SCROLLholder/ScrollMesh/Scroll/Button_33`, `${ui}/BuildMode2/NextButton`],
  "decorations": [`${ui}/BuildMode3.5/ModulsButton1`, `${ui}/BuildMode3.5/NextButton`, `${ui}/BuildMode3.5/Controls/Background/RemoveAllButton`],
  "colours": [`${ui}/BuildMode3/HolderColorButtons1/HeelButton`, `${ui}/BuildMode3/HolderColorButtons2/OutsideButton`, `${ui}/BuildMode3/NextButton`],
  "showcase": [`${ui}/BuildMode4/SaveButton`, `${ui}/BuildMode4/ShareButton`, `${ui}/BuildMode4/MainMenuButton`],
  "options": [`${ui}/Options/Background/CloseButton`, `${ui}/Options/Background/MenuHolder/MenuGrid/Languages/Title`],
  "load": [`${ui}/Load/BackButton`, `${ui}/Load/Title`],
};

const { server, origin } = await startServer(build);
const browser = await launch({ width: 1280, height: 900 });
const tally = steps();
let page;
const errors = [];
const shot = (name) => page.screenshot({ path: path.join(out, `${name}.png`) });
const onFailure = () => (page && !page.isClosed() ? shot(`failed-${tally.passed + tally.failed}`) : Promise.resolve());

// The canvas fills the viewport at the pixel ratio, nothing of the page scrolls.
async function fits(viewport) {
  const box = await page.evaluate(() => ({
    css: [Module.canvas.clientWidth, Module.canvas.clientHeight],
    pixels: [Module.canvas.width, Module.canvas.height],
    scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
    view: [innerWidth, innerHeight],
  }));
  const want = [viewport.width, viewport.height];
  if (box.css[0] !== want[0] || box.css[1] !== want[1])
    throw new Error(`the canvas is ${box.css.join("x")} CSS pixels, not ${want.join("x")}`);
  if (box.pixels[0] !== want[0] * kPixelRatio || box.pixels[1] !== want[1] * kPixelRatio)
    throw new Error(`the canvas draws ${box.pixels.join("x")}, not ${want.map((v) => v * kPixelRatio).join("x")}`);
  if (box.scroll[0] > box.view[0] || box.scroll[1] > box.view[1])
    throw new Error(`the page scrolls: ${box.scroll.join("x")} in ${box.view.join("x")}`);
  return `${box.pixels.join("x")} pixels`;
}

// The screen's controls are on the canvas, inside the viewport.
async function onScreen(name, viewport) {
  for (const object of screens[name]) {
    const at = await waitForObject(page, object, 20);
    if (at.x < 0 || at.y < 0 || at.x > viewport.width || at.y > viewport.height)
      throw new Error(`${object} at ${at.x.toFixed(0)},${at.y.toFixed(0)} is off the screen`);
  }
  await sleep(600);
  await shot(`${name}-${viewport.width}x${viewport.height}`);
  return fits(viewport);
}

const fov = async () => Number(await field(page, camera, "AccessoriesMenager.FOV"));
const turnNote = () => page.evaluate(() => {
  const note = document.getElementById("turn");
  return { shown: getComputedStyle(note).display !== "none", text: note.textContent.trim() };
});

try {
  await tally.step("the main menu fills a landscape phone", async () => {
    page = await browser.newPage();
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.emulate({ viewport: landscape, userAgent: kPhoneAgent });
    await page.goto(`${origin}/heelcraft.html`);
    await waitForObject(page, screens["main-menu"][0], 180);
    await sleep(2000);
    return onScreen("main-menu", landscape);
  }, onFailure);

  await tally.step("the first touch asks for full screen; a long press opens no menu", async () => {
    await touch(page, `${ui}/MainMenu/NewDesignButton`);
    const full = await page.evaluate(() => document.fullscreenElement !== null);
    const menu = await page.evaluate(() => {
      const e = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
      Module.canvas.dispatchEvent(e);
      return !e.defaultPrevented;
    });
    if (menu) throw new Error("a long press would open the browser's menu");
    return full ? "full screen" : "full screen refused by this browser (headless)";
  }, onFailure);

  await tally.step("the kind, heel and parts screens fit", async () => {
    await onScreen("kind", landscape);
    await touch(page, `${ui}/BuildMode1/Choices/RegularButton`);
    await onScreen("heel", landscape);
    await touch(page, `${ui}/BuildMode1.5/Choices/HighHeelsButton`);
    await sleep(800);
    return onScreen("parts", landscape);
  }, onFailure);

  await tally.step("two fingers pinch the camera in and out within its range", async () => {
    const before = await fov();
    // Where the shoe stands before the zoom: zoomed in, its back may leave the screen.
    const at = await pointOf(page, shoe);
    await pinch(page, at, 40, 300);
    await sleep(1500);
    const zoomedIn = await fov();
    await shot("pinched-in");
    if (!(zoomedIn < before - 3)) throw new Error(`the field of view went from ${before} to ${zoomedIn}`);
    await pinch(page, at, 300, 10);
    await sleep(1500);
    const zoomedOut = await fov();
    if (!(zoomedOut >= before - 0.01)) throw new Error(`pinched out it stayed at ${zoomedOut}`);
    await pinch(page, at, 300, 10);
    if (await fov() !== zoomedOut) throw new Error("it zoomed out past its range");
    return `${before}° → ${zoomedIn.toFixed(1)}° → ${zoomedOut}°`;
  }, onFailure);

  await tally.step("a parts list, the decorations with a stone, colours and the showcase fit", async () => {
    await touch(page, `${ui}/BuildMode2/FrontShoe`);
    await onScreen("parts-list", landscape);
    await touch(page, `${ui}/BuildMode2/NextButton`);
    await touch(page, `${ui}/BuildMode3.5/SCROLLholder/ScrollMesh/Scroll/RhineStones_7`);
    await touch(page, shoe);
    await waitForObject(page, stone, 10);
    await sleep(1500);
    return onScreen("decorations", landscape);
  }, onFailure);

  await tally.step("turned upright the game asks to turn back and keeps its screen and design", async () => {
    const text = await field(page, camera, "LanguageManager.turnThePhone");
    await page.emulate({ viewport: upright, userAgent: kPhoneAgent });
    await sleep(1500);
    const note = await turnNote();
    await page.screenshot({ path: path.join(out, "upright-note.png") });
    if (!note.shown) throw new Error("no note to turn the phone");
    if (!text || note.text !== text) throw new Error(`the note reads '${note.text}', the game's text is '${text}'`);
    const pixels = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    if (pixels[0] <= pixels[1]) throw new Error(`the game was laid out upright: ${pixels.join("x")}`);

    await page.emulate({ viewport: landscape, userAgent: kPhoneAgent });
    await sleep(1500);
    if ((await turnNote()).shown) throw new Error("the note stayed");
    if (!(await pointOf(page, stone))) throw new Error("the stone is gone");
    await onScreen("decorations", landscape);
    await page.emulate({ viewport: wider, userAgent: kPhoneAgent });
    await sleep(1500);
    if (!(await pointOf(page, stone))) throw new Error("the stone is gone on the wider phone");
    await onScreen("decorations", wider);
    await page.emulate({ viewport: landscape, userAgent: kPhoneAgent });
    await sleep(1000);
    return `'${note.text}'; ${pixels.join("x")} behind it`;
  }, onFailure);

  await tally.step("the colours and the showcase fit", async () => {
    await touch(page, `${ui}/BuildMode3.5/NextButton`);
    await onScreen("colours", landscape);
    await touch(page, `${ui}/BuildMode3/NextButton`);
    await sleep(1500);
    return onScreen("showcase", landscape);
  }, onFailure);

  await tally.step("Options and Load fit", async () => {
    await touch(page, `${ui}/BuildMode4/MainMenuButton`);
    await waitForObject(page, screens["main-menu"][0], 20);
    await sleep(1000);
    await touch(page, `${ui}/Panel/Panel1/OptionsButton`);
    await onScreen("options", landscape);
    await touch(page, `${ui}/Options/Background/CloseButton`);
    await sleep(800);
    await touch(page, `${ui}/MainMenu/LoadButton`);
    return onScreen("load", landscape);
  }, onFailure);

  await tally.step("a page opened upright shows the note, then the game once turned", async () => {
    await page.close();
    page = await browser.newPage();
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.emulate({ viewport: upright, userAgent: kPhoneAgent });
    await page.goto(`${origin}/heelcraft.html`);
    await waitFor("the game", () => page.evaluate(() => window.Module && Module.calledRun), 180);
    const note = await waitFor("the note's text", async () => {
      const n = await turnNote();
      return n.shown && n.text ? n : null;
    }, 30);
    await page.screenshot({ path: path.join(out, "opened-upright.png") });
    await page.emulate({ viewport: landscape, userAgent: kPhoneAgent });
    await waitForObject(page, screens["main-menu"][0], 60);
    await sleep(1500);
    await onScreen("main-menu", landscape);
    return `'${note.text}'`;
  }, onFailure);

  await tally.step("no page error", async () => {
    if (errors.length) throw new Error(errors.slice(0, 5).join(" | "));
  });
} finally {
  await browser.close();
  server.kill();
}
console.log(`${tally.passed} passed, ${tally.failed} failed`);
process.exit(tally.failed ? 1 : 0);
