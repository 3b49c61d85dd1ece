/*
 * Checks a model file the way the app would use it and reports on stdout, ending in "usable" or
 * "not usable". RunModel loads the content folder and then the model, prints the node tree, and
 * describes the materials that the tree walk collected. Next it puts a copy of the model through
 * its sizes, colours and movements. Only a model that passes gets the optional preview, so the
 * renderer is started late and just for --out. Load warnings are printed but do not make a model
 * unusable.
 */
#include "main/model_command.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "composition/product_preview.h"
#include "composition/register_types.h"
#include "main/commands.h"
#include "platform/content/asset_database.h"
#include "platform/log/terminal.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/gltf_loader.h"
#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/storage/files.h"
#include "product/animation_identifier.h"
#include "product/product.h"

namespace parvel {

namespace {

namespace fs = std::filesystem;
using platform::Material;
using platform::Node;

struct ModelOptions {
  std::string file;
  std::string out;
  std::vector<float> size;
  std::string content = PARVEL_CONTENT_DIR;
  int width = 1080;
  int height = 1920;
};

// Three significant digits without trailing zeros: 0.12345 gives 0.123 and 2 gives 2. From 1000 on
// it turns to exponents, so 1234 gives 1.23e+03.
std::string Number(float v) {
  return fmt::format("{:.3g}", v);
}

std::string Describe(const Material& m) {
  // Indexed by the numeric value of AlphaMode, so the order here must follow the enum. A new or
  // moved enumerator needs the same change in this list.
  const char* modes[] = {"opaque", "mask", "blend"};
  std::string s = fmt::format("'{}': {} {}", m.name, m.shader.name(), modes[static_cast<int>(m.alphaMode)]);
  if (m.alphaMode == platform::AlphaMode::Mask) s += " at " + Number(m.GetFloat("_Cutoff", 0.5f));
  const platform::Vec4 c = m.color();
  s += fmt::format(", base ({}, {}, {}, {})", Number(c.x), Number(c.y), Number(c.z), Number(c.w));
  // The material stores glossiness while the report speaks of roughness, its complement:
  // glossiness 0.3 prints as roughness 0.7.
  s += ", metallic " + Number(m.GetFloat("_Metallic")) + ", roughness " +
       Number(1.f - m.GetFloat("_Glossiness", 0.5f));
  if (m.HasProperty("_EmissionColor")) {
    const platform::Vec4 e = m.GetColor("_EmissionColor");
    s += fmt::format(", emissive ({}, {}, {})", Number(e.x), Number(e.y), Number(e.z));
  }
  const std::pair<const char*, const char*> slots[] = {{"_MainTex", "base colour"},
                                                       {"_MetallicRoughnessMap", "metallic-roughness"},
                                                       {"_BumpMap", "normal"},
                                                       {"_OcclusionMap", "occlusion"},
                                                       {"_EmissionMap", "emissive"}};
  std::string textures;
  // Slots without a texture are passed over, and when none has one the whole "textures" part is
  // left out. A typical entry reads "normal 512x512 (transformed)".
  for (const auto& [slot, label] : slots)
    if (const auto t = m.GetTexture(slot)) {
      textures += fmt::format("{}{} {}x{}", textures.empty() ? "" : ", ", label, t->width, t->height);
      const auto mapping = m.GetMapping(slot);
      if (mapping.uvSet != 0) textures += " (UV set 1)";
      if (!mapping.IsIdentity()) textures += " (transformed)";
    }
  if (!textures.empty()) s += "; textures: " + textures;
  return s;
}

// Prints the node before its children, two spaces deeper per level, so depth 2 starts after six
// spaces. On the way it gathers the materials in order of first use. Those are borrowed pointers,
// so the model must outlive the list.
void PrintTree(const Node& node, const platform::GltfModel& model, int depth,
               std::vector<const Material*>& materials, std::ostream& out) {
  std::string line(static_cast<size_t>(depth) * 2 + 2, ' ');
  line += node.name();
  if (!node.activeSelf()) line += " (inactive)";
  std::vector<std::string> parts;
  // Looked up by the common type because the materials are read through it, while the mesh comes
  // from the two specific types below. It is dereferenced only once a mesh was found.
  const auto* renderer = node.GetComponent<platform::Renderer>();
  std::shared_ptr<platform::Mesh> mesh;
  if (auto* r = node.GetComponent<platform::MeshRenderer>()) mesh = r->mesh;
  if (auto* r = node.GetComponent<platform::SkinnedMeshRenderer>()) mesh = r->mesh;
  if (mesh) {
    size_t triangles = 0;
    // Submeshes hold three indices per triangle, so 36 indices count as 12.
    for (const auto& s : mesh->submeshes) triangles += s.size() / 3;
    std::string names;
    for (const auto& m : renderer->materials) {
      names += (names.empty() ? "'" : ", '") + m->name + "'";
      // Compared by address, not by name: a material shared by several nodes is listed once, while
      // two different ones with the same name both appear.
      if (std::find(materials.begin(), materials.end(), m.get()) == materials.end())
        materials.push_back(m.get());
    }
    parts.push_back(fmt::format(
        "mesh '{}' ({} vertices, {} triangles{}; {})", mesh->name, mesh->positions.size(), triangles,
        mesh->blendShapes.empty() ? "" : fmt::format(", {} blend shapes", mesh->blendShapes.size()), names));
  }
  // Keyed by node address, so this works only on the tree inside `model` and not on an
  // instantiated copy of it.
  if (auto it = model.componentTypes.find(&node); it != model.componentTypes.end())
    for (const auto& t : it->second) parts.push_back(t);
  for (size_t i = 0; i < parts.size(); ++i) line += (i == 0 ? ": " : ", ") + parts[i];
  platform::PrintLine(out, line);
  for (const auto& child : node.children()) PrintTree(*child, model, depth + 1, materials, out);
}

// A node whose transform went to NaN or infinity, or nullptr.
const Node* Broken(const Node& node) {
  // Tests local values, not world ones, so the node returned is the one holding the bad number and
  // not a child that merely inherits it. The search is depth first and stops at the first hit.
  if (!platform::math::IsFinite(node.localPosition()) || !platform::math::IsFinite(node.localScale()) ||
      !platform::math::IsFinite(node.localRotation()))
    return &node;
  for (const auto& child : node.children())
    if (const Node* b = Broken(*child)) return b;
  return nullptr;
}

// Starts the product as the app does and moves it through its sizes, schemes and movements;
// returns what went wrong, one line each.
std::vector<std::string> Exercise(const Node& prefab) {
  std::vector<std::string> errors;
  // The trial runs on an instance in a world of its own, so scaling and animating do not alter the
  // loaded model, which is still read afterwards. The world ends with this function, which is why
  // the findings leave as text.
  platform::World world;
  Node* node = world.Instantiate(prefab, world.CreateGroup("AR"));
  // Only the root node is asked; a Product further down the tree does not count.
  auto* product = node->GetComponent<Product>();
  if (!product) {
    errors.push_back("the root node '" + prefab.name() +
                     "' carries no Product, so the catalogue cannot show it");
    return errors;
  }
  // Every mesh was read whole, but a product of no mesh at all cannot be seen.
  if (prefab.GetComponentsInChildren<platform::MeshRenderer>(true).empty() &&
      prefab.GetComponentsInChildren<platform::SkinnedMeshRenderer>(true).empty())
    errors.push_back("the model draws nothing: no node has a mesh of triangles");
  // Adds at most one line per call, naming the first bad node and the step that came just before.
  const auto check = [&](const std::string& when) {
    if (const Node* b = Broken(*node))
      errors.push_back(when + ": node '" + b->name() + "' has a transform that is not a number");
  };
  try {
    product->ManualStart();
    // The size the product has at scale 1, taken once before the loop so that each target is
    // measured from the same base. A product 3 m wide at scale 1.5 has a box of 2 m, and a target
    // of 5 m then needs scale 2.5.
    const platform::Vec3 box = product->size() / product->scale();
    // Smallest, default and largest. The default has only width and depth of its own, so its
    // height is that of the box.
    for (const platform::Vec3& want :
         {product->MinSize(), platform::Vec3(product->DefaultWidth(), box.y, product->DefaultDepth()),
          product->MaxSize()}) {
      product->SetScale(want / box);
      // The update has to come between setting the scale and the check, so that the check sees
      // what the product does with its new size.
      product->ManualUpdate();
      check(fmt::format("at {} x {} x {} m", Number(want.x), Number(want.y), Number(want.z)));
      // Applies each scheme of each set. There is no transform check here; a scheme that fails
      // shows up as an exception.
      for (int set = 0; set < product->colorSchemesSetsCount(); ++set)
        for (const auto* scheme : product->GetColorSchemes(set)) product->ApplyColorScheme(scheme, set);
      for (const auto* a : product->animationIdentifiers())
        for (float v : {0.f, 0.5f, 1.f}) {
          product->Animate(a, v);
          check(fmt::format("movement {} at {}", a->title(), Number(v)));
        }
      // Puts the movements back to 0, so the next size starts from the same pose and not from
      // fully moved parts.
      for (const auto* a : product->animationIdentifiers()) product->Animate(a, 0.f);
      // Keeps a thoroughly broken model from repeating itself at each size. The count is looked at
      // once per size, so the list can still grow past five.
      if (errors.size() > 4) break;
    }
  } catch (const std::exception& e) {
    // An exception ends the trial at once, but lines gathered before it are kept.
    errors.push_back(std::string("starting the product: ") + e.what());
  }
  return errors;
}

// Returns 2 for arguments it cannot use, 1 for a missing or unusable model or a preview that
// failed, and 0 otherwise.
int RunModel(const ModelOptions& o) {
  const fs::path file(o.file);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    std::cerr << "parvel model: no file " << platform::OneLine(file.string()) << "\n";
    return 1;
  }
  // The comparison is case-sensitive, so "blind.GLB" is refused.
  if (file.extension() != ".gltf" && file.extension() != ".glb") {
    std::cerr << "parvel model: " << platform::OneLine(file.string()) << " is not a .gltf or .glb file\n";
    return 2;
  }
  // An empty list means the preview's default size. Any other count than three stops here because
  // the values are later read by index.
  if (!o.size.empty() && o.size.size() != 3) {
    std::cerr << "parvel model: --size wants W,H,D in metres\n";
    return 2;
  }
  platform::AssetDatabase db(o.content);
  RegisterAllTypes(db);
  // Loaded before the model, since the loader is given this database to find the colours and
  // movements the model names.
  db.LoadAssets();

  platform::PrintLine(std::cout, "model " + file.string());
  // Declared outside the try because it owns the nodes and materials that the rest of the function
  // points to.
  platform::GltfModel model;
  try {
    model = platform::LoadGltfModel(file, db);
  } catch (const platform::ContentError& e) {
    platform::PrintLine(std::cout, std::string("error: ") + e.what());
    std::cout << "not usable\n";
    return 1;
  }
  std::cout << "nodes:\n";
  std::vector<const Material*> materials;
  PrintTree(*model.root, model, 0, materials, std::cout);
  std::cout << "materials:\n";
  for (const Material* m : materials) platform::PrintLine(std::cout, "  " + Describe(*m));
  if (model.warnings.empty()) {
    std::cout << "warnings: none\n";
  } else {
    std::cout << "warnings:\n";
    for (const auto& w : model.warnings) platform::PrintLine(std::cout, "  " + w);
  }
  const std::vector<std::string> errors = Exercise(*model.root);
  if (!errors.empty()) {
    std::cout << "errors:\n";
    for (const auto& e : errors) platform::PrintLine(std::cout, "  " + e);
    std::cout << "not usable\n";
    return 1;
  }
  std::cout << "errors: none\n";
  if (const auto* product = model.root->GetComponent<Product>())
    std::cout << fmt::format("product: {} colour sets, {} movements, {} to {} m wide\n",
                             product->colorSchemesSetsCount(), product->animationIdentifiers().size(),
                             Number(product->MinSize().x), Number(product->MaxSize().x));

  // From here on a failure returns 1 without the final "usable" line, even though the model itself
  // passed.
  if (!o.out.empty()) {
    const fs::path out(o.out);
    const auto folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
      platform::PrintLine(std::cerr, "parvel model: cannot write " + out.string() + ": the folder " +
                                         folder.string() + " does not exist");
      return 1;
    }
    // Said before the picture is drawn; what a killed run left under this name goes.
    try {
      platform::RequireWritableTarget(out);
      platform::RemoveStaleTemporariesOf(out);
    } catch (const platform::FileError& e) {
      std::cerr << "parvel model: " << platform::OneLine(e.what()) << "\n";
      return 1;
    }
    ProductPreviewRequest request;
    // The preview gets the path and not the model loaded above, so the trial and the picture share
    // no state.
    request.modelFile = file;
    request.contentRoot = o.content;
    request.width = o.width;
    request.height = o.height;
    if (!o.size.empty()) request.size = platform::Vec3(o.size[0], o.size[1], o.size[2]);
    std::unique_ptr<platform::gles::GlesBackend> backend;
    try {
      backend = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError& e) {
      platform::PrintLine(std::cerr, std::string("parvel model: cannot start the renderer: ") + e.what());
      return 1;
    }
    const ProductPreviewResult r = RenderProductPreview(request, *backend);
    for (const auto& note : r.notes) platform::PrintLine(std::cout, "size clamped: " + note);
    platform::WritePng(r.image, out);
    platform::PrintLine(std::cout,
                        fmt::format("wrote {} ({} x {}, size {} x {} x {} m)", out.string(), r.image.width,
                                    r.image.height, Number(r.size.x), Number(r.size.y), Number(r.size.z)));
  }
  std::cout << "usable\n";
  return 0;
}

}  // namespace

void AddModelCommand(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("model",
                                 "Check a model file as the app loads it (node tree, materials, warnings, "
                                 "errors), optionally with a preview");
  auto o = std::make_shared<ModelOptions>();
  cmd->add_option("file", o->file, "The .gltf or .glb file")->required();
  cmd->add_option("--out", o->out, "PNG file of a preview on the facade of the default yard");
  // "2,0.5,1" is split at the commas and each number is range-checked by itself. How many there
  // are is checked in RunModel.
  cmd->add_option("--size", o->size, "Width, height and depth in metres of the preview")
      ->delimiter(',')
      ->check(NumberRange(0, 100));
  cmd->add_option("--width", o->width, "Preview width in pixels")->check(CLI::Range(1, 8192));
  cmd->add_option("--height", o->height, "Preview height in pixels")->check(CLI::Range(1, 8192));
  cmd->add_option("--content", o->content, "Content folder (colours and movements the model names)");
  cmd->callback([o] {
    try {
      SetExitCode(RunModel(*o));
    } catch (const std::exception& e) {
      platform::PrintLine(std::cerr, std::string("parvel model: ") + e.what());
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
