#!/usr/bin/env node
// The page's asset packs: node make-packs.mjs ASSETS FONTS OUT
//
// The assets the desktop build made (ASSETS, with the fonts of FONTS in place of its own
// and the shoe model split by heel height) cut into packs the page fetches when the game
// needs them: "menu" before the game starts, the part pictures of each kind and the
// model's other heights for the parts screen (and ahead of it, while the screens before
// show), each material's pictures when a slot first wears it. Writes OUT/packs/NAME.pack (the files one after another) and
// OUT/packs.json: the build's id, the code's size and each pack's files with their places.
// The id names everything of one build, so a page and its service worker
// (heelcraft-sw.js, written here from service-worker.js) never mix two builds.
import { createHash } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";

import { splitModel } from "./split-model.mjs";

const [assets, fonts, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: make-packs.mjs ASSETS FONTS OUT");
  process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);

function filesUnder(root, prefix = "") {
  const found = [];
  for (const entry of readdirSync(path.join(root, prefix), { withFileTypes: true }).sort((a, b) =>
    a.name < b.name ? -1 : a.name > b.name ? 1 : 0)) {
    const relative = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) found.push(...filesUnder(root, relative));
    else found.push(relative);
  }
  return found;
}

// Part pictures a scene names itself (the kind and height buttons) show on the first
// screens, so they come with the menu, not with their kind.
function picturesScenesName() {
  const named = new Set();
  for (const scene of filesUnder(assets).filter((f) => f.startsWith("scenes/") && f.endsWith(".xml"))) {
    for (const m of readFileSync(path.join(assets, scene), "utf8").matchAll(/"(Screens\/[^"]+)"/g))
      for (const ext of [".png", ".jpg", ".jpeg"]) named.add(m[1] + ext);
  }
  return named;
}

// The packs, the first that takes a file holds it. The game asks for a folder or a file
// (engine/platform/AssetPacks.h); the page finds the packs of the files under it.
const named = picturesScenesName();
const rules = [
  (f) => named.has(f) && "menu",
  // The start design's kind and height (the menu's shoe): the parts screen's category
  // buttons show its pictures from the start, and NEW DESIGN leads there most.
  (f) => (f.startsWith("Screens/REGULAR/HighHeels/") || f.startsWith("Screens/SOLES/HighHeels/")) && "menu",
  (f) => f.startsWith("Screens/SOLES/") && "parts-soles",
  (f) => f.startsWith("Screens/REGULAR/") && "parts-regular",
  (f) => f.startsWith("Screens/BOOTS/") && "parts-boots",
  (f) => f.startsWith("Screens/SANDALS/") && "parts-sandals",
  // The music: a page may play sound only after the first touch.
  (f) => f === "Sounds/Music.wav" && "music",
  // A material's two pictures, asked for when a slot first wears it.
  (f) => { const m = /^Textures\/thumb_(?:diffuse|normal)_(\d+)\./.exec(f); return m && `material-${m[1]}`; },
  // The heights and kinds the first screens do not show (split-model.mjs).
  (f) => { const m = /^models\/[^/]+\.(\w+)\.glb$/.exec(f); return m && `model-${m[1]}`; },
  () => "menu",
];

// Every file with its bytes: the fonts of FONTS, the models split.
const files = new Map();
for (const f of filesUnder(assets)) {
  if (f.startsWith("fonts/")) {
    files.set(f, readFileSync(path.join(fonts, f.slice("fonts/".length))));
  } else if (f.startsWith("models/") && f.endsWith(".glb")) {
    const { main, parts } = splitModel(readFileSync(path.join(assets, f)), path.basename(f, ".glb"));
    files.set(f, main);
    for (const part of parts) files.set(`models/${part.name}`, part.bytes);
  } else {
    files.set(f, readFileSync(path.join(assets, f)));
  }
}
const packs = new Map(); // name -> files
for (const f of files.keys()) {
  let pack = null;
  for (const rule of rules) if ((pack = rule(f))) break;
  if (!packs.has(pack)) packs.set(pack, []);
  packs.get(pack).push(f);
}

const build = createHash("sha256");
for (const code of ["heelcraft.wasm", "heelcraft.js", "heelcraft.data"])
  build.update(readFileSync(path.join(out, code)));
mkdirSync(path.join(out, "packs"), { recursive: true });
// A pack is written only when it changed, so its compressed copy stays fresh otherwise.
const writeIfChanged = (file, body) => {
  try {
    if (readFileSync(file).equals(body)) return;
  } catch {}
  writeFileSync(file + ".tmp", body);
  renameSync(file + ".tmp", file);
};
for (const old of readdirSync(path.join(out, "packs")))
  if (!packs.has(old.replace(/\.pack(\.br)?$/, ""))) rmSync(path.join(out, "packs", old));
const manifest = { build: "", wasm: { file: "heelcraft.wasm", bytes: statSync(path.join(out, "heelcraft.wasm")).size }, packs: [] };
for (const [name, list] of packs) {
  const parts = [], entries = [];
  let offset = 0;
  for (const f of list) {
    const bytes = files.get(f);
    parts.push(bytes);
    entries.push([f, offset, bytes.length]);
    offset += bytes.length;
  }
  const body = Buffer.concat(parts);
  build.update(name).update(body);
  writeIfChanged(path.join(out, "packs", `${name}.pack`), body);
  manifest.packs.push({ name, file: `packs/${name}.pack`, bytes: body.length, files: entries });
}
manifest.build = build.digest("hex").slice(0, 16);
const write = (file, text) => {
  writeFileSync(file + ".tmp", text);
  renameSync(file + ".tmp", file);
};
write(path.join(out, "packs.json"), JSON.stringify(manifest));
write(path.join(out, "heelcraft-sw.js"),
  readFileSync(path.join(here, "service-worker.js"), "utf8").replace("@BUILD@", manifest.build));
for (const p of manifest.packs) console.log(`pack ${p.name}: ${p.files.length} files, ${p.bytes} bytes`);
console.log(`build ${manifest.build}`);
