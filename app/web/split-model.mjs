// The shoe model cut for the page (make-packs.mjs): the meshes of the heel heights and the
// kinds the first screens do not show move into model files of their own,
// "<model>.<Height>.glb" and "<model>.<Kind><Height>Group.glb", each in a pack of its own; the model keeps every node, material and part, each moved mesh standing in
// as one empty triangle whose extras name its file and its place there:
//   {"late": {"file": "shoe.MediumHeels.glb", "mesh": 3}}
// The loader (engine/scene/LateMeshes.h) fills the mesh in when the file lands, so the main
// menu waits only for the shoe it shows.

// Under RotationHolder/Shoes; each moves to "<model>.<its last name>.glb". The menu's shoe
// is the regular high heel, on the soles of that height.
const kMoved = [["MediumHeels"], ["KittenHeels"], ["HighHeels", "BootsHighHeelsGroup"],
                ["HighHeels", "SandalsHighHeelsGroup"]];
const kJson = 0x4e4f534a, kBin = 0x004e4942;

function readGlb(bytes) {
  if (bytes.readUInt32LE(0) !== 0x46546c67) throw new Error("not a binary glTF file");
  const jsonLength = bytes.readUInt32LE(12);
  if (bytes.readUInt32LE(16) !== kJson) throw new Error("no JSON chunk first");
  const json = JSON.parse(bytes.subarray(20, 20 + jsonLength).toString("utf8"));
  const at = 20 + jsonLength;
  const binLength = bytes.readUInt32LE(at);
  if (bytes.readUInt32LE(at + 4) !== kBin) throw new Error("no binary chunk second");
  return { json, bin: bytes.subarray(at + 8, at + 8 + binLength) };
}

const pad4 = (n) => (n + 3) & ~3;

function writeGlb(json, bin) {
  const text = Buffer.from(JSON.stringify(json), "utf8");
  const jsonChunk = Buffer.alloc(pad4(text.length), 0x20);
  text.copy(jsonChunk);
  const binChunk = Buffer.alloc(pad4(bin.length));
  bin.copy(binChunk);
  const header = Buffer.alloc(12);
  header.writeUInt32LE(0x46546c67, 0);
  header.writeUInt32LE(2, 4);
  header.writeUInt32LE(12 + 8 + jsonChunk.length + 8 + binChunk.length, 8);
  const chunkHeader = (length, type) => {
    const h = Buffer.alloc(8);
    h.writeUInt32LE(length, 0);
    h.writeUInt32LE(type, 4);
    return h;
  };
  return Buffer.concat([header, chunkHeader(jsonChunk.length, kJson), jsonChunk,
                        chunkHeader(binChunk.length, kBin), binChunk]);
}

// Copies the buffer views the accessors use into a new buffer, with new views and
// accessors; `views` maps old view -> new, `accessors` old accessor -> new.
class Packer {
  constructor(source) {
    this.source = source;
    this.parts = [];
    this.length = 0;
    this.views = new Map();
    this.accessors = new Map();
    this.json = { bufferViews: [], accessors: [] };
  }
  view(index) {
    if (this.views.has(index)) return this.views.get(index);
    const v = this.source.json.bufferViews[index];
    const bytes = this.source.bin.subarray(v.byteOffset ?? 0, (v.byteOffset ?? 0) + v.byteLength);
    const offset = pad4(this.length);
    if (offset > this.length) this.parts.push(Buffer.alloc(offset - this.length));
    this.parts.push(bytes);
    this.length = offset + bytes.length;
    const copy = { ...v, buffer: 0, byteOffset: offset };
    this.json.bufferViews.push(copy);
    this.views.set(index, this.json.bufferViews.length - 1);
    return this.json.bufferViews.length - 1;
  }
  accessor(index) {
    if (this.accessors.has(index)) return this.accessors.get(index);
    const a = { ...this.source.json.accessors[index] };
    if (a.bufferView !== undefined) a.bufferView = this.view(a.bufferView);
    this.json.accessors.push(a);
    this.accessors.set(index, this.json.accessors.length - 1);
    return this.json.accessors.length - 1;
  }
  // A new accessor over fresh bytes.
  add(bytes, accessor, target) {
    const offset = pad4(this.length);
    if (offset > this.length) this.parts.push(Buffer.alloc(offset - this.length));
    this.parts.push(bytes);
    this.length = offset + bytes.length;
    this.json.bufferViews.push({ buffer: 0, byteOffset: offset, byteLength: bytes.length, target });
    this.json.accessors.push({ ...accessor, bufferView: this.json.bufferViews.length - 1 });
    return this.json.accessors.length - 1;
  }
  buffer() { return Buffer.concat(this.parts); }
}

function meshesUnder(json, node, into) {
  const n = json.nodes[node];
  if (n.mesh !== undefined) into.add(n.mesh);
  for (const c of n.children ?? []) meshesUnder(json, c, into);
}

function findPath(json, names) {
  let nodes = json.scenes[json.scene ?? 0].nodes;
  let found = null;
  for (const name of names) {
    found = nodes.find((i) => json.nodes[i].name === name);
    if (found === undefined) return null;
    nodes = json.nodes[found].children ?? [];
  }
  return found;
}

// { main: Buffer, parts: [{ name: "<stem>.<Height>.glb", bytes }] }; the model as it was
// (no parts) when it has no such heights.
export function splitModel(bytes, stem) {
  const source = readGlb(bytes);
  const { json } = source;
  const owner = new Map(); // mesh -> the part moved
  const everywhere = new Set();
  const top = json.nodes[json.scenes[json.scene ?? 0].nodes[0]].name;
  const nodeOf = (moved) => findPath(json, [top, "RotationHolder", "Shoes", ...moved]);
  const nameOf = (moved) => moved[moved.length - 1];
  for (const moved of kMoved) {
    const node = nodeOf(moved);
    if (node === null) continue;
    const height = nameOf(moved);
    const meshes = new Set();
    meshesUnder(json, node, meshes);
    for (const m of meshes) owner.set(m, height);
  }
  if (!owner.size) return { main: bytes, parts: [] };
  // A mesh some other node also uses stays.
  json.nodes.forEach((n, i) => { if (n.mesh !== undefined) everywhere.add([n.mesh, i]); });
  const usedOutside = new Set();
  for (const moved of kMoved) {
    const node = nodeOf(moved);
    if (node === null) continue;
    const height = nameOf(moved);
    const inside = new Set();
    (function walk(i) { inside.add(i); for (const c of json.nodes[i].children ?? []) walk(c); })(node);
    for (const [mesh, n] of everywhere) if (owner.get(mesh) === height && !inside.has(n)) usedOutside.add(mesh);
  }
  for (const m of usedOutside) owner.delete(m);

  const main = new Packer(source);
  const parts = new Map(kMoved.map((m) => [nameOf(m), { packer: new Packer(source), meshes: [] }]));
  // One empty triangle for every stand-in: three vertices at the origin.
  const standIn = {};
  const standInFor = (kind, count, type, components) => {
    const key = `${kind}`;
    if (standIn[key] === undefined) {
      const bytes = Buffer.alloc(pad4(count * components * (type === 5126 ? 4 : 2)));
      if (kind === "indices") { bytes.writeUInt16LE(0, 0); bytes.writeUInt16LE(1, 2); bytes.writeUInt16LE(2, 4); }
      const accessor = { componentType: type, count, type: components === 1 ? "SCALAR" : `VEC${components}` };
      if (kind === "POSITION") { accessor.min = [0, 0, 0]; accessor.max = [0, 0, 0]; }
      standIn[key] = main.add(bytes, accessor, kind === "indices" ? 34963 : 34962);
    }
    return standIn[key];
  };
  const kinds = { POSITION: 3, NORMAL: 3, TEXCOORD_0: 2, TANGENT: 4, COLOR_0: 4 };

  const meshes = json.meshes.map((mesh, index) => {
    const height = owner.get(index);
    if (!height) {
      return { ...mesh, primitives: mesh.primitives.map((p) => ({
        ...p,
        attributes: Object.fromEntries(Object.entries(p.attributes).map(([k, a]) => [k, main.accessor(a)])),
        ...(p.indices !== undefined ? { indices: main.accessor(p.indices) } : {}),
      })) };
    }
    const part = parts.get(height);
    part.meshes.push({ ...mesh, primitives: mesh.primitives.map((p) => ({
      ...p,
      attributes: Object.fromEntries(Object.entries(p.attributes).map(([k, a]) => [k, part.packer.accessor(a)])),
      ...(p.indices !== undefined ? { indices: part.packer.accessor(p.indices) } : {}),
    })) });
    const place = { file: `${stem}.${height}.glb`, mesh: part.meshes.length - 1 };
    return { ...mesh, extras: { ...(mesh.extras ?? {}), late: place }, primitives: mesh.primitives.map((p) => ({
      ...p,
      attributes: Object.fromEntries(Object.keys(p.attributes).map((k) =>
        [k, standInFor(k, 3, 5126, kinds[k] ?? 3)])),
      indices: standInFor("indices", 3, 5123, 1),
    })) };
  });

  const mainBin = main.buffer();
  const mainJson = { ...json, meshes, bufferViews: main.json.bufferViews, accessors: main.json.accessors,
                     buffers: [{ byteLength: mainBin.length }] };
  const out = [];
  for (const [height, part] of parts) {
    if (!part.meshes.length) continue;
    const bin = part.packer.buffer();
    out.push({ name: `${stem}.${height}.glb`, bytes: writeGlb({
      asset: json.asset, materials: json.materials, meshes: part.meshes,
      bufferViews: part.packer.json.bufferViews, accessors: part.packer.json.accessors,
      buffers: [{ byteLength: bin.length }] }, bin) });
  }
  return { main: writeGlb(mainJson, mainBin), parts: out };
}
