#include "platform/render/png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/render/render_error.h"
#include "platform/storage/data_folder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
bool Malformed(const RgbImage& image) {
  return image.empty() ||
         image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3;
}

// Writing: one pass at a fast deflate level without row filters (libpng's fast setting; a
// rendered picture compresses best unfiltered), in stripes of rows deflated side by side and
// joined into the one zlib stream the file holds. A stripe starts without the previous one's
// history, which costs a fraction of a percent of the size.
constexpr int kLevel = 2;
constexpr int kStripeRows = 128;
constexpr size_t kIdatBytes = 1 << 20;

struct Stripe {
  int firstRow = 0;
  int rows = 0;
  std::string bytes;  // raw deflate blocks, ending on a byte boundary (the last one final)
  uLong adler = 1;    // Adler-32 of the stripe's filtered rows
  std::exception_ptr error;
};

void Deflate(const RgbImage& image, size_t rowBytes, Stripe& stripe, bool last) {
  z_stream z{};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw RenderError("cannot encode PNG: no memory for compression");
  const size_t raw = (rowBytes + 1) * static_cast<size_t>(stripe.rows);
  stripe.bytes.resize(deflateBound(&z, static_cast<uLong>(raw)) + 64);
  z.next_out = reinterpret_cast<Bytef*>(stripe.bytes.data());
  z.avail_out = static_cast<uInt>(stripe.bytes.size());
  uLong adler = adler32(0, nullptr, 0);
  Bytef noFilter = 0;
  int status = Z_OK;
  for (int r = 0; r < stripe.rows && status == Z_OK; ++r) {
    const Bytef* row = image.rgb.data() + static_cast<size_t>(stripe.firstRow + r) * rowBytes;
    adler = adler32(adler, &noFilter, 1);
    adler = adler32(adler, row, static_cast<uInt>(rowBytes));
    z.next_in = &noFilter;
    z.avail_in = 1;
    status = deflate(&z, Z_NO_FLUSH);
    z.next_in = const_cast<Bytef*>(row);
    z.avail_in = static_cast<uInt>(rowBytes);
    if (status == Z_OK) status = deflate(&z, Z_NO_FLUSH);
  }
  // The last stripe ends the stream; the others end on a byte boundary for the next to follow.
  if (status == Z_OK) status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  const bool done = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
  stripe.bytes.resize(z.total_out);
  deflateEnd(&z);
  if (!done) throw RenderError("cannot encode PNG: compression failed");
  stripe.adler = adler;
}

std::string ZlibHeader(int level) {
  const unsigned cmf = 0x78;  // deflate, 32 KiB window
  const unsigned flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned flg = flevel << 6;
  flg += 31 - (cmf * 256 + flg) % 31;
  return {static_cast<char>(cmf), static_cast<char>(flg)};
}

void AppendBigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void AppendChunk(std::string& png, const char* type, std::string_view data) {
  AppendBigEndian(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.append(type, 4);
  png.append(data);
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(png.data() + start), static_cast<uInt>(png.size() - start));
  AppendBigEndian(png, static_cast<uint32_t>(crc));
}
}  // namespace

void WritePng(const RgbImage& image, const fs::path& path) {
  if (Malformed(image))
    throw RenderError("cannot write " + path.string() + ": the picture is empty or malformed");
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw RenderError("cannot write " + path.string() + ": no folder " + folder.string());
  try {
    WriteFileAtomically(path, EncodePng(image));
  } catch (const std::exception& e) {
    throw RenderError(e.what());
  }
}

std::string EncodePng(const RgbImage& image) {
  if (Malformed(image)) throw RenderError("cannot encode an empty or malformed picture as PNG");
  const size_t rowBytes = static_cast<size_t>(image.width) * 3;
  const int rows = image.height;
  std::vector<Stripe> stripes;
  for (int first = 0; first < rows; first += kStripeRows) {
    Stripe& stripe = stripes.emplace_back();
    stripe.firstRow = first;
    stripe.rows = std::min(kStripeRows, rows - first);
  }
  // Stripes are handed out one at a time; each is written to its own slot, so the bytes do not
  // depend on the threads or their timing.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < stripes.size();) {
      try {
        Deflate(image, rowBytes, stripes[i], i + 1 == stripes.size());
      } catch (...) {
        stripes[i].error = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  const size_t wanted = std::min<size_t>(stripes.size(), std::max(1u, std::thread::hardware_concurrency()));
  for (size_t t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads: this one does the rest
    }
  }
  work();
  for (auto& h : helpers) h.join();
  for (const auto& st : stripes)
    if (st.error) std::rethrow_exception(st.error);

  // The zlib stream: header, the stripes' deflate blocks in order, the Adler-32 of all rows.
  uLong adler = stripes.front().adler;
  size_t deflated = 0;
  for (size_t i = 0; i < stripes.size(); ++i) {
    if (i > 0)
      adler =
          adler32_combine(adler, stripes[i].adler, static_cast<z_off_t>((rowBytes + 1) * stripes[i].rows));
    deflated += stripes[i].bytes.size();
  }
  std::string stream;
  stream.reserve(deflated + 6);
  stream += ZlibHeader(kLevel);
  for (const auto& st : stripes) stream += st.bytes;
  AppendBigEndian(stream, static_cast<uint32_t>(adler));

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(image.width));
  AppendBigEndian(header, static_cast<uint32_t>(rows));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filter method 0, no interlace
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "sRGB", std::string(1, '\0'));  // sRGB, perceptual intent
  for (size_t at = 0; at < stream.size(); at += kIdatBytes)
    AppendChunk(png, "IDAT", std::string_view(stream).substr(at, kIdatBytes));
  AppendChunk(png, "IEND", {});
  return png;
}

RgbImage DecodePng(const std::string& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot decode PNG: " + message);
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage out(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, out.rgb.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot decode PNG: " + message);
  }
  return out;
}

RgbImage ReadPng(const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot read " + path.string() + ": " + message);
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage out(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, out.rgb.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot read " + path.string() + ": " + message);
  }
  return out;
}

}  // namespace platform
