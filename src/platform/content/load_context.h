#pragma once
// What a component or an asset reads its authored fields through: typed fields with errors
// that name the file and the field, references to assets by id, to templates by id, and to
// nodes and components inside the template being loaded (resolved once the tree is complete).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/node.h"
#include "platform/storage/content_error.h"

namespace platform {

class AssetDatabase;
class Asset;
class AnimationCurve;

class LoadContext {
 public:
  LoadContext(AssetDatabase& db, std::string file) : db_(db), file_(std::move(file)) {}

  AssetDatabase& assets() const { return db_; }
  const std::string& file() const { return file_; }
  // Field prefix for messages while a part of the file is read ("children[2].components[0]").
  const std::string& where() const { return where_; }
  void SetWhere(std::string where) { where_ = std::move(where); }
  std::string FieldPath(const std::string& field) const {
    return where_.empty() ? field : where_ + "." + field;
  }

  [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
    throw ContentError(file_, FieldPath(field), message);
  }

  template <typename T>
  T Required(const nlohmann::json& j, const std::string& field) const {
    if (!j.is_object() || !j.contains(field)) Fail(field, "missing");
    try {
      return j.at(field).get<T>();
    } catch (const nlohmann::json::exception& e) {
      Fail(field, std::string("wrong type: ") + e.what());
    }
  }
  template <typename T>
  T Optional(const nlohmann::json& j, const std::string& field, T fallback) const {
    if (!j.is_object() || !j.contains(field) || j.at(field).is_null()) return fallback;
    try {
      return j.at(field).get<T>();
    } catch (const nlohmann::json::exception& e) {
      Fail(field, std::string("wrong type: ") + e.what());
    }
  }
  Vec3 OptionalVec3(const nlohmann::json& j, const std::string& field, Vec3 fallback) const;
  Vec2 OptionalVec2(const nlohmann::json& j, const std::string& field, Vec2 fallback) const;
  // A colour as [r, g, b], [r, g, b, a], {"r", "g", "b", "a"} (missing channels 0, alpha 1) or
  // "#rrggbb" / "#rrggbbaa".
  Vec4 OptionalColor(const nlohmann::json& j, const std::string& field, Vec4 fallback) const;
  // The same for a value already picked out; `field` names it in messages.
  Vec4 Color(const nlohmann::json& value, const std::string& field) const;

  // An animation curve as [[t, v], [t, v, in, out], ...], keys in increasing time; none when absent.
  AnimationCurve Curve(const nlohmann::json& j, const std::string& field) const;

  // One of a fixed set of names, mapped to its value; an unknown name fails listing the known ones.
  template <typename E, size_t N>
  E OptionalChoice(const nlohmann::json& j, const std::string& field, E fallback,
                   const std::pair<const char*, E> (&names)[N]) const {
    if (!j.is_object() || !j.contains(field) || j.at(field).is_null()) return fallback;
    const auto text = Required<std::string>(j, field);
    std::string known;
    for (const auto& [name, value] : names) {
      if (text == name) return value;
      known += known.empty() ? name : std::string(", ") + name;
    }
    Fail(field, "unknown value '" + text + "' (" + known + ")");
  }

  // Asset by id (a string field); required ones fail when missing or of another kind.
  template <typename T>
  const T* AssetRef(const nlohmann::json& j, const std::string& field) const {
    const std::string id = Required<std::string>(j, field);
    return Cast<T>(FindAsset(id), field, id);
  }
  template <typename T>
  const T* OptionalAssetRef(const nlohmann::json& j, const std::string& field) const {
    if (!j.is_object() || !j.contains(field) || j.at(field).is_null()) return nullptr;
    const std::string id = Required<std::string>(j, field);
    if (id.empty()) return nullptr;
    return Cast<T>(FindAsset(id), field, id);
  }
  template <typename T>
  std::vector<const T*> AssetList(const nlohmann::json& j, const std::string& field,
                                  bool required = true) const {
    std::vector<const T*> out;
    if (!j.is_object() || !j.contains(field)) {
      if (required) Fail(field, "missing");
      return out;
    }
    const auto ids = Required<std::vector<std::string>>(j, field);
    for (size_t i = 0; i < ids.size(); ++i)
      out.push_back(Cast<T>(FindAsset(ids[i]), field + "[" + std::to_string(i) + "]", ids[i]));
    return out;
  }
  // A template (node tree) by id, such as "ui/MainMenu".
  const Node* TemplateRef(const nlohmann::json& j, const std::string& field, bool required = true) const;

  // References inside the tree being loaded, by path from its root ("" or null: none).
  void NodeRef(const nlohmann::json& j, const std::string& field, Node*& out, bool required = true);
  template <typename T>
  void ComponentRef(const nlohmann::json& j, const std::string& field, T*& out, bool required = true) {
    std::string path;
    if (!PathOf(j, field, required, path)) return;
    const std::string full = FieldPath(field);
    Defer([this, path, full, &out](Node& root) {
      Node* n = root.Find(path);
      if (!n) throw ContentError(file_, full, "no node at path '" + path + "'");
      out = n->GetComponent<T>();
      if (!out) throw ContentError(file_, full, "node '" + path + "' has no component of the wanted kind");
    });
  }
  template <typename T>
  void ComponentRefList(const nlohmann::json& j, const std::string& field, std::vector<T*>& out,
                        bool required = true) {
    if (!j.is_object() || !j.contains(field)) {
      if (required) Fail(field, "missing");
      return;
    }
    const auto paths = Required<std::vector<std::string>>(j, field);
    const std::string full = FieldPath(field);
    Defer([this, paths, full, &out](Node& root) {
      out.clear();
      for (const auto& path : paths) {
        Node* n = root.Find(path);
        T* c = n ? n->GetComponent<T>() : nullptr;
        if (!c) throw ContentError(file_, full, "no wanted component at path '" + path + "'");
        out.push_back(c);
      }
    });
  }
  void Defer(std::function<void(Node& root)> resolve) { deferred_.push_back(std::move(resolve)); }
  // Runs the deferred references against the finished tree.
  void Resolve(Node& root);

 private:
  const Asset* FindAsset(const std::string& id) const;
  template <typename T>
  const T* Cast(const Asset* a, const std::string& field, const std::string& id) const {
    if (!a) Fail(field, "no asset with id '" + id + "'");
    const T* t = dynamic_cast<const T*>(a);
    if (!t) Fail(field, "asset '" + id + "' is of another kind");
    return t;
  }
  bool PathOf(const nlohmann::json& j, const std::string& field, bool required, std::string& path) const;

  AssetDatabase& db_;
  std::string file_;
  std::string where_;
  std::vector<std::function<void(Node&)>> deferred_;
};

}  // namespace platform
