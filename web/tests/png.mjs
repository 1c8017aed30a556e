// Reads a PNG as lumora-shot writes it on the desktop and in the page (8-bit RGB, or a 4-bit
// palette) into RGB bytes, so two shots are compared by what they show, not by how they are
// packed.
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export function decodePng(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, i) => bytes[i] === b)) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, depth = 8, type = 2, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const chunk = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (chunk === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      const known = (type === 2 && depth === 8) || (type === 3 && [1, 2, 4, 8].includes(depth));
      if (!known || body[12] !== 0) throw new Error(`a PNG of type ${type}, depth ${depth}`);
    } else if (chunk === 'PLTE') {
      palette = body;
    } else if (chunk === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  // Filters work on bytes, a pixel's bytes apart (at least one).
  const bitsPerPixel = type === 2 ? 24 : depth;
  const stride = Math.ceil(width * bitsPerPixel / 8);
  const step = Math.max(1, bitsPerPixel >> 3);
  const lines = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= step ? lines[y * stride + x - step] : 0;
      const up = y > 0 ? lines[(y - 1) * stride + x] : 0;
      const upLeft = x >= step && y > 0 ? lines[(y - 1) * stride + x - step] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      if (predictor === undefined) throw new Error('unknown PNG filter ' + filter);
      lines[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  if (type === 2) return { width, height, pixels: lines };
  const pixels = Buffer.alloc(width * height * 3);
  const perByte = 8 / depth, mask = (1 << depth) - 1;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const byte = lines[y * stride + Math.floor(x / perByte)];
      const index = (byte >> ((perByte - 1 - (x % perByte)) * depth)) & mask;
      palette.copy(pixels, (y * width + x) * 3, index * 3, index * 3 + 3);
    }
  }
  return { width, height, pixels };
}
