// Compares the desktop's and the browser's runs of the navigation scenario
// (tests/engine/nav/NavScenario.cpp): the mesh, the queries and where the
// runners are midway and at the end. The two sides run different builds of
// Recast/Detour (Debian's library and recast-navigation's WebAssembly), so
// small differences are allowed; the largest of each kind is printed.
// Usage: node compare.mjs desktop.json web.json [what ran the browser's side]
import { readFileSync } from 'node:fs';

const [desktopFile, webFile, runner = 'node'] = process.argv.slice(2);
if (!desktopFile || !webFile) {
  console.error('usage: node compare.mjs desktop.json web.json');
  process.exit(2);
}
const desktop = JSON.parse(readFileSync(desktopFile, 'utf8'));
const web = JSON.parse(readFileSync(webFile, 'utf8'));

// Metres, except pathLengths (a share of the desktop's length) and polygons (a share of the count).
const tolerance = {
  bounds: 0.05, samples: 0.05, pathLengths: 0.02, midway: 0.25, midwayCorner: 0.25, midwayLeft: 0.02, final: 0.1,
  polygons: 0.2,
};
const failures = [];
const worst = {};

function note(kind, difference, what) {
  worst[kind] = Math.max(worst[kind] ?? 0, difference);
  if (!(difference <= tolerance[kind])) failures.push(`${what}: differs by ${difference.toFixed(4)} (allowed ${tolerance[kind]})`);
}

function distance(a, b) {
  if (a === null || b === null) return a === b ? 0 : Infinity;
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

function points(kind) {
  const a = desktop[kind];
  const b = web[kind];
  if (a.length !== b.length) {
    failures.push(`${kind}: ${a.length} on the desktop, ${b.length} in the browser`);
    return;
  }
  a.forEach((p, i) => note(kind, distance(p, b[i]), `${kind} ${i}`));
}

if (!(desktop.polygons > 0)) failures.push('the desktop baked no mesh');
note('polygons', Math.abs(desktop.polygons - web.polygons) / Math.max(desktop.polygons, 1), 'polygon count');
note('bounds', distance(desktop.boundsMin, web.boundsMin), 'bounds min');
note('bounds', distance(desktop.boundsMax, web.boundsMax), 'bounds max');
const triples = (list) => Array.from({ length: list.length / 3 }, (_, i) =>
  list[3 * i] === null ? null : list.slice(3 * i, 3 * i + 3));
const sa = triples(desktop.samples);
const sb = triples(web.samples);
if (sa.length !== sb.length) failures.push('samples: different counts');
else sa.forEach((p, i) => note('samples', distance(p, sb[i]), `sample ${i}`));
desktop.pathLengths.forEach((length, i) =>
  note('pathLengths', Math.abs(length - web.pathLengths[i]) / Math.max(length, 1e-3), `path ${i}`));
note('samples', distance(desktop.blockPathEnd, web.blockPathEnd), 'the end of the way onto the block');
if (desktop.wallOnlyPolygons !== 0 || web.wallOnlyPolygons !== 0) {
  failures.push(`a course with no ground baked ${desktop.wallOnlyPolygons} / ${web.wallOnlyPolygons} polygons`);
}
points('midway');
points('midwayCorner');
desktop.midwayLeft.forEach((left, i) =>
  note('midwayLeft', Math.abs(left - web.midwayLeft[i]) / Math.max(left, 1e-3), `way left midway ${i}`));
points('final');

console.log(`navigation, desktop against the browser's side (${runner}): polygons ${desktop.polygons} / ${web.polygons}; largest differences: ` +
  Object.entries(worst).map(([k, v]) => `${k} ${v.toFixed(4)}`).join(', '));
if (failures.length > 0) {
  for (const f of failures) console.error(`FAIL ${f}`);
  process.exit(1);
}
