'use strict';
// A growing byte buffer with the encodings the provider's embedded files use, and the
// compressed container they are written in.
//
//   const w = new Writer();
//   w.u8(n) w.varint(n) w.svarint(n) w.str(text) w.bytes(buffer)
//   compressed(w.finish())   -> 4-byte big-endian length + zlib stream (Qt's qUncompress form)
//
// varint: unsigned LEB128; svarint: zigzag then varint; str: varint byte length + UTF-8.

const zlib = require('zlib');

class Writer {
  constructor() {
    this.buf = Buffer.alloc(1 << 20);
    this.pos = 0;
  }
  ensure(n) {
    if (this.pos + n <= this.buf.length) return;
    let size = this.buf.length * 2;
    while (size < this.pos + n) size *= 2;
    const next = Buffer.alloc(size);
    this.buf.copy(next, 0, 0, this.pos);
    this.buf = next;
  }
  u8(n) {
    this.ensure(1);
    this.buf[this.pos++] = n & 0xff;
  }
  varint(n) {
    if (!Number.isInteger(n) || n < 0) throw new Error(`varint: bad value ${n}`);
    this.ensure(10);
    while (n >= 0x80) {
      this.buf[this.pos++] = (n % 0x80) | 0x80;
      n = Math.floor(n / 0x80);
    }
    this.buf[this.pos++] = n;
  }
  svarint(n) {
    if (!Number.isInteger(n)) throw new Error(`svarint: bad value ${n}`);
    this.varint(n < 0 ? -2 * n - 1 : 2 * n);
  }
  bytes(b) {
    this.ensure(b.length);
    b.copy(this.buf, this.pos);
    this.pos += b.length;
  }
  str(text) {
    const b = Buffer.from(text, 'utf8');
    this.varint(b.length);
    this.bytes(b);
  }
  finish() {
    return this.buf.subarray(0, this.pos);
  }
}

function compressed(payload) {
  const head = Buffer.alloc(4);
  head.writeUInt32BE(payload.length, 0);
  return Buffer.concat([head, zlib.deflateSync(payload, { level: 9 })]);
}

module.exports = { Writer, compressed };
