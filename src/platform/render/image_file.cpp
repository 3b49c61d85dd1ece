#include "platform/render/image_file.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image.h>
#include <zlib.h>

#include "platform/content/asset_database.h"
#include "platform/storage/content_error.h"
#include "platform/log/log.h"

namespace platform {

namespace {

uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The decoder takes a PNG's chunks on trust; their checksums say whether a chunk is as written.
// Every chunk up to IEND is checked (a damaged header or picture is refused, not guessed at).
void CheckPngChunks(const unsigned char* data, size_t size, const std::string& name) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return;
  for (size_t at = 8;;) {
    if (size - at < 12) throw ContentError(name, "", "the PNG is cut short (no IEND chunk)");
    const uint32_t length = BigEndian(data + at);
    if (length > size - at - 12) throw ContentError(name, "", "the PNG is cut short inside a chunk");
    const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), data + at + 4, static_cast<uInt>(length) + 4);
    if (crc != BigEndian(data + at + 8 + length))
      throw ContentError(
          name, "",
          "the PNG chunk " + platform::EscapeLogLine(type) + " is damaged (its checksum does not match)");
    if (type == "IEND") return;
    at += size_t{length} + 12;
  }
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(const unsigned char* data, size_t size, const std::string& name) {
  if (size == 0 || size > static_cast<size_t>(INT_MAX))
    throw ContentError(name, "", "empty or oversized image");
  CheckPngChunks(data, size, name);
  int w = 0, h = 0, comp = 0;
  // The header's size decides the allocation: refuse a picture no screen needs before decoding.
  if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp) &&
      static_cast<long long>(w) * h > kMaxImagePixels)
    throw ContentError(name, "",
                       "image of " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels is larger than " + std::to_string(kMaxImagePixels) + " pixels");
  unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &comp, 4);
  if (!pixels) throw ContentError(name, "", std::string("cannot decode image: ") + stbi_failure_reason());
  auto tex = std::make_shared<Texture>();
  tex->name = name;
  tex->width = w;
  tex->height = h;
  tex->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return tex;
}

std::shared_ptr<Texture> LoadImageFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), "", "image cannot be read");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  return DecodeImage(bytes.data(), bytes.size(), file.filename().string());
}

void RegisterPictureDecoder(AssetDatabase& db) {
  db.SetPictureDecoder([](const std::filesystem::path& file) {
    auto texture = LoadImageFile(file);
    texture->SetWrap(TextureWrap::Clamp);
    return texture;
  });
}

}  // namespace platform
