'use strict';
// A small GraphML writer for the sample graphs.
//
//   graphml({ directed, nodeKeys, edgeKeys, nodes, edges }) -> UTF-8 text
//     nodeKeys / edgeKeys: [{ name, type }] with type one of boolean, int, long, float,
//       double, string; key ids are "n0", "n1", ... and "e0", ...
//     nodes: [{ id, data: { name: value } }]; edges: [{ source, target, data }]
//     Values are written as they come (numbers with String()); a missing or null value leaves
//     the <data> element out. Text is escaped for XML and stripped of characters XML forbids.

const XML_FORBIDDEN = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]/g;

function escapeXml(value) {
  return String(value).replace(XML_FORBIDDEN, '')
    .replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;').replace(/'/g, '&apos;');
}

function keyLines(keys, domain, prefix) {
  return keys.map((k, i) =>
    `  <key id="${prefix}${i}" for="${domain}" attr.name="${escapeXml(k.name)}" attr.type="${k.type}"/>`);
}

function dataLines(keys, prefix, data, indent) {
  const lines = [];
  keys.forEach((k, i) => {
    const v = data ? data[k.name] : undefined;
    if (v === undefined || v === null) return;
    lines.push(`${indent}<data key="${prefix}${i}">${escapeXml(v)}</data>`);
  });
  return lines;
}

function graphml({ directed = false, nodeKeys = [], edgeKeys = [], nodes, edges }) {
  const out = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<graphml xmlns="http://graphml.graphdrawing.org/xmlns"' +
      ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"' +
      ' xsi:schemaLocation="http://graphml.graphdrawing.org/xmlns' +
      ' http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd">',
    ...keyLines(nodeKeys, 'node', 'n'),
    ...keyLines(edgeKeys, 'edge', 'e'),
    `  <graph id="G" edgedefault="${directed ? 'directed' : 'undirected'}">`,
  ];
  for (const n of nodes) {
    const data = dataLines(nodeKeys, 'n', n.data, '      ');
    if (!data.length) out.push(`    <node id="${escapeXml(n.id)}"/>`);
    else out.push(`    <node id="${escapeXml(n.id)}">`, ...data, '    </node>');
  }
  edges.forEach((e, i) => {
    const head = `    <edge id="e${i}" source="${escapeXml(e.source)}" target="${escapeXml(e.target)}"`;
    const data = dataLines(edgeKeys, 'e', e.data, '      ');
    if (!data.length) out.push(`${head}/>`);
    else out.push(`${head}>`, ...data, '    </edge>');
  });
  out.push('  </graph>', '</graphml>', '');
  return out.join('\n');
}

module.exports = { graphml, escapeXml };
