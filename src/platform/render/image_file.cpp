/*
 * Decodes images with stb_image into textures that own their pixels. Both the picture decoder
 * given to the asset database and LoadImageFile end in DecodeImage, where the size limits are
 * checked, and failures surface as ContentError.
 */
#include "platform/render/image_file.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image.h>

#include "platform/content/asset_database.h"
#include "platform/storage/content_error.h"

namespace platform {

std::shared_ptr<Texture> DecodeImage(const unsigned char* data, size_t size, const std::string& name) {
  // stb_image takes the length as an int, so a larger size must be refused before the casts below.
  if (size == 0 || size > static_cast<size_t>(INT_MAX))
    throw ContentError(name, "", "empty or oversized image");
  int w = 0, h = 0, comp = 0;
  // The header's size decides the allocation: refuse a picture no screen needs before decoding.
  if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp) &&
      static_cast<long long>(w) * h > kMaxImagePixels)
    throw ContentError(name, "",
                       "image of " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels is larger than " + std::to_string(kMaxImagePixels) + " pixels");
  // The final 4 forces RGBA output; comp still reports the file's own channel count, so the copy
  // below must not use it.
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
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives no bytes, which DecodeImage refuses.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  return DecodeImage(bytes.data(), bytes.size(), file.filename().string());
}

void RegisterPictureDecoder(AssetDatabase& db) {
  db.SetPictureDecoder([](const std::filesystem::path& file) {
    auto texture = LoadImageFile(file);
    // Clamping is set only on this path; other callers of LoadImageFile choose their own wrap.
    texture->SetWrap(TextureWrap::Clamp);
    return texture;
  });
}

}  // namespace platform
