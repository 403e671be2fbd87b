'use strict';
// The sample graphs: well-formed GraphML whose nodes, edges and values make sense.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { distanceKm } = require('../../data/lib/places');
const { repoRoot } = require('./helpers');

const samples = path.join(repoRoot, 'data', 'samples');

// A strict little reader: every tag balanced, attributes quoted, entities known; returns the
// keys, nodes (with their data by attribute name) and edges, or throws naming the fault.
function readGraphML(text) {
  assert.ok(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>'), 'XML declaration');
  const stack = [];
  const keys = new Map(), nodes = new Map(), edges = [];
  let graph = null, owner = null, dataKey = null, dataText = '';
  const tag = /<(\/?)([A-Za-z_][\w:.-]*)((?:\s+[\w:.-]+="[^"<]*")*)\s*(\/?)>|<\?[^>]*\?>|([^<]+)|(<)/g;
  const attr = /([\w:.-]+)="([^"]*)"/g;
  const decode = s => {
    assert.ok(!/&(?!(amp|lt|gt|quot|apos);)/.test(s), `bad entity in "${s}"`);
    return s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
      .replace(/&apos;/g, "'").replace(/&amp;/g, '&');
  };
  let m;
  while ((m = tag.exec(text))) {
    if (m[6]) throw new Error(`stray "<" at offset ${m.index}`);
    if (m[5] !== undefined) {
      if (dataKey) dataText += m[5];
      else assert.ok(!m[5].trim(), `text outside an element: "${m[5].trim().slice(0, 40)}"`);
      continue;
    }
    if (!m[2]) continue;                       // processing instruction
    const [, close, name, attrText, selfClose] = m;
    if (close) {
      assert.equal(stack.pop(), name, `</${name}> closes the wrong element`);
      if (name === 'data') { owner.data[keys.get(dataKey).name] = decode(dataText); dataKey = null; }
      if (name === 'node' || name === 'edge') owner = null;
      continue;
    }
    const a = {};
    for (const [, k, v] of attrText.matchAll(attr)) a[k] = decode(v);
    if (name === 'key') keys.set(a.id, { name: a['attr.name'], type: a['attr.type'], for: a.for });
    if (name === 'graph') graph = a;
    if (name === 'node') {
      assert.ok(!nodes.has(a.id), `node id ${a.id} twice`);
      owner = { id: a.id, data: {} };
      nodes.set(a.id, owner);
    }
    if (name === 'edge') { owner = { source: a.source, target: a.target, data: {} }; edges.push(owner); }
    if (name === 'data') {
      assert.ok(keys.has(a.key), `data for undeclared key ${a.key}`);
      assert.ok(owner && keys.get(a.key).for === (owner.source ? 'edge' : 'node'), `key ${a.key} used on the wrong element`);
      dataKey = a.key;
      dataText = '';
    }
    if (!selfClose) stack.push(name);
  }
  assert.equal(stack.length, 0, `unclosed <${stack.join('>, <')}>`);
  assert.ok(graph, 'no <graph>');
  return { graph, keys: [...keys.values()], nodes, edges };
}

function load(name) {
  const file = path.join(samples, name);
  return { size: fs.statSync(file).size, ...readGraphML(fs.readFileSync(file, 'utf8')) };
}

function checkEdges(g) {
  const seen = new Set();
  const degree = new Map([...g.nodes.keys()].map(id => [id, 0]));
  for (const e of g.edges) {
    assert.ok(g.nodes.has(e.source) && g.nodes.has(e.target), `edge ${e.source} - ${e.target} names a missing node`);
    assert.notEqual(e.source, e.target, `self-loop at ${e.source}`);
    const key = [e.source, e.target].sort().join(' ');
    assert.ok(!seen.has(key), `edge ${key} twice`);
    seen.add(key);
    degree.set(e.source, degree.get(e.source) + 1);
    degree.set(e.target, degree.get(e.target) + 1);
  }
  return degree;
}

const num = (g, id, name) => Number(g.nodes.get(id).data[name]);
const place = (g, id) => ({ lat: num(g, id, 'latitude'), lon: num(g, id, 'longitude') });

// [file, node range, edge range, largest size in bytes, declared node keys]
const files = [
  ['european-capitals.graphml', [45, 55], [80, 160], 2e6,
    'name:string country:string address:string latitude:double longitude:double population:int viewSize:string'],
  ['world-airports.graphml', [2500, 4000], [12000, 25000], 4e6,
    'name:string city:string country:string iata:string latitude:double longitude:double altitude:int'],
  ['european-cities-addresses.graphml', [180, 220], [200, 400], 2e6, 'name:string address:string'],
];

for (const [file, [n0, n1], [e0, e1], maxSize, nodeKeys] of files) {
  test(`${file}: well-formed, sized, edges between existing nodes`, () => {
    const g = load(file);
    assert.ok(g.size <= maxSize, `${g.size} bytes`);
    assert.equal(g.graph.edgedefault, 'undirected');
    assert.equal(g.keys.filter(k => k.for === 'node').map(k => `${k.name}:${k.type}`).join(' '), nodeKeys);
    assert.ok(g.nodes.size >= n0 && g.nodes.size <= n1, `${g.nodes.size} nodes`);
    assert.ok(g.edges.length >= e0 && g.edges.length <= e1, `${g.edges.length} edges`);
    for (const [id, d] of checkEdges(g)) assert.ok(d >= 1, `node ${id} has no edge`);
  });
}

test('european capitals: placed in Europe, linked to their nearest capitals', () => {
  const g = load('european-capitals.graphml');
  const degree = checkEdges(g);
  for (const [id, n] of g.nodes) {
    const { lat, lon } = place(g, id);
    assert.ok(Number.isFinite(lat) && Number.isFinite(lon), `${n.data.name}: ${lat}, ${lon}`);
    assert.ok(lat > 34 && lat < 80 && lon > -25 && lon < 45, `${n.data.name} at ${lat}, ${lon} is not in Europe`);
    assert.equal(n.data.address, `${n.data.name}, ${n.data.country}`);
    assert.ok(Number.isInteger(num(g, id, 'population')) && num(g, id, 'population') > 0, n.data.name);
    assert.ok(degree.get(id) >= 3, `${n.data.name} has ${degree.get(id)} neighbours`);
  }
  for (const e of g.edges) {
    const km = Number(e.data.distance);
    const expected = distanceKm(place(g, e.source), place(g, e.target));
    assert.ok(Math.abs(km - expected) < 0.1, `${e.source} - ${e.target}: ${km} km, expected ${expected}`);
  }
  const byName = new Map([...g.nodes.values()].map(n => [n.data.name, n.data]));
  for (const [city, country, lat, lon] of [['Paris', 'France', 48.85, 2.35], ['Berlin', 'Germany', 52.52, 13.40],
                                            ['Reykjavík', 'Iceland', 64.14, -21.9], ['Kyiv', 'Ukraine', 50.45, 30.52]]) {
    const n = byName.get(city);
    assert.ok(n, `${city} missing`);
    assert.equal(n.country, country);
    assert.ok(Math.abs(n.latitude - lat) < 0.1 && Math.abs(n.longitude - lon) < 0.1, `${city} at ${n.latitude}, ${n.longitude}`);
  }
  // Paris - Brussels is one of the shortest links between big capitals: about 264 km
  const ids = new Map([...g.nodes].map(([id, n]) => [n.data.name, id]));
  const link = g.edges.find(e => [e.source, e.target].sort().join() === [ids.get('Paris'), ids.get('Brussels')].sort().join());
  assert.ok(link && Math.abs(Number(link.data.distance) - 264) < 3, 'Paris - Brussels');
});

test('world airports: coordinates, codes and route counts', () => {
  const g = load('world-airports.graphml');
  for (const [id, n] of g.nodes) {
    const { lat, lon } = place(g, id);
    assert.ok(Math.abs(lat) <= 90 && Math.abs(lon) <= 180, `${n.data.name}: ${lat}, ${lon}`);
    assert.ok(Number.isInteger(num(g, id, 'altitude')), `${n.data.name}: altitude ${n.data.altitude}`);
    assert.ok(n.data.name, `airport ${id} without a name`);
    assert.ok(n.data.iata === '' || /^[A-Z0-9]{3}$/.test(n.data.iata), `${n.data.name}: iata "${n.data.iata}"`);
  }
  let routes = 0;
  for (const e of g.edges) {
    const r = Number(e.data.routes);
    assert.ok(Number.isInteger(r) && r >= 1, `${e.source} - ${e.target}: routes ${e.data.routes}`);
    routes += r;
  }
  // routes.dat holds 67,663 routes; a few hundred name no known airport
  assert.ok(routes > 66000 && routes < 67663, `${routes} routes`);
  const byIata = new Map([...g.nodes.values()].map(n => [n.data.iata, n.data]));
  const cdg = byIata.get('CDG');
  assert.ok(cdg && cdg.city === 'Paris' && cdg.country === 'France' && Math.abs(cdg.latitude - 49.01) < 0.05);
  // a name with a quoted part inside its quoted CSV field
  assert.ok([...g.nodes.values()].some(n => n.data.name === 'Szczecin-Goleniów "Solidarność" Airport'));
});

test('european cities: addresses to geocode, a few of them bare ambiguous names', () => {
  const g = load('european-cities-addresses.graphml');
  const addresses = [...g.nodes.values()].map(n => n.data.address);
  assert.ok(addresses.includes('Paris, France'), '"Paris, France" missing');
  const bare = addresses.filter(a => !a.includes(','));
  assert.ok(bare.length >= 3 && bare.length <= 10, `bare names: ${bare.join(', ')}`);
  for (const n of g.nodes.values()) {
    assert.deepEqual(Object.keys(n.data).sort(), ['address', 'name'], `${n.data.name}: ${Object.keys(n.data)}`);
    assert.ok(n.data.address.startsWith(n.data.name), `${n.data.name}: address ${n.data.address}`);
  }
  const countries = new Set(addresses.filter(a => a.includes(',')).map(a => a.split(', ').pop()));
  assert.ok(countries.size >= 25, `${countries.size} countries`);
  for (const d of checkEdges(g).values()) assert.ok(d >= 2);
  assert.equal(g.keys.filter(k => k.for === 'edge').length, 0);
});

test('the reader used here rejects broken GraphML', () => {
  const head = '<?xml version="1.0" encoding="UTF-8"?><graphml><key id="k" for="node" attr.name="name" attr.type="string"/>';
  const cases = [
    ['unclosed element', `${head}<graph edgedefault="undirected"><node id="a"></graph></graphml>`],
    ['bad entity', `${head}<graph edgedefault="undirected"><node id="a"><data key="k">A & B</data></node></graph></graphml>`],
    ['undeclared key', `${head}<graph edgedefault="undirected"><node id="a"><data key="x">A</data></node></graph></graphml>`],
    ['node id twice', `${head}<graph edgedefault="undirected"><node id="a"/><node id="a"/></graph></graphml>`],
  ];
  for (const [name, text] of cases) assert.throws(() => readGraphML(text), undefined, name);
});

test('the committed samples are what the script makes', () => {
  const make = require('../../data/make-samples');
  for (const [file, fn] of [['european-capitals.graphml', make.europeanCapitals],
                            ['world-airports.graphml', make.worldAirports],
                            ['european-cities-addresses.graphml', make.europeanCitiesAddresses]])
    assert.ok(fn() === fs.readFileSync(path.join(samples, file), 'utf8'), `${file} is stale: run data/generate.sh`);
});
