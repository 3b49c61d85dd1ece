/*
 * Turns the content folder into live objects: assets held by id, node trees built from templates,
 * packaged texts and decoded pictures. LoadAssets and LoadAssetFile first create and register
 * objects, then load their fields, so a field may refer to an asset listed later. Template finds a
 * file, hands it to BuildTree or a registered loader, and keeps the result; BuildNode may need
 * further templates, and loading_ tracks those in progress. Asset types, component types, template
 * loaders and the picture decoder must be registered before the calls that use them.
 */
#include "platform/content/asset_database.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/content/content_limits.h"
#include "platform/storage/files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// A read failure leaves here as a ContentError naming the file, the same type the rest of the
// loading code throws.
std::string ReadAll(const fs::path& file) {
  try {
    return ReadFileBytes(file);
  } catch (const FileError& e) {
    throw ContentError(file.string(), "", e.reason());
  }
}

// Levels below the root of a node tree (a lone node: 1).
int TreeDepth(const Node& root) {
  // Keeps its own stack of nodes and depths instead of recursing, so a deep tree costs heap, not
  // call stack.
  int deepest = 0;
  std::vector<std::pair<const Node*, int>> open{{&root, 1}};
  while (!open.empty()) {
    auto [n, d] = open.back();
    open.pop_back();
    deepest = std::max(deepest, d);
    for (size_t i = 0; i < n->childCount(); ++i) open.emplace_back(n->child(i), d + 1);
  }
  return deepest;
}
}  // namespace

// Only the layer names are read here. Assets wait for LoadAssets, because their types can be
// registered only once this object exists.
AssetDatabase::AssetDatabase(fs::path contentRoot) : root_(std::move(contentRoot)) {
  LoadProject();
}

AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::LoadProject() {
  // A layer's position in this list is its index, the number BuildNode gives to a node. A "layers"
  // list in project.json replaces the whole list rather than adding to it, so it must repeat the
  // names it still needs.
  layers_ = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  const fs::path project = root_ / "project.json";
  if (!fs::exists(project)) return;
  const auto j = ReadJsonFile(project.string());
  LoadContext ctx(*this, project.string());
  layers_ = ctx.Optional<std::vector<std::string>>(j, "layers", layers_);
}

// When a name occurs twice, the lower index wins.
int AssetDatabase::LayerIndex(const std::string& name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& AssetDatabase::LayerName(int index) const {
  // Static, so that the reference returned for an index out of range stays valid after the call.
  static const std::string kNone;
  return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[index] : kNone;
}

void AssetDatabase::LoadAssets() {
  std::vector<fs::path> files;
  if (fs::exists(root_))
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      const std::string name = e.path().filename().string();
      // The suffix is 12 characters long, so a file named just ".assets.json" is passed over.
      if (e.is_regular_file() && name.size() > 12 && name.ends_with(".assets.json"))
        files.push_back(e.path());
    }
  // Directory iteration has no fixed order. Sorting makes the creation order, which All() follows,
  // and the file blamed for a duplicate id the same on each run over the same paths.
  std::sort(files.begin(), files.end());
  // Two phases over all files, so that references across files resolve in any order.
  struct Pending {
    Asset* asset;
    const nlohmann::json* data;
    std::string file;
    std::string where;
  };
  std::vector<nlohmann::json> docs;
  docs.reserve(files.size());
  std::vector<Pending> pending;
  // All documents are in place before a pointer into one is taken below. Pending entries point
  // into docs, so it must not grow or be destroyed until the second phase ends.
  for (const auto& f : files) docs.push_back(ReadJsonFile(f.string()));
  for (size_t k = 0; k < files.size(); ++k) {
    const std::string file = fs::relative(files[k], root_).string();
    LoadContext ctx(*this, file);
    if (!docs[k].is_object() || !docs[k].contains("assets") || !docs[k]["assets"].is_array())
      ctx.Fail("assets", "expected a list of assets");
    const auto& list = docs[k]["assets"];
    for (size_t i = 0; i < list.size(); ++i) {
      ctx.SetWhere("assets[" + std::to_string(i) + "]");
      const auto type = ctx.Required<std::string>(list[i], "type");
      const auto id = ctx.Required<std::string>(list[i], "id");
      auto asset = assetTypes_.Create(type);
      if (!asset) ctx.Fail("type", "unknown asset type '" + type + "'");
      // Ids registered by earlier calls count too, so loading the same asset twice fails instead
      // of replacing an object others may already point to.
      if (assets_.count(id)) ctx.Fail("id", "duplicate asset id '" + id + "'");
      asset->id_ = id;
      pending.push_back({asset.get(), &list[i], file, ctx.where()});
      // The raw pointer is taken before the move below empties the unique_ptr. The map owns the
      // asset; order_ only borrows it and records creation order.
      order_.push_back(asset.get());
      assets_[id] = std::move(asset);
    }
  }
  // By now each id of this run can be found, though the asset behind it may not have loaded its
  // fields yet. A Load may keep a pointer to another asset but should not count on its contents.
  for (const auto& p : pending) {
    LoadContext ctx(*this, p.file);
    ctx.SetWhere(p.where);
    p.asset->Load(*p.data, ctx);
  }
}

void AssetDatabase::LoadAssetFile(const fs::path& file) {
  // Same two phases for one file.
  const auto doc = ReadJsonFile(file.string());
  LoadContext ctx(*this, file.string());
  if (!doc.contains("assets") || !doc["assets"].is_array()) ctx.Fail("assets", "expected a list of assets");
  // Holds list positions rather than element pointers; they also rebuild the "assets[i]" place for
  // messages in the second phase.
  std::vector<std::pair<Asset*, size_t>> made;
  const auto& list = doc["assets"];
  for (size_t i = 0; i < list.size(); ++i) {
    ctx.SetWhere("assets[" + std::to_string(i) + "]");
    const auto type = ctx.Required<std::string>(list[i], "type");
    const auto id = ctx.Required<std::string>(list[i], "id");
    auto asset = assetTypes_.Create(type);
    if (!asset) ctx.Fail("type", "unknown asset type '" + type + "'");
    if (assets_.count(id)) ctx.Fail("id", "duplicate asset id '" + id + "'");
    asset->id_ = id;
    made.emplace_back(asset.get(), i);
    order_.push_back(asset.get());
    assets_[id] = std::move(asset);
  }
  for (auto [asset, i] : made) {
    ctx.SetWhere("assets[" + std::to_string(i) + "]");
    asset->Load(list[i], ctx);
  }
}

const Asset* AssetDatabase::Find(const std::string& id) const {
  auto it = assets_.find(id);
  return it == assets_.end() ? nullptr : it->second.get();
}

// The extension includes its dot, since it is appended to an id and compared with
// path::extension(). Registering one again replaces the earlier loader.
void AssetDatabase::AddTemplateLoader(const std::string& extension, TemplateLoader loader) {
  loaders_[extension] = std::move(loader);
}

std::optional<fs::path> AssetDatabase::ContentFile(const std::string& relative) const {
  // Ids are paths below the content folder: no absolute path, no way out through ".." or a link.
  if (relative.empty() || fs::path(relative).is_absolute() || relative.find('\0') != std::string::npos)
    return std::nullopt;
  // Joining an absolute path would discard root_ entirely, which is why those are turned away
  // first. The result need not exist; callers test for that themselves.
  const fs::path p = root_ / relative;
  if (!IsInsideFolder(root_, p)) return std::nullopt;
  return p;
}

fs::path AssetDatabase::RequireContentFile(const std::string& relative, const LoadContext& ctx,
                                           const std::string& field) const {
  auto p = ContentFile(relative);
  // The dereference below relies on Fail throwing.
  if (!p) ctx.Fail(field, "'" + relative + "' is not a path inside the content folder");
  return *p;
}

std::optional<fs::path> AssetDatabase::FindTemplateFile(const std::string& id) const {
  if (id.find("..") != std::string::npos) return std::nullopt;
  const auto inside = ContentFile(id);
  if (!inside) return std::nullopt;
  const fs::path base = *inside;
  // An id that already carries its extension names its file directly. Otherwise "props/tree" tries
  // props/tree.json first, then each registered extension in alphabetical order.
  if (base.has_extension() && fs::is_regular_file(base)) return base;
  if (fs::is_regular_file(fs::path(base.string() + ".json"))) return fs::path(base.string() + ".json");
  for (const auto& [ext, loader] : loaders_)
    if (fs::is_regular_file(fs::path(base.string() + ext))) return fs::path(base.string() + ext);
  return std::nullopt;
}

// True for a file that merely exists; it is not parsed, so Template may still throw for it.
bool AssetDatabase::HasTemplate(const std::string& id) const {
  return templates_.count(id) != 0 || FindTemplateFile(id).has_value();
}

const Node& AssetDatabase::Template(const std::string& id) {
  auto it = templates_.find(id);
  if (it != templates_.end()) return *it->second;
  // Building a tree can call Template again. If a needs b and b needs a, the second request for a
  // finds it in loading_ and stops here instead of recursing without end.
  if (std::find(loading_.begin(), loading_.end(), id) != loading_.end())
    throw ContentError(id, "", "template refers to itself");
  if (static_cast<int>(loading_.size()) >= kMaxNodeDepth)
    throw ContentError(
        id, "", "templates refer to templates more than " + std::to_string(kMaxNodeDepth) + " levels deep");
  const auto file = FindTemplateFile(id);
  if (!file) throw ContentError(id, "", "no template with this id under " + root_.string());
  loading_.push_back(id);
  std::unique_ptr<Node> tree;
  try {
    const std::string ext = file->extension().string();
    auto loader = loaders_.find(ext);
    // A .json file goes to BuildTree even if a loader is registered for that extension.
    if (ext == ".json" || loader == loaders_.end()) {
      tree = BuildTree(ReadJsonFile(file->string()), fs::relative(*file, root_).string());
    } else {
      tree = loader->second(*file, *this);
    }
  } catch (...) {
    // Without this, a later attempt at the same id would be reported as referring to itself.
    loading_.pop_back();
    throw;
  }
  loading_.pop_back();
  // Moving the unique_ptr leaves the node where it is, so this reference stays valid for as long
  // as the cache holds the tree.
  const Node& ref = *tree;
  templates_[id] = std::move(tree);
  return ref;
}

std::unique_ptr<Node> AssetDatabase::BuildTree(const nlohmann::json& data, const std::string& file) {
  LoadContext ctx(*this, file);
  // Depth starts at 1 for the root, as kMaxNodeDepth counts it. Resolve comes last because it is
  // given the finished tree.
  auto root = BuildNode(data, ctx, "", 1);
  ctx.SetWhere("");
  ctx.Resolve(*root);
  return root;
}

std::unique_ptr<Node> AssetDatabase::BuildNode(const nlohmann::json& data, LoadContext& ctx,
                                               const std::string& where, int depth) {
  ctx.SetWhere(where);
  auto tooDeep = [&] {
    ctx.Fail("", "the node tree is deeper than " + std::to_string(kMaxNodeDepth) + " levels");
  };
  if (depth > kMaxNodeDepth) tooDeep();
  if (!data.is_object()) ctx.Fail("", "a node must be an object");
  std::unique_ptr<Node> node;
  // A node may be a copy of another template, with its own name, flags and transform.
  if (data.contains("template")) {
    const Node* tmpl = ctx.TemplateRef(data, "template");
    // The copy's root takes this node's own level, hence the minus one. At depth 60 a template 5
    // levels deep ends at 64 and fits; at depth 61 it would reach 65 and fails.
    if (depth - 1 + TreeDepth(*tmpl) > kMaxNodeDepth) tooDeep();
    node = tmpl->CloneTree();
  } else {
    node = std::make_unique<Node>();
  }
  // Fields left out fall back to what the node already has, so a copied template keeps its own
  // name, state and transform. Components and children listed here are added to the copied ones.
  node->SetName(ctx.Optional<std::string>(data, "name", node->name()));
  node->SetActive(ctx.Optional<bool>(data, "active", node->activeSelf()));
  if (data.contains("layer")) {
    const auto layer = ctx.Required<std::string>(data, "layer");
    const int index = LayerIndex(layer);
    if (index < 0) ctx.Fail("layer", "unknown layer '" + layer + "'");
    node->SetLayer(index);
  }
  node->SetLocalPosition(ctx.OptionalVec3(data, "position", node->localPosition()));
  // Set only when given, because the fallback is zero and would wipe out a copied template's
  // rotation.
  if (data.contains("rotation")) node->SetLocalEulerAngles(ctx.OptionalVec3(data, "rotation", Vec3(0.f)));
  node->SetLocalScale(ctx.OptionalVec3(data, "scale", node->localScale()));

  if (data.contains("components")) {
    const auto& list = data["components"];
    if (!list.is_array()) ctx.Fail("components", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      // The third component of the first child is reported as "children[0].components[2]".
      const std::string w = (where.empty() ? "" : where + ".") + "components[" + std::to_string(i) + "]";
      ctx.SetWhere(w);
      const auto type = ctx.Required<std::string>(list[i], "type");
      auto c = componentTypes_.Create(type);
      if (!c) ctx.Fail("type", "unknown component type '" + type + "'");
      c->SetEnabled(ctx.Optional<bool>(list[i], "enabled", true));
      // The node takes ownership, so the raw pointer is kept for Load, which runs with the
      // component already attached.
      Component* raw = node->AddComponent(std::move(c));
      raw->Load(list[i], ctx);
    }
  }
  if (data.contains("children")) {
    const auto& list = data["children"];
    if (!list.is_array()) ctx.Fail("children", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string w = (where.empty() ? "" : where + ".") + "children[" + std::to_string(i) + "]";
      node->AddChild(BuildNode(list[i], ctx, w, depth + 1));
    }
  }
  return node;
}

std::optional<std::string> AssetDatabase::TryReadResourceText(const std::string& path) const {
  if (path.find("..") != std::string::npos) return std::nullopt;
  const auto inside = ContentFile("resources/" + path);
  if (!inside) return std::nullopt;
  const fs::path base = *inside;
  // The first existing file wins, so with both intro.json and intro.txt present, "intro" reads the
  // JSON one.
  for (const char* ext : {"", ".json", ".txt", ".xml"}) {
    const fs::path p(base.string() + ext);
    if (fs::is_regular_file(p)) return ReadAll(p);
  }
  return std::nullopt;
}

std::string AssetDatabase::ReadResourceText(const std::string& path) const {
  auto text = TryReadResourceText(path);
  if (!text) throw ContentError("resources/" + path, "", "no such packaged resource");
  return *text;
}

std::shared_ptr<Texture> AssetDatabase::Picture(const std::string& path) {
  // Pictures are kept under the path as written, so two spellings of one file are decoded
  // separately. A failed decode that throws stores nothing and can be tried again.
  if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
  const auto inside = path.empty() ? std::nullopt : ContentFile(path);
  if (!inside) throw ContentError(path, "", "a picture's path stays inside the content folder");
  if (!decodePicture_) throw ContentError(path, "", "no picture decoder is registered");
  auto texture = decodePicture_(*inside);
  pictures_.emplace(path, texture);
  return texture;
}

}  // namespace platform
