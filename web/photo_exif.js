// The few EXIF fields the app reads from a photo file's first bytes (a JPEG's APP1 block): the
// 35 mm focal length, the GPS position and the direction the camera looked. The file is the
// user's and may be anything: every offset is checked against the block, each directory is read
// once, and what is malformed is left out with a warning; it never throws.
// The orientation is not read: the browser turns the pixels upright itself.
"use strict";

(function (root) {
  // A JPEG's APP1 block sits among its first segments; nothing past this is looked at.
  const kMaxScan = 256 * 1024;
  const kMaxEntries = 512;

  const kExifPointer = 0x8769, kGpsPointer = 0x8825, kFocal35 = 0xa405;
  const kLatRef = 1, kLat = 2, kLonRef = 3, kLon = 4, kDirection = 17;

  // The TIFF block of the first "Exif\0\0" APP1 segment, or null.
  function exifBlock(bytes) {
    const end = Math.min(bytes.length, kMaxScan);
    if (end < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
    let i = 2;
    while (i + 4 <= end) {
      if (bytes[i] !== 0xff) return null;
      const marker = bytes[i + 1];
      if (marker === 0xff) {
        ++i;  // fill byte
        continue;
      }
      // The picture's data starts: no more header segments.
      if (marker === 0xda || marker === 0xd9) return null;
      const length = (bytes[i + 2] << 8) | bytes[i + 3];
      if (length < 2) return null;
      const start = i + 4, stop = i + 2 + length;
      if (marker === 0xe1 && stop <= bytes.length && length >= 8 && bytes[start] === 0x45 && bytes[start + 1] === 0x78 &&
        bytes[start + 2] === 0x69 && bytes[start + 3] === 0x66 && bytes[start + 4] === 0 && bytes[start + 5] === 0)
        return bytes.subarray(start + 6, stop);
      i = stop;
    }
    return null;
  }

  function read(bytes) {
    const fields = {}, warnings = [];
    const tiff = exifBlock(bytes);
    if (!tiff) return { fields, warnings };
    if (tiff.length < 8) {
      warnings.push("the photo's EXIF block is not readable: ignored");
      return { fields, warnings };
    }
    const view = new DataView(tiff.buffer, tiff.byteOffset, tiff.byteLength);
    const little = tiff[0] === 0x49 && tiff[1] === 0x49;
    if (!(little || (tiff[0] === 0x4d && tiff[1] === 0x4d)) || view.getUint16(2, little) !== 42) {
      warnings.push("the photo's EXIF block is not readable: ignored");
      return { fields, warnings };
    }
    const u16 = (at) => view.getUint16(at, little);
    const u32 = (at) => view.getUint32(at, little);
    const within = (at, size) => at >= 0 && size >= 0 && at + size <= tiff.length;
    const seen = new Set();
    // A directory's entries by tag: { type, count, at } with `at` where the value lies.
    function directory(offset, what) {
      const entries = new Map();
      if (seen.has(offset) || !within(offset, 2)) {
        if (!seen.has(offset)) warnings.push(`the photo's EXIF ${what} lies outside its block: ignored`);
        return entries;
      }
      seen.add(offset);
      const count = u16(offset);
      if (count > kMaxEntries || !within(offset + 2, count * 12)) {
        warnings.push(`the photo's EXIF ${what} is malformed: ignored`);
        return entries;
      }
      const sizes = { 1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 7: 1, 9: 4, 10: 8 };
      for (let k = 0; k < count; ++k) {
        const e = offset + 2 + k * 12;
        const type = u16(e + 2), n = u32(e + 4), size = (sizes[type] || 0) * n;
        const at = size <= 4 ? e + 8 : u32(e + 8);
        if (!sizes[type] || !within(at, size)) continue;
        if (!entries.has(u16(e))) entries.set(u16(e), { type, count: n, at });
      }
      return entries;
    }
    const short = (e) => (e && e.type === 3 && e.count >= 1 ? u16(e.at) : null);
    const long = (e) => (e && e.type === 4 && e.count >= 1 ? u32(e.at) : null);
    const rational = (e, k) => {
      if (!e || e.type !== 5 || e.count <= k) return null;
      const den = u32(e.at + k * 8 + 4);
      return den === 0 ? null : u32(e.at + k * 8) / den;
    };
    const ref = (e) => (e && e.type === 2 && e.count >= 1 ? String.fromCharCode(tiff[e.at]) : null);

    const ifd0 = directory(u32(4), "first directory");
    if (ifd0.has(kExifPointer)) {
      const exif = directory(long(ifd0.get(kExifPointer)) ?? -1, "directory");
      const f = exif.get(kFocal35);
      const focal = short(f);
      if (f && focal === null) warnings.push("the photo's EXIF 35 mm focal length is malformed: ignored");
      else if (focal !== null && focal >= 8 && focal <= 600) fields.focal35 = focal;
      else if (focal) warnings.push(`the photo's EXIF 35 mm focal length ${focal} mm is out of range: ignored`);
    }
    if (ifd0.has(kGpsPointer)) {
      const gps = directory(long(ifd0.get(kGpsPointer)) ?? -1, "GPS directory");
      const coordinate = (refTag, tag, negative, positive, limit, what) => {
        if (!gps.has(refTag) && !gps.has(tag)) return null;
        const r = ref(gps.get(refTag)), e = gps.get(tag);
        const d = rational(e, 0), m = rational(e, 1), s = rational(e, 2);
        if (d === null || m === null || s === null || (r !== negative && r !== positive)) {
          warnings.push(`the photo's EXIF ${what} is malformed: ignored`);
          return null;
        }
        const v = (d + m / 60 + s / 3600) * (r === negative ? -1 : 1);
        if (!Number.isFinite(v) || Math.abs(v) > limit) {
          warnings.push(`the photo's EXIF ${what} ${v} is out of range: ignored`);
          return null;
        }
        return v;
      };
      const lat = coordinate(kLatRef, kLat, "S", "N", 90, "latitude");
      const lon = coordinate(kLonRef, kLon, "W", "E", 180, "longitude");
      if (lat !== null && lon !== null) {
        fields.latitude = lat;
        fields.longitude = lon;
      }
      if (gps.has(kDirection)) {
        const d = rational(gps.get(kDirection), 0);
        if (d !== null && d >= 0 && d <= 360) fields.imageDirection = d % 360;
        else warnings.push("the photo's EXIF image direction is out of range: ignored");
      }
    }
    return { fields, warnings };
  }

  const api = { readPhotoExif: read };
  if (typeof module === "object" && module.exports) module.exports = api;
  else root.parvelPhotoExif = api;
})(typeof window === "object" ? window : this);
