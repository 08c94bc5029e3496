// Every screen's steady frame on a phone-sized page, against its floor: node
// bench/web/frames-bench.mjs [SECONDS] (bench/web/run-frames sets it up). In headless
// Chromium with a phone's device emulation, landscape 844x390 at 3x, the game's page is
// played by touches to each screen; there the median cost of a frame over SECONDS is
// measured (the frame's script and its GL work finished, tests/web/page.mjs timeFrames),
// with what the frame drew. Then
// the bare WebGL2 page (bench/web/bare-webgl2.html) draws the same triangles in as many
// draws on a canvas of the same size, every frame, and is measured the same way. Upright
// (390x844) the page shows its note to turn the phone over the game, which keeps drawing
// its landscape canvas: the main menu is measured there too.
// Prints "web_frame_SCREEN: game ms, floor ms, ratio (goal 1.5, at most 33 ms)" a screen.
import { copyFileSync } from "node:fs";
import path from "node:path";

import { frameCosts, frameStats, launch, phone, pointOf, root, sleep, startServer, timeFrames,
         touch, waitForObject } from "../../tests/web/page.mjs";

const seconds = Number(process.argv[2] ?? 3);
const maxPixelRatio = process.env.MAX_PIXEL_RATIO; // the page's own cap unless set
const build = path.join(root, "build-web");
copyFileSync(path.join(root, "bench/web/bare-webgl2.html"), path.join(build, "bare-webgl2.html"));
const kGoalRatio = 1.5, kGoalMs = 33;
const agent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
              "Chrome/120.0.0.0 Mobile Safari/537.36";
const ui = "/UiCanvasMainMenu";
const shoe = "ShoeStandScene/RotationHolder/Shoes/HighHeels/RegularHighHeelsGroup/Back/CounterClosedHighHeelsBackCounter";

// How to get from one screen to the next, in the order the play takes them.
const play = [
  ["MainMenu", async () => {}],
  ["BuildMode1", (p) => touch(p, `${ui}/MainMenu/NewDesignButton`)],
  ["BuildMode2", async (p) => {
    await touch(p, `${ui}/BuildMode1/Choices/RegularButton`);
    await touch(p, `${ui}/BuildMode1.5/Choices/HighHeelsButton`);
  }],
  ["BuildMode2_list", (p) => touch(p, `${ui}/BuildMode2/FrontShoe`)],
  ["BuildMode3.5_stones", async (p) => {
    await touch(p, `${ui}/BuildMode2/NextButton`);
    await touch(p, `${ui}/BuildMode3.5/SCROLLholder/ScrollMesh/Scroll/RhineStones_7`);
    for (let i = 0; i < 3; i++) {
      const at = await pointOf(p, shoe);
      if (at) await touch(p, shoe);
    }
  }],
  ["BuildMode3", (p) => touch(p, `${ui}/BuildMode3.5/NextButton`)],
  ["BuildMode4", (p) => touch(p, `${ui}/BuildMode3/NextButton`)],
  ["Options", async (p) => {
    await touch(p, `${ui}/BuildMode4/MainMenuButton`);
    await waitForObject(p, `${ui}/MainMenu/NewDesignButton`);
    await sleep(800);
    await touch(p, `${ui}/Panel/Panel1/OptionsButton`);
  }],
  ["Load", async (p) => {
    await touch(p, `${ui}/Options/Background/CloseButton`);
    await sleep(800);
    await touch(p, `${ui}/MainMenu/LoadButton`);
  }],
];

const { server, origin } = await startServer(build);
const browser = await launch({ width: 1280, height: 900 });
const query = maxPixelRatio ? `?maxPixelRatio=${maxPixelRatio}` : "";
const results = [];
try {
  const game = await browser.newPage();
  await timeFrames(game);
  await game.emulate({ viewport: phone(844, 390), userAgent: agent });
  await game.goto(`${origin}/heelcraft.html${query}`);
  await waitForObject(game, `${ui}/MainMenu/NewDesignButton`, 180);
  for (const [screen, reach] of play) {
    await reach(game);
    await sleep(2000);
    const times = await frameCosts(game, seconds);
    results.push({ screen, times, stats: await frameStats(game) });
  }
  // Upright, the note over the game's main menu.
  await touch(game, `${ui}/Load/BackButton`);
  await sleep(800);
  await game.emulate({ viewport: phone(390, 844), userAgent: agent });
  await sleep(2000);
  results.push({ screen: "MainMenu_upright", times: await frameCosts(game, seconds), stats: await frameStats(game) });
  await game.close();

  const bare = await browser.newPage();
  await timeFrames(bare);
  await bare.emulate({ viewport: phone(844, 390), userAgent: agent });
  for (const r of results) {
    const { draws, triangles, width, height } = r.stats;
    await bare.goto(`${origin}/bare-webgl2.html?loop=1&triangles=${triangles}&draws=${draws}&width=${width}&height=${height}`);
    await sleep(1000);
    r.floor = await frameCosts(bare, seconds);
  }
} finally {
  await browser.close();
  server.kill();
}
for (const r of results) {
  const ratio = r.times.median / r.floor.median;
  console.log(`web_frame_${r.screen}: ${r.times.median.toFixed(1)} ms, floor ${r.floor.median.toFixed(1)} ms, ` +
              `ratio ${ratio.toFixed(2)} (goal ${kGoalRatio}, at most ${kGoalMs} ms; ` +
              `${r.stats.width}x${r.stats.height}, ${r.stats.draws} draws, ${r.stats.triangles} triangles, ` +
              `slowest tenth ${r.times.p90.toFixed(1)} ms)`);
}
