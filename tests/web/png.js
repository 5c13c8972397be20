// Reads the PNG files Chromium's screenshots make (8-bit RGB or RGBA, not
// interlaced) into RGBA pixels, with node's own zlib: the test needs no more.
'use strict';
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

const PNG = {
  read(buffer) {
    if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG file');
    let offset = 8, width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
    const data = [];
    while (offset < buffer.length) {
      const length = buffer.readUInt32BE(offset);
      const type = buffer.toString('ascii', offset + 4, offset + 8);
      const body = buffer.subarray(offset + 8, offset + 8 + length);
      if (type === 'IHDR') {
        width = body.readUInt32BE(0); height = body.readUInt32BE(4);
        depth = body[8]; colour = body[9]; interlace = body[12];
      } else if (type === 'IDAT') {
        data.push(body);
      } else if (type === 'IEND') {
        break;
      }
      offset += 12 + length;
    }
    const channels = colour === 6 ? 4 : colour === 2 ? 3 : 0;
    if (depth !== 8 || channels === 0 || interlace !== 0) throw new Error('unsupported PNG (depth ' + depth + ', colour ' + colour + ')');
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
      const filter = raw[y * (stride + 1)];
      const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      const out = rows.subarray(y * stride, (y + 1) * stride);
      const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
      for (let i = 0; i < stride; i++) {
        const a = i >= channels ? out[i - channels] : 0, b = up ? up[i] : 0, c = up && i >= channels ? up[i - channels] : 0;
        const x = src[i];
        out[i] = filter === 0 ? x : filter === 1 ? x + a : filter === 2 ? x + b : filter === 3 ? x + ((a + b) >> 1) : x + paeth(a, b, c);
      }
    }
    const pixels = Buffer.alloc(width * height * 4);
    for (let p = 0; p < width * height; p++) {
      pixels[p * 4] = rows[p * channels];
      pixels[p * 4 + 1] = rows[p * channels + 1];
      pixels[p * 4 + 2] = rows[p * channels + 2];
      pixels[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
    }
    return {width, height, pixels};
  },
};

module.exports = {PNG};
