#pragma once
// Small glTF files written by the tests themselves: one buffer as a data URI, typed accessors,
// and RGBA pictures as embedded PNGs (stored, not compressed).
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

inline std::string Base64(const std::vector<uint8_t>& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    const uint32_t v = (static_cast<uint32_t>(in[i]) << 16) |
                       (i + 1 < in.size() ? static_cast<uint32_t>(in[i + 1]) << 8 : 0u) |
                       (i + 2 < in.size() ? in[i + 2] : 0u);
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? k[v & 63] : '=';
  }
  return out;
}

// An RGBA picture, rows top to bottom, as PNG bytes.
inline std::vector<uint8_t> EncodeRgbaPng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = rgba.begin() + static_cast<long>(y) * width * 4;
    raw.insert(raw.end(), row, row + width * 4);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n & 0xFF));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n & 0xFF));
    z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = (b << 16) | a;
  for (int s : {24, 16, 8, 0}) z.push_back(static_cast<uint8_t>(adler >> s));

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto chunk = [&png](const char* type, const std::vector<uint8_t>& data) {
    const auto be = [&png](uint32_t v) {
      for (int s : {24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(v >> s));
    };
    be(static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t c : body) {
      crc ^= c;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    png.insert(png.end(), body.begin(), body.end());
    be(~crc);
  };
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
    for (int s : {24, 16, 8, 0}) ihdr.push_back(static_cast<uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

class GltfWriter {
 public:
  nlohmann::json doc = {{"asset", {{"version", "2.0"}}}, {"scene", 0}, {"scenes", {{{"nodes", {0}}}}}};

  // A buffer view over raw bytes; returns its index.
  int View(const void* data, size_t bytes) {
    while (bin_.size() % 4) bin_.push_back(0);
    const size_t at = bin_.size();
    bin_.resize(at + bytes);
    std::memcpy(bin_.data() + at, data, bytes);
    return Push("bufferViews", {{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes}});
  }
  // An accessor over values of one C++ type (float, int8_t, uint8_t, int16_t, uint16_t, uint32_t).
  template <typename T>
  int Accessor(const std::vector<T>& values, const char* type, bool normalized = false) {
    const int components = std::string(type) == "SCALAR" ? 1
                           : std::string(type) == "VEC2" ? 2
                           : std::string(type) == "VEC3" ? 3
                                                         : 4;
    nlohmann::json a = {{"bufferView", View(values.data(), values.size() * sizeof(T))},
                        {"componentType", ComponentType<T>()},
                        {"count", values.size() / static_cast<size_t>(components)},
                        {"type", type}};
    if (normalized) a["normalized"] = true;
    return Push("accessors", a);
  }
  // An embedded RGBA picture as a texture with the given sampler fields; returns the texture.
  int Texture(int width, int height, const std::vector<uint8_t>& rgba, const nlohmann::json& sampler = {}) {
    const int image =
        Push("images", {{"uri", "data:image/png;base64," + Base64(EncodeRgbaPng(width, height, rgba))}});
    nlohmann::json t = {{"source", image}};
    if (!sampler.is_null()) t["sampler"] = Push("samplers", sampler);
    return Push("textures", t);
  }
  int Push(const char* list, const nlohmann::json& item) {
    doc[list].push_back(item);
    return static_cast<int>(doc[list].size()) - 1;
  }
  void Write(const std::filesystem::path& file) {
    doc["buffers"] = {
        {{"byteLength", bin_.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin_)}}};
    std::ofstream(file) << doc.dump();
  }

  // A quad of 1 x 1 m facing -z (towards a scene camera at negative z), u to the right and v
  // (glTF's) down, with its own positions, normals and texture coordinates; returns the primitive.
  nlohmann::json Quad(int material = -1) {
    // glTF's x points the other way: the scene's right is glTF's -x.
    const std::vector<float> pos = {0.5f, 0.5f, 0.f, -0.5f, 0.5f, 0.f, -0.5f, -0.5f, 0.f, 0.5f, -0.5f, 0.f};
    const std::vector<float> nor = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    const std::vector<float> uv = {0, 0, 1, 0, 1, 1, 0, 1};
    const std::vector<uint16_t> idx = {0, 2, 1, 0, 3, 2};
    nlohmann::json p = {{"attributes",
                         {{"POSITION", Accessor(pos, "VEC3")},
                          {"NORMAL", Accessor(nor, "VEC3")},
                          {"TEXCOORD_0", Accessor(uv, "VEC2")}}},
                        {"indices", Accessor(idx, "SCALAR")}};
    if (material >= 0) p["material"] = material;
    return p;
  }

 private:
  template <typename T>
  static int ComponentType() {
    if constexpr (std::is_same_v<T, int8_t>) return 5120;
    if constexpr (std::is_same_v<T, uint8_t>) return 5121;
    if constexpr (std::is_same_v<T, int16_t>) return 5122;
    if constexpr (std::is_same_v<T, uint16_t>) return 5123;
    if constexpr (std::is_same_v<T, uint32_t>) return 5125;
    return 5126;
  }
  std::vector<uint8_t> bin_;
};

}  // namespace testing_support
