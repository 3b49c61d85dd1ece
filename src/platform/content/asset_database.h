#pragma once
// Authored data of content/: assets with stable ids (files named *.assets.json), node templates
// by id (content/<id>.json, or another format through a registered loader such as glTF),
// packaged read-only resources (content/resources/<path>), and the named layers.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/asset.h"
#include "platform/content/factory.h"
#include "platform/content/load_context.h"
#include "platform/scene/node.h"

namespace platform {

struct Texture;

class AssetDatabase {
 public:
  using TemplateLoader = std::function<std::unique_ptr<Node>(const std::filesystem::path&, AssetDatabase&)>;
  using PictureDecoder = std::function<std::shared_ptr<Texture>(const std::filesystem::path&)>;

  explicit AssetDatabase(std::filesystem::path contentRoot);
  ~AssetDatabase();

  const std::filesystem::path& root() const { return root_; }
  Factory<Asset>& assetTypes() { return assetTypes_; }
  Factory<Component>& componentTypes() { return componentTypes_; }
  // The factory of another base kind, made on first use by the folder that owns the kind (the
  // UI toolkit's state hooks, say).
  template <typename Base>
  Factory<Base>& Types() {
    auto& slot = moreTypes_[std::type_index(typeid(Base))];
    if (!slot) slot = std::make_shared<Factory<Base>>();
    return *static_cast<Factory<Base>*>(slot.get());
  }

  // Reads every *.assets.json under the content folder: first every asset is made, then each
  // loads its fields, so assets may refer to each other in any order.
  void LoadAssets();
  // Loads one assets file (an object with "assets": [{"type", "id", ...}]).
  void LoadAssetFile(const std::filesystem::path& file);

  const Asset* Find(const std::string& id) const;
  template <typename T>
  const T* Get(const std::string& id) const {
    const T* t = dynamic_cast<const T*>(Find(id));
    if (!t) throw ContentError(id, "", "no asset of the wanted kind with this id");
    return t;
  }
  // The one asset that is written at run time goes through here.
  template <typename T>
  T* GetMutable(const std::string& id) {
    return const_cast<T*>(Get<T>(id));
  }
  template <typename T>
  std::vector<const T*> All() const {
    std::vector<const T*> out;
    for (const auto& a : order_)
      if (auto* t = dynamic_cast<const T*>(a)) out.push_back(t);
    return out;
  }

  // A template by id, loaded once and kept.
  const Node& Template(const std::string& id);
  bool HasTemplate(const std::string& id) const;
  void AddTemplateLoader(const std::string& extension, TemplateLoader loader);
  // Builds a node tree from its JSON description (used by the template loader and tests).
  std::unique_ptr<Node> BuildTree(const nlohmann::json& data, const std::string& file);

  // Packaged resources by path below content/resources, with or without extension.
  std::optional<std::string> TryReadResourceText(const std::string& path) const;
  std::string ReadResourceText(const std::string& path) const;
  const Node& ResourceTemplate(const std::string& path) { return Template("resources/" + path); }

  // A picture of the content folder by its path (PNG or JPEG), decoded once and kept. Throws
  // ContentError for a path that leaves the folder or a file that cannot be read.
  std::shared_ptr<Texture> Picture(const std::string& path);
  // What decodes those pictures (the renderer's image reader).
  void SetPictureDecoder(PictureDecoder decode) { decodePicture_ = std::move(decode); }

  // A file below the content folder by its relative path; nothing for an absolute path or one
  // that leads out of the folder. The Require form fails naming the file and field being read.
  std::optional<std::filesystem::path> ContentFile(const std::string& relative) const;
  std::filesystem::path RequireContentFile(const std::string& relative, const LoadContext& ctx,
                                           const std::string& field) const;

  int LayerIndex(const std::string& name) const;
  const std::string& LayerName(int index) const;

 private:
  std::unique_ptr<Node> BuildNode(const nlohmann::json& data, LoadContext& ctx, const std::string& where,
                                  int depth);
  std::optional<std::filesystem::path> FindTemplateFile(const std::string& id) const;
  void LoadProject();

  std::filesystem::path root_;
  Factory<Asset> assetTypes_;
  Factory<Component> componentTypes_;
  std::map<std::type_index, std::shared_ptr<void>> moreTypes_;
  std::map<std::string, std::unique_ptr<Asset>> assets_;
  std::vector<const Asset*> order_;
  std::map<std::string, std::unique_ptr<Node>> templates_;
  std::map<std::string, TemplateLoader> loaders_;
  PictureDecoder decodePicture_;
  std::map<std::string, std::shared_ptr<Texture>> pictures_;
  std::vector<std::string> layers_;
  std::vector<std::string> loading_;
};

}  // namespace platform
