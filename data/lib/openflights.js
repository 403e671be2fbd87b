'use strict';
// Readers of the OpenFlights data files (CSV without a header, "\N" for a missing value,
// LF or CRLF line ends, fields optionally quoted with "" for a quote inside).
//
//   parseCsvLine(line)   -> array of field texts (quotes removed), "\N" given as null
//   readAirports(file)   -> Map id -> { id, name, city, country, iata, icao, lat, lon, altitude }
//                           (iata and icao are '' when missing; lines with a bad id or
//                           coordinates are skipped)
//   readRoutes(file)     -> [{ from, to }] airport ids; routes naming no airport id are skipped

const fs = require('fs');

function parseCsvLine(line) {
  const fields = [];
  let i = 0;
  for (;;) {
    let value = '', quoted = false;
    if (line[i] === '"') {
      quoted = true;
      i++;
      for (;;) {
        const q = line.indexOf('"', i);
        if (q < 0) { value += line.slice(i); i = line.length; break; }
        value += line.slice(i, q);
        if (line[q + 1] === '"') { value += '"'; i = q + 2; continue; }
        i = q + 1;
        break;
      }
      // anything between the closing quote and the comma belongs to the field
      const comma = line.indexOf(',', i);
      const end = comma < 0 ? line.length : comma;
      value += line.slice(i, end);
      i = end;
    } else {
      const comma = line.indexOf(',', i);
      const end = comma < 0 ? line.length : comma;
      value = line.slice(i, end);
      i = end;
    }
    fields.push(!quoted && value === '\\N' ? null : value);
    if (i >= line.length) return fields;
    i++;              // the comma
  }
}

function lines(file) {
  return fs.readFileSync(file, 'utf8').split(/\r?\n/).filter(l => l.trim() !== '');
}

function readAirports(file) {
  const airports = new Map();
  for (const line of lines(file)) {
    const f = parseCsvLine(line);
    const id = Number(f[0]), lat = Number(f[6]), lon = Number(f[7]);
    if (!Number.isInteger(id) || f[6] === null || f[7] === null ||
        !Number.isFinite(lat) || !Number.isFinite(lon)) continue;
    const altitude = Math.round(Number(f[8]));
    airports.set(id, {
      id, name: f[1] || '', city: f[2] || '', country: f[3] || '',
      iata: f[4] || '', icao: f[5] || '', lat, lon,
      altitude: Number.isFinite(altitude) ? altitude : 0,
    });
  }
  return airports;
}

function readRoutes(file) {
  const routes = [];
  for (const line of lines(file)) {
    const f = parseCsvLine(line);
    if (f[3] === null || f[5] === null) continue;
    const from = Number(f[3]), to = Number(f[5]);
    if (Number.isInteger(from) && Number.isInteger(to)) routes.push({ from, to });
  }
  return routes;
}

module.exports = { parseCsvLine, readAirports, readRoutes };
