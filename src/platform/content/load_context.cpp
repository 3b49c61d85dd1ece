/*
 * Turns JSON fields into typed values and reports bad input as a ContentError with the file and
 * field path. Vectors, colours and curves are read at once. Node references take two steps:
 * NodeRef reads the path and queues a lookup, then Resolve runs the queue against the finished
 * root. Until Resolve returns, the context and the pointers passed as out must stay alive and in
 * place, since the queued lookups refer to them.
 */
#include "platform/content/load_context.h"

#include <cctype>
#include <cmath>

#include "platform/content/asset_database.h"
#include "platform/math/animation_curve.h"

namespace platform {

namespace {
template <typename V, int N>
V ReadVec(const LoadContext& ctx, const nlohmann::json& j, const std::string& field, V fallback) {
  // An explicit null counts as absent and gives the whole fallback; a present array must supply
  // all N numbers.
  if (!j.is_object() || !j.contains(field) || j.at(field).is_null()) return fallback;
  const auto& a = j.at(field);
  if (!a.is_array() || a.size() != N)
    ctx.Fail(field, "expected an array of " + std::to_string(N) + " numbers");
  V v{};
  for (int i = 0; i < N; ++i) {
    if (!a[i].is_number()) ctx.Fail(field, "expected numbers");
    v[i] = a[i].get<float>();
  }
  return v;
}
}  // namespace

Vec3 LoadContext::OptionalVec3(const nlohmann::json& j, const std::string& field, Vec3 fallback) const {
  return ReadVec<Vec3, 3>(*this, j, field, fallback);
}
Vec2 LoadContext::OptionalVec2(const nlohmann::json& j, const std::string& field, Vec2 fallback) const {
  return ReadVec<Vec2, 2>(*this, j, field, fallback);
}

Vec4 LoadContext::OptionalColor(const nlohmann::json& j, const std::string& field, Vec4 fallback) const {
  if (!j.is_object() || !j.contains(field) || j.at(field).is_null()) return fallback;
  return Color(j.at(field), field);
}

Vec4 LoadContext::Color(const nlohmann::json& v, const std::string& field) const {
  // Alpha starts at 1 so that three-channel forms come out opaque. Numbers are stored as given,
  // without clamping to 0..1.
  Vec4 c{0.f, 0.f, 0.f, 1.f};
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) Fail(field, "expected numbers");
      c[static_cast<int>(i)] = v[i].get<float>();
    }
    return c;
  }
  if (v.is_object()) {
    const char* keys[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
      if (!v.contains(keys[i])) continue;
      if (!v[keys[i]].is_number()) Fail(field, std::string("expected a number for ") + keys[i]);
      c[i] = v[keys[i]].get<float>();
    }
    return c;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(field, "expected #rrggbb or #rrggbbaa");
    // One channel per digit pair: length 7 stops after i = 2, length 9 after i = 3. In "#ff8000"
    // the middle pair 80 is 128, which gives 128 / 255, about 0.502.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      const std::string byte = s.substr(1 + i * 2, 2);
      // Both digits are checked first because stoi would read "8x" as 8 without complaint.
      if (!std::isxdigit(static_cast<unsigned char>(byte[0])) ||
          !std::isxdigit(static_cast<unsigned char>(byte[1])))
        Fail(field, "bad hex digits '" + byte + "'");
      c[static_cast<int>(i)] = static_cast<float>(std::stoi(byte, nullptr, 16)) / 255.f;
    }
    return c;
  }
  Fail(field, "expected [r, g, b], [r, g, b, a], {\"r\", \"g\", \"b\", \"a\"} or #rrggbb");
}

const Asset* LoadContext::FindAsset(const std::string& id) const {
  return db_.Find(id);
}

const Node* LoadContext::TemplateRef(const nlohmann::json& j, const std::string& field, bool required) const {
  if (!j.is_object() || !j.contains(field) || j.at(field).is_null()) {
    if (required) Fail(field, "missing");
    return nullptr;
  }
  const std::string id = Required<std::string>(j, field);
  if (id.empty()) {
    if (required) Fail(field, "empty");
    return nullptr;
  }
  try {
    return &db_.Template(id);
  } catch (const ContentError& e) {
    // Rethrown under the referring field, so the message shows both where the template was asked
    // for and why it failed.
    Fail(field, std::string("template '") + id + "' cannot be loaded: " + e.what());
  }
}

// True only for a non-empty path; on false the callers queue nothing and leave their out pointer
// untouched.
bool LoadContext::PathOf(const nlohmann::json& j, const std::string& field, bool required,
                         std::string& path) const {
  if (!j.is_object() || !j.contains(field) || j.at(field).is_null()) {
    if (required) Fail(field, "missing");
    return false;
  }
  path = Required<std::string>(j, field);
  if (path.empty() && required) Fail(field, "empty path");
  return !path.empty();
}

void LoadContext::NodeRef(const nlohmann::json& j, const std::string& field, Node*& out, bool required) {
  std::string path;
  if (!PathOf(j, field, required, path)) return;
  // Built now, because SetWhere may have moved on to another part by the time the lookup runs.
  const std::string full = FieldPath(field);
  Defer([this, path, full, &out](Node& root) {
    out = root.Find(path);
    if (!out) throw ContentError(file_, full, "no node at path '" + path + "'");
  });
}

void LoadContext::Resolve(Node& root) {
  // A check may defer another one that needs every first-round reference resolved.
  while (!deferred_.empty()) {
    // The batch is moved out first, since a callback that calls Defer would otherwise grow the
    // vector being iterated. New entries run in the next round.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& d : deferred) d(root);
  }
}

AnimationCurve LoadContext::Curve(const nlohmann::json& data, const std::string& field) const {
  if (!data.is_object() || !data.contains(field) || data.at(field).is_null()) return {};
  const auto& list = data.at(field);
  if (!list.is_array()) Fail(field, "expected a list of keys [time, value(, in, out)]");
  std::vector<AnimationCurve::Key> keys;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& k = list[i];
    const std::string where = field + "[" + std::to_string(i) + "]";
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      Fail(where, "expected [time, value] or [time, value, in, out]");
    for (const auto& x : k)
      if (!x.is_number()) Fail(where, "expected numbers");
    AnimationCurve::Key key;
    key.time = k[0].get<float>();
    key.value = k[1].get<float>();
    if (k.size() == 4) {
      key.inTangent = k[2].get<float>();
      key.outTangent = k[3].get<float>();
      key.linear = false;
    }
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) Fail(where, "not a finite number");
    // Times must strictly increase: after a key at 0.5, another at 0.5 is rejected.
    if (!keys.empty() && key.time <= keys.back().time) Fail(where, "keys must be in increasing time");
    keys.push_back(key);
  }
  return AnimationCurve(std::move(keys));
}

}  // namespace platform
