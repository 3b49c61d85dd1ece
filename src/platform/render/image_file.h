#pragma once
// Decodes an image file (PNG, JPEG) into an RGBA8 texture.
#include <filesystem>
#include <memory>

#include "platform/render/texture.h"

namespace platform {

class AssetDatabase;

// Largest picture decoded (width times height).
inline constexpr long long kMaxImagePixels = 8192LL * 8192LL;

// Throws ContentError naming the file when it is missing or cannot be decoded.
std::shared_ptr<Texture> LoadImageFile(const std::filesystem::path& file);
// Decodes an image held in memory; `name` is used in messages and as the texture's name.
std::shared_ptr<Texture> DecodeImage(const unsigned char* data, size_t size, const std::string& name);

// Lets db.Picture decode the content's pictures (kept at their edges: a picture is an icon or a
// swatch, not a tiling).
void RegisterPictureDecoder(AssetDatabase& db);

}  // namespace platform
