// Models read by outside tools. Called by ./run with the folder of the npm packages first:
//   node check.mjs MODULES validate FILE.glb...
//   node check.mjs MODULES compare FOLDER
// A case of FOLDER is NAME.glb (the export), NAME.png (the game's picture of it) and
// NAME.json (the camera, the lights, the key colour behind the shoe, the parts shown).
// Exits 0 when every check holds, 1 otherwise; the figures are printed either way.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [modules, mode, ...args] = process.argv.slice(2);
const require = createRequire(path.join(modules, 'index.js'));

// The figures a drawing must reach (see README.md): the silhouettes' intersection over
// their union, and the largest distance between a slot's mean colours (0-255 RGB) over
// the slots that cover at least kMinPixels pixels in both pictures. Metal parts and
// rhinestones are left out of the colours: they show what they mirror, and a page
// without an environment gives them none (they still count in the silhouette).
const kMinOverlap = 0.9;
const kMaxColorDistance = 75;
// A slot seen on fewer pixels is mostly its edges and the shade inside the shoe (the insole
// seen past the front three-quarter view showed 478).
const kMinPixels = 1000;
const kComparedSlots = new Set(['Accessory', 'Heel', 'Inside', 'InSole', 'Outline', 'Outside', 'Sole']);

async function validate(file) {
  const validator = require('gltf-validator');
  const bytes = new Uint8Array(fs.readFileSync(file));
  const report = await validator.validateBytes(bytes, { maxIssues: 0 });  // 0: all
  const { numErrors, numWarnings, numInfos, numHints, messages } = report.issues;
  const bad = messages.filter((m) => m.severity <= 1);
  console.log(`${path.basename(file)}: ${(bytes.length / 1e6).toFixed(2)} MB, ` +
              `${numErrors} errors, ${numWarnings} warnings, ${numInfos} infos, ${numHints} hints`);
  for (const m of bad.slice(0, 10)) console.log(`  ${m.code} ${m.pointer || ''}: ${m.message}`);
  const codes = {};
  for (const m of messages) codes[m.code] = (codes[m.code] || 0) + 1;
  if (messages.length) console.log(`  ${Object.entries(codes).map(([c, n]) => `${c} ${n}`).join(', ')}`);
  return numErrors === 0 && numWarnings === 0;
}

// --- .glb in and out ----------------------------------------------------------------------

function readGlb(bytes) {
  const jsonLength = bytes.readUInt32LE(12);
  const json = JSON.parse(bytes.subarray(20, 20 + jsonLength).toString('utf8'));
  const bin = bytes.subarray(20 + jsonLength);  // the BIN chunk with its header
  return { json, bin };
}

function writeGlb({ json, bin }) {
  let text = Buffer.from(JSON.stringify(json), 'utf8');
  const pad = (4 - (text.length % 4)) % 4;
  text = Buffer.concat([text, Buffer.alloc(pad, 0x20)]);
  const header = Buffer.alloc(20);
  header.writeUInt32LE(0x46546c67, 0);
  header.writeUInt32LE(2, 4);
  header.writeUInt32LE(20 + text.length + bin.length, 8);
  header.writeUInt32LE(text.length, 12);
  header.writeUInt32LE(0x4e4f534a, 16);
  return Buffer.concat([header, text, bin]);
}

const srgb = (c) => (c <= 0.0031308 ? c * 12.92 : 1.055 * Math.pow(c, 1 / 2.4) - 0.055);

// The faults the comparison must catch, made in the file itself.
const faults = {
  // No metallic or roughness factor written: glTF's defaults (1, 1) apply.
  'metallic default': (json) => {
    for (const m of json.materials || []) {
      delete m.pbrMetallicRoughness.metallicFactor;
      delete m.pbrMetallicRoughness.roughnessFactor;
    }
  },
  // The game's sRGB colours handed over as if linear (the page does the same to the
  // pictures: their bytes read as linear).
  'gamma colours': (json) => {
    for (const m of json.materials || []) {
      const f = m.pbrMetallicRoughness.baseColorFactor;
      if (f) for (let i = 0; i < 3; ++i) f[i] = srgb(f[i]);
    }
  },
  // One part of the design left out of both shoes.
  'a missing part': (json, shot) => {
    const gone = shot.parts[0];
    for (const n of json.nodes) if (n.children)
      n.children = n.children.filter((c) => json.nodes[c].name !== gone);
  },
};

// Every part the game shows is a node of each shoe.
function missingParts(json, shot) {
  const missing = [];
  for (const group of ['RightShoe', 'LeftShoe']) {
    const node = json.nodes.find((n) => n.name === group);
    const names = new Set((node?.children || []).map((c) => json.nodes[c].name));
    for (const p of shot.parts) if (!names.has(p)) missing.push(`${group}/${p}`);
  }
  return missing;
}

// --- the browser --------------------------------------------------------------------------

function serve(folder) {
  const types = { '.js': 'text/javascript', '.html': 'text/html', '.png': 'image/png',
                  '.glb': 'model/gltf-binary', '.json': 'application/json' };
  const roots = { '/three/': path.join(modules, 'three'), '/case/': folder, '/': here };
  const extra = new Map();  // glbs made here, by path
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split('?')[0]);
    if (extra.has(url)) {
      res.writeHead(200, { 'Content-Type': types['.glb'] });
      return res.end(extra.get(url));
    }
    const prefix = Object.keys(roots).find((p) => url.startsWith(p));
    const file = path.join(roots[prefix], url.slice(prefix.length));
    if (!file.startsWith(roots[prefix]) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, extra })));
}

async function openBrowser() {
  const puppeteer = require('puppeteer-core');
  const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
                 '--use-angle=swiftshader'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'heelcraft-chromium-'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: true,
                                           args: [...flags, `--user-data-dir=${profile}`] });
  return { browser, profile };
}

function judge(stats) {
  const counted = stats.materials.filter((m) => m.pixels >= kMinPixels && kComparedSlots.has(m.name));
  const worst = Math.max(0, ...counted.map((m) => m.distance));
  const reasons = [];
  if (stats.overlap < kMinOverlap) reasons.push(`silhouette overlap ${stats.overlap.toFixed(3)}`);
  if (worst > kMaxColorDistance) reasons.push(`a material's colour off by ${worst.toFixed(1)}`);
  if (counted.length === 0) reasons.push('no material to compare');
  return { worst, reasons };
}

async function compare(folder) {
  const cases = fs.readdirSync(folder).filter((f) => f.endsWith('.json')).map((f) => f.slice(0, -5)).sort();
  if (cases.length === 0) {
    console.log(`no cases in ${folder}`);
    return false;
  }
  const { server, extra } = await serve(folder);
  const { browser, profile } = await openBrowser();
  let ok = true;
  try {
    const page = await browser.newPage();
    page.on('console', (m) => { if (m.type() === 'error') console.log(`  page: ${m.text()}`); });
    page.on('pageerror', (e) => console.log(`  page: ${e.message}`));
    await page.goto(`http://127.0.0.1:${server.address().port}/page.html`);
    await page.waitForFunction('window.drawCase !== undefined', { timeout: 30000 });
    for (const name of cases) {
      const glbFile = path.join(folder, `${name}.glb`);
      ok = (await validate(glbFile)) && ok;
      const shot = JSON.parse(fs.readFileSync(path.join(folder, `${name}.json`), 'utf8'));
      const glb = readGlb(fs.readFileSync(glbFile));
      const draw = async (url, fault) => page.evaluate(
        (s, u, g, f) => window.drawCase(s, u, g, f), shot, url, `/case/${name}.png`, fault || '');

      const missing = missingParts(glb.json, shot);
      const stats = await draw(`/case/${name}.glb`);
      fs.writeFileSync(path.join(folder, `${name}-three.png`), Buffer.from(stats.picture, 'base64'));
      const { worst, reasons } = judge(stats);
      if (missing.length) reasons.push(`missing ${missing.join(', ')}`);
      console.log(`${name}: overlap ${stats.overlap.toFixed(3)} (at least ${kMinOverlap}), ` +
                  `worst material colour distance ${worst.toFixed(1)} (at most ${kMaxColorDistance})` +
                  (reasons.length ? ` FAILS: ${reasons.join('; ')}` : ''));
      for (const m of stats.materials)
        console.log(`  ${m.name.padEnd(20)} ${String(m.pixels).padStart(7)} px  game ${m.game.join(' ')}` +
                    `  three.js ${m.three.join(' ')}  distance ${m.distance.toFixed(1)}`);
      if (reasons.length) ok = false;

      // The same check must fail on each fault.
      for (const [fault, make] of Object.entries(faults)) {
        const broken = JSON.parse(JSON.stringify(glb.json));
        make(broken, shot);
        const url = `/made/${name}-${fault.replace(/ /g, '-')}.glb`;
        extra.set(url, writeGlb({ json: broken, bin: glb.bin }));
        const s = await draw(url, fault);
        const j = judge(s);
        const m = missingParts(broken, shot);
        if (m.length) j.reasons.push(`missing ${m.join(', ')}`);
        const caught = j.reasons.length > 0;
        console.log(`  with ${fault}: ${caught ? 'caught' : 'NOT CAUGHT'} (overlap ${s.overlap.toFixed(3)}, ` +
                    `worst distance ${j.worst.toFixed(1)}${caught ? '; ' + j.reasons.join('; ') : ''})`);
        if (!caught) ok = false;
        extra.delete(url);
      }
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return ok;
}

let ok = false;
if (mode === 'validate' && args.length) {
  ok = true;
  for (const f of args) ok = (await validate(f)) && ok;
} else if (mode === 'compare' && args.length === 1) {
  ok = await compare(args[0]);
} else {
  console.log('usage: run validate FILE.glb... | run compare FOLDER');
}
process.exit(ok ? 0 : 1);
