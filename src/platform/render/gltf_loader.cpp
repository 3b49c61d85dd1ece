/*
 * Turns glTF text or a binary container into a tree of nodes with renderers, materials and
 * textures. LoadGltfModelBytes first checks the raw JSON, then lets tinygltf parse it with file
 * and picture callbacks of its own, and finally hands the parsed model to GltfReader, which walks
 * one scene from its top nodes down. Meshes, materials and textures are built on first use and
 * shared by their glTF index within one load. Features that can be dropped become warnings in the
 * result, while malformed data throws ContentError. Positions and directions are mirrored in x and
 * texture coordinates flipped in v on the way, so new reading code has to do the same.
 */
#include "platform/render/gltf_loader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include <tiny_gltf.h>

#include "platform/content/asset_database.h"
#include "platform/content/content_limits.h"
#include "platform/log/log.h"
#include "platform/render/image_file.h"
#include "platform/render/renderers.h"
#include "platform/storage/files.h"

namespace platform {

namespace fs = std::filesystem;

// One list serves two checks: a file that requires an extension outside it is refused, and one
// that merely uses such an extension gets a warning. A name added here silences both, so the code
// that reads the extension has to come with it.
const std::vector<std::string>& SupportedGltfExtensions() {
  static const std::vector<std::string> k = {"KHR_mesh_quantization", "KHR_texture_transform",
                                             "KHR_materials_emissive_strength", "KHR_materials_unlit"};
  return k;
}

namespace {

bool Supported(const std::string& extension) {
  const auto& k = SupportedGltfExtensions();
  return std::find(k.begin(), k.end(), extension) != k.end();
}

std::string SupportedList() {
  std::string s;
  for (const auto& e : SupportedGltfExtensions()) s += (s.empty() ? "" : ", ") + e;
  return s;
}

// The JSON of a text file or of a binary container's first chunk (empty when there is none).
std::string_view GltfJson(std::string_view bytes, bool binary) {
  if (!binary) return bytes;
  // A binary container opens with a 12-byte header, then the first chunk's 4-byte length and
  // 4-byte type, so its JSON starts at byte 20.
  if (bytes.size() < 20) return {};
  uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  // The stated length is cut to the bytes that are there: a 100-byte file that claims a chunk of
  // 500 yields the 80 bytes after the headers.
  return bytes.substr(20, std::min<size_t>(length, bytes.size() - 20));
}

// The document's "extensionsRequired", read before tinygltf parses the rest: a file that needs
// an extension fails in tinygltf with a message about a symptom (a missing buffer view) instead.
std::vector<std::string> RequiredExtensions(const nlohmann::json& doc) {
  std::vector<std::string> out;
  // Text that could not be parsed is not an object, so it gives an empty list here and tinygltf
  // reports the syntax error later.
  if (doc.is_object() && doc.contains("extensionsRequired") && doc["extensionsRequired"].is_array())
    for (const auto& e : doc["extensionsRequired"])
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

// The first buffer or image that names its file by an absolute path ("buffers[0].uri"), or "".
std::string AbsoluteFileName(const nlohmann::json& doc, std::string& uri) {
  if (!doc.is_object()) return "";
  for (const char* list : {"buffers", "images"}) {
    const auto it = doc.find(list);
    if (it == doc.end() || !it->is_array()) continue;
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& entry = (*it)[i];
      if (!entry.is_object() || !entry.contains("uri") || !entry["uri"].is_string()) continue;
      // This is overwritten by each name looked at, relative ones too, so the caller may use it
      // only when the returned field is not empty.
      uri = entry["uri"].get<std::string>();
      if (!uri.empty() && (uri[0] == '/' || uri[0] == '\\'))
        return std::string(list) + "[" + std::to_string(i) + "].uri";
    }
  }
  return "";
}

// Converts tinygltf's value tree by recursion; the nesting limit checked before parsing bounds its
// depth. Absent values and kinds without a case become null, which is why callers test is_object
// before they look for keys.
nlohmann::json ToJson(const tinygltf::Value& v) {
  switch (v.Type()) {
    case tinygltf::BOOL_TYPE:
      return v.Get<bool>();
    case tinygltf::INT_TYPE:
      return v.Get<int>();
    case tinygltf::REAL_TYPE:
      return v.Get<double>();
    case tinygltf::STRING_TYPE:
      return v.Get<std::string>();
    case tinygltf::ARRAY_TYPE: {
      nlohmann::json a = nlohmann::json::array();
      for (size_t i = 0; i < v.ArrayLen(); ++i) a.push_back(ToJson(v.Get(static_cast<int>(i))));
      return a;
    }
    case tinygltf::OBJECT_TYPE: {
      nlohmann::json o = nlohmann::json::object();
      for (const auto& k : v.Keys()) o[k] = ToJson(v.Get(k));
      return o;
    }
    default:
      return nullptr;
  }
}

// Mirrors glTF's right-handed frame into the scene's left-handed one.
Vec3 Mirror(const Vec3& v) {
  return {-v.x, v.y, v.z};
}
// A mirror in x keeps a turn about x and reverses turns about y and z, so +90 degrees about y, (w
// 0.707, y 0.707), becomes -90 degrees, (w 0.707, y -0.707). The constructor takes w first.
Quat Mirror(const Quat& q) {
  return Quat(q.w, q.x, -q.y, -q.z);
}
// glTF's v runs down the picture, the renderer's up.
Vec2 FlipV(const Vec2& uv) {
  return {uv.x, 1.f - uv.y};
}

const char* ComponentTypeName(int t) {
  switch (t) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return "byte";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return "unsigned byte";
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return "short";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return "unsigned short";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return "unsigned int";
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return "float";
    default:
      return "unknown";
  }
}

// Which component types an attribute may have: glTF's own, and what KHR_mesh_quantization adds.
struct Allowed {
  bool floats = true;
  bool normalizedUnsigned = false;  // unsigned byte and short, normalised
  bool normalizedSigned = false;    // byte and short, normalised (quantization)
  bool integers = false;            // byte, unsigned byte, short, unsigned short as values (quantization)
};

enum class Attribute { Position, Normal, Tangent, TexCoord, Color, Target };

// The four flags stand in the order of Allowed's fields: floats, normalised unsigned, normalised
// signed, plain integers. Texture coordinates and colours may be normalised unsigned integers
// without an extension; the rest must be floats.
Allowed CoreTypes(Attribute a) {
  switch (a) {
    case Attribute::TexCoord:
    case Attribute::Color:
      return {true, true, false, false};
    default:
      return {true, false, false, false};
  }
}
// Includes whatever CoreTypes allows for the same attribute, since ReadVectors asks here only
// after that test has failed. Normals and tangents have no unsigned form because their components
// run from -1 to 1. Colours gain nothing from the extension.
Allowed QuantizedTypes(Attribute a) {
  switch (a) {
    case Attribute::Position:
    case Attribute::Target:
      return {true, true, true, true};
    case Attribute::Normal:
    case Attribute::Tangent:
      return {true, false, true, false};
    case Attribute::TexCoord:
      return {true, true, true, true};
    case Attribute::Color:
      return {true, true, false, false};
  }
  return {};
}
// Unsigned int belongs to neither integer group and so fits no attribute, and a float marked as
// normalised is refused as well. A normalised short normal, for example, fails against CoreTypes
// and passes against QuantizedTypes.
bool Fits(const Allowed& a, int type, bool normalized) {
  const bool isUnsigned =
      type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  const bool isSigned = type == TINYGLTF_COMPONENT_TYPE_BYTE || type == TINYGLTF_COMPONENT_TYPE_SHORT;
  if (type == TINYGLTF_COMPONENT_TYPE_FLOAT) return a.floats && !normalized;
  if (normalized) return (isUnsigned && a.normalizedUnsigned) || (isSigned && a.normalizedSigned);
  return (isUnsigned || isSigned) && a.integers;
}

// Reads one parsed model into one GltfModel. It keeps references to the model, the database and
// the result, so these must outlive it. The visited set and the root flag are not reset, so an
// instance serves a single Build.
class GltfReader {
 public:
  // Members are initialised in the order of their declaration: file_ is declared before ctx_ and
  // copies the name before ctx_ moves it away. Swapping the two declarations would leave file_
  // with a moved-from string.
  GltfReader(const tinygltf::Model& model, AssetDatabase& db, std::string file, GltfModel& out)
      : model_(model), db_(db), file_(file), ctx_(db, std::move(file)), out_(out) {
    for (const auto& e : model_.extensionsUsed) used_.insert(e);
  }

  std::unique_ptr<Node> Build(const std::string& rootName) {
    if (model_.scenes.empty()) Fail("", "scenes", "the file has no scene");
    // The index is negative when the file names no default scene; the first scene is taken then.
    const int sceneIndex = model_.defaultScene >= 0 ? model_.defaultScene : 0;
    if (sceneIndex >= static_cast<int>(model_.scenes.size())) Fail("", "scene", "default scene out of range");
    const auto& scene = model_.scenes[static_cast<size_t>(sceneIndex)];
    if (scene.nodes.empty()) Fail("", "scenes", "the scene has no node");
    std::unique_ptr<Node> root;
    // A single top node becomes the root itself. Several are gathered under a new node named
    // rootName, and they start at depth 2 because that extra node takes up a level.
    if (scene.nodes.size() == 1) {
      root = BuildNode(scene.nodes[0], "", 1);
    } else {
      root = std::make_unique<Node>(rootName);
      for (int n : scene.nodes) root->AddChild(BuildNode(n, "", 2));
    }
    // Clears the place left by the last component read, so that an error from Resolve is not
    // blamed on it. Resolve waits until the whole tree stands, because it is given the root.
    ctx_.SetWhere("");
    ctx_.Resolve(*root);
    // Comes last because it skips the extensions that were already reported on an object while the
    // tree was built.
    ReportLeftOut(sceneIndex);
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& where, const std::string& field,
                         const std::string& message) const {
    throw ContentError(file_, where.empty() ? field : where + "." + field, message);
  }
  // Repeated lines are kept once. The list may already hold tinygltf's own warnings, so a line
  // equal to one of those is not added either.
  void Warn(const std::string& line) {
    if (std::find(out_.warnings.begin(), out_.warnings.end(), line) == out_.warnings.end())
      out_.warnings.push_back(line);
  }
  // An object's extensions that are left out, one line each naming the object.
  void WarnExtensions(const tinygltf::ExtensionMap& extensions, const std::string& what) {
    for (const auto& [name, value] : extensions) {
      if (Supported(name)) continue;
      // Remembered so that ReportLeftOut does not name the extension a second time without its
      // object.
      warnedExtensions_.insert(name);
      Warn(what + ": extension " + name + " is not supported; left out");
    }
  }

  // Lists what the walk did not look at: other scenes, skins, animations, and extensions that the
  // file declares but that no visited object reported.
  void ReportLeftOut(int sceneIndex) {
    for (size_t i = 0; i < model_.scenes.size(); ++i)
      if (static_cast<int>(i) != sceneIndex)
        Warn("scene " + std::to_string(i) + " '" + model_.scenes[i].name +
             "' left out: only the default scene is read");
    for (size_t i = 0; i < model_.skins.size(); ++i) {
      const auto& s = model_.skins[i];
      // Collects the nodes that use the skin, so that the line reads, for instance, skin 'Rig' of
      // node 'Body', 'Head'. A skin without a name goes by its index.
      std::string users;
      for (const auto& n : model_.nodes)
        if (n.skin == static_cast<int>(i)) users += (users.empty() ? "" : ", ") + ("'" + n.name + "'");
      Warn("skin '" + (s.name.empty() ? std::to_string(i) : s.name) + "'" +
           (users.empty() ? "" : " of node " + users) +
           " left out: skinning is not supported, the mesh is drawn in its bind pose");
    }
    for (size_t i = 0; i < model_.animations.size(); ++i)
      Warn("animation '" +
           (model_.animations[i].name.empty() ? std::to_string(i) : model_.animations[i].name) +
           "' left out: a product's movements come from its animators");
    for (const auto& e : model_.extensionsUsed)
      if (!Supported(e) && !warnedExtensions_.count(e))
        Warn("extension " + e + " is not supported; left out");
  }

  // Builds a node and then its children by recursion. The checks come before the node is read:
  // depth bounds the recursion, the range check protects the lookup, and the visited set keeps the
  // result a tree.
  std::unique_ptr<Node> BuildNode(int index, const std::string& parentPath, int depth) {
    if (depth > kMaxNodeDepth)
      Fail("", "nodes[" + std::to_string(index) + "]",
           "the node tree is deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    if (index < 0 || index >= static_cast<int>(model_.nodes.size()))
      Fail("", "nodes[" + std::to_string(index) + "]", "no such node");
    // A node that is its own descendant is caught here on the second visit, as is one listed under
    // two parents. Either would otherwise be built more than once.
    if (!visited_.insert(index).second)
      Fail("", "nodes[" + std::to_string(index) + "]", "node used twice in the tree");
    const tinygltf::Node& g = model_.nodes[static_cast<size_t>(index)];
    const std::string name = g.name.empty() ? "node" + std::to_string(index) : g.name;
    const bool isRoot = !rooted_;
    rooted_ = true;
    // Paths leave out the root's name: under a root 'Car', the child 'Wheel' has the path 'Wheel'
    // and its child 'Nut' has 'Wheel/Nut'. An empty path therefore stands for the root, and
    // messages show its name instead.
    const std::string path = isRoot ? "" : (parentPath.empty() ? name : parentPath + "/" + name);
    const std::string where = "node '" + (isRoot ? name : path) + "'";

    auto node = std::make_unique<Node>(name);
    ReadTransform(g, *node, where);
    if (g.mesh >= 0) AddRenderer(g, *node, where);
    if (g.camera >= 0) Warn(where + ": camera left out");
    WarnExtensions(g.extensions, where);

    const nlohmann::json extras = ToJson(g.extras);
    // Absent extras arrive as null and are fine; any other value that is not an object is an
    // error, not something to skip.
    if (!extras.is_null() && !extras.is_object()) Fail(where, "extras", "expected an object");
    if (extras.is_object()) {
      ctx_.SetWhere(where + ".extras");
      node->SetActive(ctx_.Optional<bool>(extras, "active", true));
      if (extras.contains("layer")) {
        const auto layer = ctx_.Required<std::string>(extras, "layer");
        const int l = db_.LayerIndex(layer);
        if (l < 0) ctx_.Fail("layer", "unknown layer '" + layer + "'");
        node->SetLayer(l);
      }
      if (extras.contains("components")) {
        const auto& list = extras["components"];
        if (!list.is_array()) ctx_.Fail("components", "expected a list");
        // Records the type names under the node's address, which holds because the node lives on
        // the heap and only its owning pointer moves. The entry exists even for an empty list. The
        // reference is used just within this loop, before the children add entries of their own.
        auto& types = out_.componentTypes[node.get()];
        for (size_t i = 0; i < list.size(); ++i) {
          ctx_.SetWhere(where + ".components[" + std::to_string(i) + "]");
          const auto type = ctx_.Required<std::string>(list[i], "type");
          auto c = db_.componentTypes().Create(type);
          if (!c) ctx_.Fail("type", "unknown component type '" + type + "'");
          c->SetEnabled(ctx_.Optional<bool>(list[i], "enabled", true));
          // The component is attached before it loads its data, so Load runs when it already
          // belongs to the node. Its enabled flag is set before both.
          Component* raw = node->AddComponent(std::move(c));
          raw->Load(list[i], ctx_);
          types.push_back(type);
        }
      }
    }
    // Children follow the node's own renderer and components, and carry its path for their
    // messages.
    for (int child : g.children) node->AddChild(BuildNode(child, path, depth + 1));
    return node;
  }

  // Reads either a full matrix or separate translation, rotation and scale; parts that are absent
  // keep zero, identity and one. Values are gathered in glTF's frame and mirrored once at the end.
  void ReadTransform(const tinygltf::Node& g, Node& node, const std::string& where) {
    Vec3 t(0.f), s(1.f);
    Quat r = math::Identity();
    if (g.matrix.size() == 16) {
      Mat4 m;
      // glTF stores matrices by column, as glm does, so element 12 of the file lands in m[3][0],
      // the x of the translation.
      for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) m[c][k] = static_cast<float>(g.matrix[static_cast<size_t>(c * 4 + k)]);
      t = Vec3(m[3]);
      // The lengths of the first three columns are the scale. A matrix that doubles every axis
      // gives (2, 2, 2), and dividing it out leaves the identity rotation.
      s = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
      // Keeps the divisions below from dividing by zero. A NaN passes this comparison and is
      // stopped by the finite check further down.
      if (s.x <= 0.f || s.y <= 0.f || s.z <= 0.f) Fail(where, "matrix", "degenerate transform");
      r = glm::quat_cast(glm::mat3(Vec3(m[0]) / s.x, Vec3(m[1]) / s.y, Vec3(m[2]) / s.z));
    } else {
      if (g.translation.size() == 3)
        t = Vec3(static_cast<float>(g.translation[0]), static_cast<float>(g.translation[1]),
                 static_cast<float>(g.translation[2]));
      // glTF stores x, y, z, w, while the constructor takes w first, hence index 3 in front.
      // Normalising removes rounding left by the exporter's text or a length other than one.
      if (g.rotation.size() == 4)
        r = glm::normalize(Quat(static_cast<float>(g.rotation[3]), static_cast<float>(g.rotation[0]),
                                static_cast<float>(g.rotation[1]), static_cast<float>(g.rotation[2])));
      if (g.scale.size() == 3)
        s = Vec3(static_cast<float>(g.scale[0]), static_cast<float>(g.scale[1]),
                 static_cast<float>(g.scale[2]));
    }
    if (!math::IsFinite(t) || !math::IsFinite(s) || !math::IsFinite(r))
      Fail(where, "transform", "not finite");
    // Scale is passed on as it is: it acts along the node's own axes, and mirroring x before and
    // after such a scale cancels out.
    node.SetLocalPosition(Mirror(t));
    node.SetLocalRotation(Mirror(r));
    node.SetLocalScale(s);
  }

  // ---------------------------------------------------------------- accessors

  // Bytes of `count` elements in a buffer view, checked against the view and its buffer.
  struct View {
    // Points into the model's own buffer and owns nothing, so it is valid only while the model
    // lives and its buffers stay as they are.
    const unsigned char* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int componentType = 0;
    int components = 0;
  };

  // The stride is the distance between the starts of two elements and may exceed their size:
  // positions interleaved with normals have elements of 12 bytes and a stride of 24.
  View Region(int bufferView, size_t byteOffset, size_t count, int componentType, int components,
              int accessorStride, const std::string& where, const std::string& field) const {
    if (bufferView < 0 || bufferView >= static_cast<int>(model_.bufferViews.size()))
      Fail(where, field, "no such buffer view");
    const auto& bv = model_.bufferViews[static_cast<size_t>(bufferView)];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(model_.buffers.size()))
      Fail(where, field, "no such buffer");
    const auto& buf = model_.buffers[static_cast<size_t>(bv.buffer)];
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType));
    // tinygltf answers -1 for a component type or stride it cannot work out, so these tests must
    // come before the casts to size_t, which would turn it into a huge number.
    if (compSize <= 0 || components <= 0 || accessorStride <= 0)
      Fail(where, field, "unsupported accessor layout");
    const size_t elem = static_cast<size_t>(compSize) * static_cast<size_t>(components);
    // Offsets, lengths and counts come from the file: every sum and product is checked.
    if (!RangeFits(bv.byteOffset, bv.byteLength, buf.data.size()))
      Fail(where, field, "buffer view runs past its buffer");
    // The view was shown to lie inside its buffer above, and the elements are now shown to lie
    // inside the view. Both are needed before the pointer below is formed.
    if (!ElementsFit(byteOffset, count, static_cast<size_t>(accessorStride), elem, bv.byteLength))
      Fail(where, field, "accessor runs past its buffer view");
    return {buf.data.data() + bv.byteOffset + byteOffset, count, static_cast<size_t>(accessorStride),
            componentType, components};
  }

  // Reads component c of element i as a double, which holds each of these integer types and a
  // float exactly. Wider values are copied out with memcpy because the file's offsets need not
  // suit the type's alignment.
  static double Decode(const View& v, size_t i, int c, bool normalized) {
    const unsigned char* p = v.data + i * v.stride;
    switch (v.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p + 4 * c, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? p[c] / 255.0 : p[c];
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto b = static_cast<int8_t>(p[c]);
        // Signed bytes divide by 127, so 127 gives 1 and -127 gives -1; -128 would give about
        // -1.008 and is held at -1. Shorts below are treated in the same way.
        return normalized ? std::max(b / 127.0, -1.0) : b;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u;
        std::memcpy(&u, p + 2 * c, 2);
        return normalized ? u / 65535.0 : u;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t s;
        std::memcpy(&s, p + 2 * c, 2);
        return normalized ? std::max(s / 32767.0, -1.0) : s;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t u;
        std::memcpy(&u, p + 4 * c, 4);
        return u;
      }
      default:
        // Component types without a case read as zero; the attribute and index readers refuse such
        // types by the type stored in Values.
        return 0.0;
    }
  }

  // Every value of an accessor, element by element: normalised integers as 0..1 or -1..1, other
  // integers as they are, zeros where there is no buffer view, then the sparse substitutions.
  // All reading of buffer data goes through here and Region.
  static constexpr size_t kMaxElements = size_t{1} << 24;
  // Decoded numbers lie element after element: for three components, at(2, 1) is data[7]. The
  // original type and the normalised flag are kept beside them because the callers decide from
  // these what they accept.
  struct Values {
    size_t count = 0;
    int components = 0;
    int componentType = 0;
    bool normalized = false;
    std::vector<double> data;  // count * components
    double at(size_t i, int c) const {
      return data[i * static_cast<size_t>(components) + static_cast<size_t>(c)];
    }
  };

  Values ReadAccessor(int accessor, const std::string& where, const std::string& field) const {
    if (accessor < 0 || accessor >= static_cast<int>(model_.accessors.size()))
      Fail(where, field, "no such accessor");
    const auto& a = model_.accessors[static_cast<size_t>(accessor)];
    Values out;
    out.count = a.count;
    out.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    out.componentType = a.componentType;
    out.normalized = a.normalized;
    if (out.components <= 0) Fail(where, field, "unsupported accessor type");
    if (a.normalized && (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                         a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
      Fail(where, field, std::string("a ") + ComponentTypeName(a.componentType) + " cannot be normalised");
    // A sparse accessor without a buffer view has no buffer to bound its count.
    if (out.count > kMaxElements)
      Fail(where, field, "more than " + std::to_string(kMaxElements) + " elements");
    out.data.assign(out.count * static_cast<size_t>(out.components), 0.0);
    if (a.bufferView >= 0) {
      // The stride can be asked only of a view that exists. For a bad index -1 is passed on, and
      // Region reports the missing view before it looks at the stride.
      const int stride = a.bufferView < static_cast<int>(model_.bufferViews.size())
                             ? a.ByteStride(model_.bufferViews[static_cast<size_t>(a.bufferView)])
                             : -1;
      const View v =
          Region(a.bufferView, a.byteOffset, a.count, a.componentType, out.components, stride, where, field);
      for (size_t i = 0; i < v.count; ++i)
        for (int c = 0; c < out.components; ++c)
          out.data[i * static_cast<size_t>(out.components) + static_cast<size_t>(c)] =
              Decode(v, i, c, a.normalized);
    } else if (!a.sparse.isSparse) {
      Fail(where, field,
           "accessor without data (a compressed mesh needs an extension this app does not read)");
    }
    if (a.sparse.isSparse) {
      const auto& s = a.sparse;
      // Settles the sign and the size of the count before it is cast and used to measure the index
      // and value regions.
      if (s.count < 0 || static_cast<size_t>(s.count) > a.count)
        Fail(where, field + ".sparse.count", "more substitutions than elements");
      const auto n = static_cast<size_t>(s.count);
      const int it = s.indices.componentType;
      if (it != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && it != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
          it != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Fail(where, field + ".sparse.indices", "unsupported index type");
      const View iv = Region(s.indices.bufferView, static_cast<size_t>(s.indices.byteOffset), n, it, 1,
                             tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(it)), where,
                             field + ".sparse.indices");
      // The substituted values are read as tightly packed, so the stride is simply the element
      // size: 12 bytes for three floats.
      const int valueStride =
          tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) * out.components;
      const View vv = Region(s.values.bufferView, static_cast<size_t>(s.values.byteOffset), n,
                             a.componentType, out.components, valueStride, where, field + ".sparse.values");
      for (size_t k = 0; k < n; ++k) {
        const double target = Decode(iv, k, 0, false);
        // Compared before the cast to an index. With 8 elements, a substitution for element 7 is
        // accepted and one for element 8 fails, so the writes below stay inside the array.
        if (target >= static_cast<double>(a.count))
          Fail(where, field + ".sparse.indices", "substitution outside the accessor");
        const auto i = static_cast<size_t>(target);
        for (int c = 0; c < out.components; ++c)
          out.data[i * static_cast<size_t>(out.components) + static_cast<size_t>(c)] =
              Decode(vv, k, c, a.normalized);
      }
    }
    return out;
  }

  // Attribute values as vectors of N floats; a VEC3 colour gets alpha 1.
  template <typename V, int N>
  std::vector<V> ReadVectors(int accessor, Attribute kind, const std::string& where, const std::string& field,
                             int alsoComponents = 0) const {
    const Values v = ReadAccessor(accessor, where, field);
    // alsoComponents admits a second width, as for colours with three or four components. Its
    // default of 0 matches nothing, since ReadAccessor refuses types without components.
    if (v.components != N && v.components != alsoComponents)
      Fail(where, field,
           "expected " + std::to_string(N) + " components, not " + std::to_string(v.components));
    // Plain glTF types pass at once. Types that only quantization allows need the file to declare
    // that extension, and the two failures have separate messages so that the reader learns which
    // it is.
    if (!Fits(CoreTypes(kind), v.componentType, v.normalized)) {
      const bool quantized = Fits(QuantizedTypes(kind), v.componentType, v.normalized);
      if (!quantized)
        Fail(where, field,
             std::string("unsupported component type ") + (v.normalized ? "normalised " : "") +
                 ComponentTypeName(v.componentType));
      if (!used_.count("KHR_mesh_quantization"))
        Fail(where, field,
             std::string(v.normalized ? "normalised " : "") + ComponentTypeName(v.componentType) +
                 " values need the extension KHR_mesh_quantization, which the file does not declare");
    }
    // Starting from ones is what supplies the missing alpha: a colour read as (0.2, 0.4, 0.6)
    // leaves its fourth component at 1.
    std::vector<V> out(v.count, V(1.f));
    for (size_t i = 0; i < v.count; ++i)
      for (int c = 0; c < v.components && c < N; ++c) {
        const auto f = static_cast<float>(v.at(i, c));
        // Infinities and NaN are refused here, so the geometry built from these vectors starts
        // from finite numbers.
        if (!std::isfinite(f)) Fail(where, field, "not a finite number");
        out[i][c] = f;
      }
    return out;
  }

  // Accepts the three unsigned types as plain numbers. Whether an index points at an existing
  // vertex is not known here; GetMesh checks that against the primitive.
  std::vector<uint32_t> ReadIndices(int accessor, const std::string& where, const std::string& field) const {
    const Values v = ReadAccessor(accessor, where, field);
    if (v.components != 1) Fail(where, field, "indices must be scalars");
    if (v.normalized || (v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                         v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                         v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
      Fail(where, field, "unsupported index type");
    std::vector<uint32_t> out(v.count);
    for (size_t i = 0; i < v.count; ++i) out[i] = static_cast<uint32_t>(v.data[i]);
    return out;
  }

  // ---------------------------------------------------------------- meshes

  static const char* ModeName(int mode) {
    switch (mode) {
      case TINYGLTF_MODE_POINTS:
        return "points";
      case TINYGLTF_MODE_LINE:
        return "lines";
      case TINYGLTF_MODE_LINE_LOOP:
        return "a line loop";
      case TINYGLTF_MODE_LINE_STRIP:
        return "a line strip";
      default:
        return "an unknown primitive mode";
    }
  }

  // Triangles of a primitive as index triples: lists, strips and fans.
  std::vector<uint32_t> Triangles(const std::vector<uint32_t>& idx, int mode,
                                  const std::string& where) const {
    std::vector<uint32_t> out;
    // A mode of -1 is treated as a plain triangle list. Lists come back unchanged once their
    // length is known to be a multiple of three.
    if (mode == TINYGLTF_MODE_TRIANGLES || mode == -1) {
      if (idx.size() % 3 != 0) Fail(where, "indices", "not a whole number of triangles");
      return idx;
    }
    // Fewer than three indices make no triangle, and leaving here also keeps the subtraction in
    // the next line from wrapping below zero.
    if (idx.size() < 3) return out;
    out.reserve((idx.size() - 2) * 3);
    for (size_t i = 2; i < idx.size(); ++i) {
      if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        // Odd steps swap the first two corners so that the whole strip winds one way: 0 1 2 3 4
        // becomes (0,1,2), (2,1,3), (2,3,4).
        if (i % 2 == 0)
          out.insert(out.end(), {idx[i - 2], idx[i - 1], idx[i]});
        else
          out.insert(out.end(), {idx[i - 1], idx[i - 2], idx[i]});
      } else {
        // What is left is a fan, since GetMesh lets through no other mode: 0 1 2 3 becomes
        // (0,1,2), (0,2,3).
        out.insert(out.end(), {idx[0], idx[i - 1], idx[i]});
      }
    }
    return out;
  }

  // The materials run parallel to the mesh's submeshes. A primitive that is left out adds to
  // neither list, so positions here need not match the file's primitive numbers.
  struct BuiltMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<int> materials;  // per submesh: the glTF material, -1 for the default
  };

  static bool IsTriangles(int mode) {
    return mode == -1 || mode == TINYGLTF_MODE_TRIANGLES || mode == TINYGLTF_MODE_TRIANGLE_STRIP ||
           mode == TINYGLTF_MODE_TRIANGLE_FAN;
  }

  // Tangents matter where a normal map is used. An index out of range answers no here and is
  // reported later by GetMaterial.
  bool NeedsTangents(int material) const {
    return material >= 0 && material < static_cast<int>(model_.materials.size()) &&
           model_.materials[static_cast<size_t>(material)].normalTexture.index >= 0;
  }

  // Joins the primitives of a glTF mesh into one mesh with shared vertex arrays and a submesh for
  // each primitive that is drawn. Nodes that use the same mesh share the result. The caller has
  // already excluded negative indices. The returned reference stays good when more meshes are
  // added, because a std::map does not move its elements.
  const BuiltMesh& GetMesh(int index, const std::string& where) {
    auto it = meshes_.find(index);
    if (it != meshes_.end()) return it->second;
    if (index >= static_cast<int>(model_.meshes.size())) Fail(where, "mesh", "no such mesh");
    const auto& gm = model_.meshes[static_cast<size_t>(index)];
    const std::string w = where + ".mesh '" + gm.name + "'";
    BuiltMesh built;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gm.name;
    WarnExtensions(gm.extensions, "mesh '" + gm.name + "'");
    // Morph targets: every triangle primitive must carry the same number.
    size_t targetCount = 0;
    bool counted = false;
    bool targetNormals = true;
    bool anyColors = false, anyUv2 = false, wantTangents = false;
    std::vector<char> authoredTangent;
    std::vector<BlendShape> shapes;
    for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
      const auto& p = gm.primitives[pi];
      const std::string pw = w + ".primitives[" + std::to_string(pi) + "]";
      if (!IsTriangles(p.mode)) {
        Warn(where + " mesh '" + gm.name + "' primitive " + std::to_string(pi) + ": " + ModeName(p.mode) +
             " left out (only triangles are drawn)");
        continue;
      }
      WarnExtensions(p.extensions, "mesh '" + gm.name + "' primitive " + std::to_string(pi));
      auto pos = p.attributes.find("POSITION");
      if (pos == p.attributes.end()) {
        Warn(where + " mesh '" + gm.name + "' primitive " + std::to_string(pi) + ": no POSITION, left out");
        continue;
      }
      // The first primitive that is drawn sets the number of morph targets; later ones are
      // compared with it further down.
      if (!counted) {
        targetCount = p.targets.size();
        shapes.resize(targetCount);
        counted = true;
      }
      const auto positions = ReadVectors<Vec3, 3>(pos->second, Attribute::Position, pw, "POSITION");
      const size_t n = positions.size();
      // Taken before this primitive's vertices are appended. If the earlier ones brought 24
      // vertices, base is 24, and index 5 of this primitive becomes 29 in the mesh.
      const auto base = static_cast<uint32_t>(mesh->positions.size());
      const auto attribute = [&](const char* name) {
        auto a = p.attributes.find(name);
        return a == p.attributes.end() ? -1 : a->second;
      };
      // The fill loops below index the attribute arrays by vertex number, so an array shorter than
      // the positions would be read past its end.
      const auto sameCount = [&](size_t got, const char* name) {
        if (got != n) Fail(pw, name, "count differs from POSITION");
      };
      for (const auto& v : positions) mesh->positions.push_back(Mirror(v));

      std::vector<Vec3> normals;
      if (const int a = attribute("NORMAL"); a >= 0) {
        normals = ReadVectors<Vec3, 3>(a, Attribute::Normal, pw, "NORMAL");
        sameCount(normals.size(), "NORMAL");
      }
      std::vector<Vec2> uv0, uv1;
      if (const int a = attribute("TEXCOORD_0"); a >= 0) {
        uv0 = ReadVectors<Vec2, 2>(a, Attribute::TexCoord, pw, "TEXCOORD_0");
        sameCount(uv0.size(), "TEXCOORD_0");
      }
      if (const int a = attribute("TEXCOORD_1"); a >= 0) {
        uv1 = ReadVectors<Vec2, 2>(a, Attribute::TexCoord, pw, "TEXCOORD_1");
        sameCount(uv1.size(), "TEXCOORD_1");
      }
      std::vector<Vec4> colors, tangents;
      if (const int a = attribute("COLOR_0"); a >= 0) {
        colors = ReadVectors<Vec4, 4>(a, Attribute::Color, pw, "COLOR_0", 3);
        sameCount(colors.size(), "COLOR_0");
      }
      if (const int a = attribute("TANGENT"); a >= 0) {
        tangents = ReadVectors<Vec4, 4>(a, Attribute::Tangent, pw, "TANGENT");
        sameCount(tangents.size(), "TANGENT");
      }
      // Joints and weights pass without a word because skins are reported as a whole, and names
      // that start with an underscore are the application's own by glTF's rules.
      for (const auto& [name, accessor] : p.attributes) {
        const bool known = name == "POSITION" || name == "NORMAL" || name == "TANGENT" ||
                           name == "TEXCOORD_0" || name == "TEXCOORD_1" || name == "COLOR_0" ||
                           name.starts_with("JOINTS_") || name.starts_with("WEIGHTS_") ||
                           name.starts_with("_");
        if (!known) Warn("mesh '" + gm.name + "': attribute " + name + " left out");
      }

      // Fill the mesh-wide arrays; sets that only some primitives have get neutral values.
      for (size_t i = 0; i < n; ++i) {
        // Where the primitive has no normals, the up vector only holds the place; normals computed
        // from the triangles overwrite it below.
        mesh->normals.push_back(normals.empty() ? math::kUp : Mirror(normals[i]));
        mesh->uvs.push_back(uv0.empty() ? Vec2(0.f) : FlipV(uv0[i]));
      }
      // The second set starts at the first primitive that has one, and earlier vertices are filled
      // in with zeros. If 24 vertices came before and this primitive has 10, the array ends with
      // 34 entries, as many as the positions. It stays empty when no primitive has the set.
      if (!uv1.empty() && !anyUv2) {
        mesh->uvs2.assign(base, Vec2(0.f));
        anyUv2 = true;
      }
      if (anyUv2)
        for (size_t i = 0; i < n; ++i) mesh->uvs2.push_back(uv1.empty() ? Vec2(0.f) : FlipV(uv1[i]));
      // Colours follow the same scheme, with white as the neutral value.
      if (!colors.empty() && !anyColors) {
        mesh->colors.assign(base, Vec4(1.f));
        anyColors = true;
      }
      if (anyColors)
        for (size_t i = 0; i < n; ++i) mesh->colors.push_back(colors.empty() ? Vec4(1.f) : colors[i]);
      // The mirror flips the handedness of the tangent frame.
      for (size_t i = 0; i < n; ++i) {
        // A primitive without tangents gets a fixed filler, and authoredTangent records for each
        // vertex which of the two it was. That record decides after the loop what is recomputed,
        // kept or dropped.
        const Vec4 t = tangents.empty() ? Vec4(1.f, 0.f, 0.f, 1.f) : tangents[i];
        mesh->tangents.push_back(Vec4(-t.x, t.y, t.z, t.w < 0.f ? 1.f : -1.f));
        authoredTangent.push_back(tangents.empty() ? 0 : 1);
      }
      wantTangents = wantTangents || NeedsTangents(p.material);

      std::vector<uint32_t> idx;
      if (p.indices >= 0) {
        idx = ReadIndices(p.indices, pw, "indices");
      } else {
        // Without indices, the vertices are used in their stored order, 0 to n - 1.
        idx.resize(n);
        for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
      }
      // From here on idx holds triangle lists still numbered within the primitive; sub holds the
      // same triangles numbered within the whole mesh.
      idx = Triangles(idx, p.mode, pw);
      std::vector<uint32_t> sub;
      sub.reserve(idx.size());
      // The order stays: the GL view's own mirror undoes this one, so front faces keep glTF's winding.
      for (uint32_t k : idx) {
        // Compared with this primitive's own count, not the mesh's, so an index cannot reach the
        // vertices of a neighbouring primitive.
        if (k >= n) Fail(pw, "indices", "index outside the vertices");
        sub.push_back(base + k);
      }
      if (normals.empty()) {
        // Normals from the triangles: flat where vertices are not shared.
        Mesh part;
        // A temporary mesh of just this primitive lets the local indices be used as they are and
        // leaves the normals of earlier primitives alone. Its positions are already mirrored, so
        // the results need no further mirroring.
        part.positions.assign(mesh->positions.begin() + base, mesh->positions.end());
        part.submeshes.push_back(idx);
        part.RecalculateNormals();
        std::copy(part.normals.begin(), part.normals.end(), mesh->normals.begin() + base);
      }
      mesh->submeshes.push_back(std::move(sub));
      built.materials.push_back(p.material);

      // The delta arrays run over the vertices of the whole mesh. A primitive with fewer targets
      // would leave gaps and shift the deltas of those after it.
      if (p.targets.size() != targetCount)
        Fail(pw, "targets", "every primitive needs the same morph targets");
      for (size_t t = 0; t < targetCount; ++t) {
        const auto& target = p.targets[t];
        const std::string tw = pw + ".targets[" + std::to_string(t) + "]";
        auto tp = target.find("POSITION");
        // A target that moves no positions of this primitive still adds n zeros, which keeps the
        // deltas in step with the vertices. Deltas are differences, and mirroring them like points
        // is right because the mirror has no offset.
        std::vector<Vec3> dp(n, Vec3(0.f));
        if (tp != target.end()) dp = ReadVectors<Vec3, 3>(tp->second, Attribute::Target, tw, "POSITION");
        if (dp.size() != n) Fail(tw, "POSITION", "count differs from the primitive's vertices");
        for (const auto& d : dp) shapes[t].deltaPositions.push_back(Mirror(d));
        auto tn = target.find("NORMAL");
        if (tn == target.end()) {
          // One target without normals, in any primitive, is enough to drop the normal deltas of
          // every shape at the end, since the arrays would no longer match the vertices.
          targetNormals = false;
        } else {
          const auto dn = ReadVectors<Vec3, 3>(tn->second, Attribute::Target, tw, "NORMAL");
          if (dn.size() != n) Fail(tw, "NORMAL", "count differs from the primitive's vertices");
          for (const auto& d : dn) shapes[t].deltaNormals.push_back(Mirror(d));
        }
      }
    }
    // Runs when a normal map needs tangents and some vertices have fillers. The recalculation
    // covers the whole mesh, so the authored values are copied first and put back afterwards.
    if (wantTangents &&
        std::find(authoredTangent.begin(), authoredTangent.end(), 0) != authoredTangent.end()) {
      const std::vector<Vec4> authored = mesh->tangents;
      mesh->RecalculateTangents();
      for (size_t i = 0; i < authored.size(); ++i)
        if (authoredTangent[i]) mesh->tangents[i] = authored[i];
    }
    // With no normal map and no authored tangents the array holds fillers alone, and it is
    // emptied.
    if (!wantTangents &&
        std::find(authoredTangent.begin(), authoredTangent.end(), 1) == authoredTangent.end())
      mesh->tangents.clear();
    const nlohmann::json extras = ToJson(gm.extras);
    for (size_t t = 0; t < targetCount; ++t) {
      // Names come from the mesh's extras where they exist. With targetNames holding just 'smile'
      // and two targets, the shapes are called 'smile' and 'shape1'.
      shapes[t].name = "shape" + std::to_string(t);
      if (extras.is_object() && extras.contains("targetNames") && extras["targetNames"].is_array() &&
          t < extras["targetNames"].size() && extras["targetNames"][t].is_string())
        shapes[t].name = extras["targetNames"][t].get<std::string>();
      if (!targetNormals) shapes[t].deltaNormals.clear();
    }
    mesh->blendShapes = std::move(shapes);
    built.mesh = mesh;
    // Stored only once complete; a failure on the way throws and leaves no half-built mesh in the
    // cache.
    return meshes_[index] = std::move(built);
  }

  // ---------------------------------------------------------------- textures and materials

  static TextureWrap Wrap(int mode) {
    // Any other value, an unset one included, repeats the texture, which is also glTF's default.
    switch (mode) {
      case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE:
        return TextureWrap::Clamp;
      case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT:
        return TextureWrap::Mirror;
      default:
        return TextureWrap::Repeat;
    }
  }

  // Cached by texture index, not by image: two glTF textures may share an image yet differ in
  // their sampler, so each gets a picture of its own.
  std::shared_ptr<Texture> GetTexture(int textureIndex, const std::string& where, const std::string& field) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model_.textures.size()))
      Fail(where, field, "no such texture");
    auto it = textures_.find(textureIndex);
    if (it != textures_.end()) return it->second;
    const auto& t = model_.textures[static_cast<size_t>(textureIndex)];
    WarnExtensions(t.extensions, "texture " + std::to_string(textureIndex));
    if (t.source < 0 || t.source >= static_cast<int>(model_.images.size()))
      Fail(where, field, "texture without an image this app can read");
    const auto& img = model_.images[static_cast<size_t>(t.source)];
    // DecodeModelImage delivers four 8-bit channels. The code below also takes one to four
    // channels of 8 or 16 bits, and these tests are what its size arithmetic and its switch rely
    // on.
    if ((img.bits != 8 && img.bits != 16) || img.component < 1 || img.component > 4 || img.width <= 0 ||
        img.height <= 0)
      Fail(where, field, "image '" + img.uri + "' is not an 8- or 16-bit image");
    const size_t pixels = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
    const size_t bytes = static_cast<size_t>(img.bits / 8);
    if (img.image.size() < pixels * static_cast<size_t>(img.component) * bytes)
      Fail(where, field, "image data too short");
    auto tex = std::make_shared<Texture>();
    tex->name = img.name.empty() ? img.uri : img.name;
    tex->width = img.width;
    tex->height = img.height;
    tex->rgba.resize(pixels * 4);
    const auto channel = [&](size_t i, int c) -> uint8_t {
      // 16-bit channels keep their high byte (little-endian as tinygltf stores them).
      const size_t at = (i * static_cast<size_t>(img.component) + static_cast<size_t>(c)) * bytes;
      // For 8 bits this is the sample's single byte. For 16 bits it is the second: 0x12AB is
      // stored as AB 12 and becomes 0x12.
      return img.image[at + bytes - 1];
    };
    for (size_t i = 0; i < pixels; ++i) {
      unsigned char* d = tex->rgba.data() + i * 4;
      // One channel is an opaque grey, two are grey with alpha, three an opaque colour, and four
      // are copied as they are.
      switch (img.component) {
        case 1:
          d[0] = d[1] = d[2] = channel(i, 0);
          d[3] = 255;
          break;
        case 2:
          d[0] = d[1] = d[2] = channel(i, 0);
          d[3] = channel(i, 1);
          break;
        case 3:
          for (int c = 0; c < 3; ++c) d[c] = channel(i, c);
          d[3] = 255;
          break;
        default:
          for (int c = 0; c < 4; ++c) d[c] = channel(i, c);
          break;
      }
    }
    // Without a valid sampler the texture keeps its own defaults for wrapping and smoothing.
    if (t.sampler >= 0 && t.sampler < static_cast<int>(model_.samplers.size())) {
      const auto& s = model_.samplers[static_cast<size_t>(t.sampler)];
      tex->wrapU = Wrap(s.wrapS);
      tex->wrapV = Wrap(s.wrapT);
      // The magnification filter alone decides; a sampler that leaves it unset counts as smooth.
      tex->smooth = s.magFilter != TINYGLTF_TEXTURE_FILTER_NEAREST;
    }
    textures_[textureIndex] = tex;
    return tex;
  }

  // A texture slot's UV set and KHR_texture_transform, in the renderer's convention.
  TextureMapping Mapping(int texCoord, const tinygltf::ExtensionMap& extensions, const std::string& what) {
    TextureMapping m;
    int set = texCoord;
    Vec2 offset(0.f), scale(1.f);
    float rotation = 0.f;
    auto tt = extensions.find("KHR_texture_transform");
    if (tt != extensions.end()) {
      const nlohmann::json j = ToJson(tt->second);
      // A missing or malformed pair falls back to the given value, so a partial transform still
      // applies its other parts.
      const auto vec2 = [&](const char* key, Vec2 fallback) {
        if (j.contains(key) && j[key].is_array() && j[key].size() == 2 && j[key][0].is_number() &&
            j[key][1].is_number())
          return Vec2(j[key][0].get<float>(), j[key][1].get<float>());
        return fallback;
      };
      offset = vec2("offset", offset);
      scale = vec2("scale", scale);
      if (j.contains("rotation") && j["rotation"].is_number()) rotation = j["rotation"].get<float>();
      // The extension may name a UV set of its own, which then takes the place of the slot's.
      if (j.contains("texCoord") && j["texCoord"].is_number_integer()) set = j["texCoord"].get<int>();
      // The pairs are packed into three components to suit IsFinite; the trailing zero is just
      // filler.
      if (!math::IsFinite(Vec3(offset, rotation)) || !math::IsFinite(Vec3(scale, 0.f)))
        Fail(what, "KHR_texture_transform", "not finite");
    }
    if (set < 0 || set > 1) {
      Warn(what + ": texture coordinate set " + std::to_string(set) + " left out; set 0 is used");
      set = 0;
    }
    m.uvSet = set;
    // glTF's transform T acts on coordinates with v down; conjugated by the flip v -> 1 - v.
    const float c = std::cos(rotation), s = std::sin(rotation);
    // In glTF's terms u' = a00 u + a01 v + offset.x and v' = a10 u + a11 v + offset.y. Putting 1 -
    // v in for v and flipping the result gives the columns below. With scale (1, 0.5), offset (0,
    // 0.5) and no rotation, v is halved and the added part is 0, which selects the lower half of
    // the picture in both conventions.
    const float a00 = c * scale.x, a01 = s * scale.y, a10 = -s * scale.x, a11 = c * scale.y;
    m.m0 = Vec2(a00, -a10);
    m.m1 = Vec2(-a01, a11);
    m.m2 = Vec2(a01 + offset.x, 1.f - a11 - offset.y);
    return m;
  }

  template <typename Info>
  void SetTextureSlot(Material& m, const char* slot, const Info& info, const std::string& where,
                      const std::string& field) {
    // A negative index means that the glTF slot has no texture; the material is then left as it
    // is.
    if (info.index < 0) return;
    m.SetTexture(slot, GetTexture(info.index, where, field));
    const TextureMapping mapping = Mapping(info.texCoord, info.extensions, where + "." + field);
    // A mapping is stored only if it differs from set 0 with no transform.
    if (mapping.uvSet != 0 || !mapping.IsIdentity()) m.SetMapping(slot, mapping);
    WarnExtensions(info.extensions, where + "." + field);
  }

  // Builds a material once and shares it between the meshes that name it. Messages therefore speak
  // of the material rather than of the node that happened to ask first.
  std::shared_ptr<Material> GetMaterial(int index, const std::string& where) {
    if (index < 0) {
      // glTF's default material: white, fully metallic and rough, opaque.
      if (!defaultMaterial_) {
        defaultMaterial_ = std::make_shared<Material>();
        defaultMaterial_->name = "Default";
        defaultMaterial_->SetColor(Vec4(1.f));
        defaultMaterial_->SetFloat("_Metallic", 1.f);
        // Glossiness is one minus roughness, so glTF's default roughness of 1 becomes 0.
        defaultMaterial_->SetFloat("_Glossiness", 0.f);
      }
      return defaultMaterial_;
    }
    auto it = materials_.find(index);
    if (it != materials_.end()) return it->second;
    if (index >= static_cast<int>(model_.materials.size())) Fail(where, "material", "no such material");
    const auto& gm = model_.materials[static_cast<size_t>(index)];
    const std::string w = "material '" + (gm.name.empty() ? std::to_string(index) : gm.name) + "'";
    auto m = std::make_shared<Material>();
    m->name = gm.name;
    const auto& pbr = gm.pbrMetallicRoughness;
    const auto& f = pbr.baseColorFactor;
    if (f.size() == 4)
      m->SetColor(Vec4(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                       static_cast<float>(f[3])));
    m->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
    // A roughness of 0.3 becomes a glossiness of 0.7. The texture in _MetallicRoughnessMap is
    // passed on without such a conversion.
    m->SetFloat("_Glossiness", 1.f - static_cast<float>(pbr.roughnessFactor));
    SetTextureSlot(*m, "_MainTex", pbr.baseColorTexture, w, "baseColorTexture");
    SetTextureSlot(*m, "_MetallicRoughnessMap", pbr.metallicRoughnessTexture, w, "metallicRoughnessTexture");
    SetTextureSlot(*m, "_BumpMap", gm.normalTexture, w, "normalTexture");
    if (gm.normalTexture.index >= 0) m->SetFloat("_BumpScale", static_cast<float>(gm.normalTexture.scale));
    SetTextureSlot(*m, "_OcclusionMap", gm.occlusionTexture, w, "occlusionTexture");
    if (gm.occlusionTexture.index >= 0)
      m->SetFloat("_OcclusionStrength", static_cast<float>(gm.occlusionTexture.strength));
    // The strength multiplies the emissive factor and may lift it above one: a factor of (1, 0.5,
    // 0) with strength 4 gives (4, 2, 0).
    float emissiveStrength = 1.f;
    if (auto e = gm.extensions.find("KHR_materials_emissive_strength"); e != gm.extensions.end()) {
      const nlohmann::json j = ToJson(e->second);
      if (j.contains("emissiveStrength") && j["emissiveStrength"].is_number())
        emissiveStrength = j["emissiveStrength"].get<float>();
    }
    const auto& ef = gm.emissiveFactor;
    // A black factor leaves the property unset, and the test for the emissive texture below
    // depends on that. The colour therefore has to be set before the texture is handled.
    if (ef.size() == 3 && (ef[0] > 0.0 || ef[1] > 0.0 || ef[2] > 0.0))
      m->SetColor("_EmissionColor",
                  Vec4(Vec3(static_cast<float>(ef[0]), static_cast<float>(ef[1]), static_cast<float>(ef[2])) *
                           emissiveStrength,
                       1.f));
    if (gm.emissiveTexture.index >= 0) {
      if (m->HasProperty("_EmissionColor"))
        SetTextureSlot(*m, "_EmissionMap", gm.emissiveTexture, w, "emissiveTexture");
      else
        Warn(w + ": emissiveTexture left out: its emissiveFactor is black");
    }
    // An empty mode or OPAQUE keeps the material's default, and an unknown name is an error rather
    // than a silent fallback.
    if (gm.alphaMode == "MASK") {
      m->alphaMode = AlphaMode::Mask;
      m->SetFloat("_Cutoff", static_cast<float>(gm.alphaCutoff));
    } else if (gm.alphaMode == "BLEND") {
      m->alphaMode = AlphaMode::Blend;
    } else if (!gm.alphaMode.empty() && gm.alphaMode != "OPAQUE") {
      Fail(w, "alphaMode", "unknown alpha mode '" + gm.alphaMode + "' (OPAQUE, MASK, BLEND)");
    }
    if (gm.extensions.count("KHR_materials_unlit")) m->shader = "Unlit";
    WarnExtensions(gm.extensions, w);
    const nlohmann::json extras = ToJson(gm.extras);
    // Comes after the unlit extension on purpose of order: a shader named in the extras replaces
    // the one set there.
    if (extras.is_object() && extras.contains("shader") && extras["shader"].is_string())
      m->shader = extras["shader"].get<std::string>();
    materials_[index] = m;
    return m;
  }

  // Attaches a renderer whose materials stand in the order of the mesh's submeshes. Meshes with
  // morph targets need the skinned kind, which carries the shape weights; others get the plain
  // one.
  void AddRenderer(const tinygltf::Node& g, Node& node, const std::string& where) {
    const BuiltMesh& built = GetMesh(g.mesh, where);
    if (built.mesh->submeshes.empty()) return;  // nothing drawable was left
    std::vector<std::shared_ptr<Material>> materials;
    for (int material : built.materials) materials.push_back(GetMaterial(material, where));
    const auto& mesh = built.mesh;
    if (!mesh->blendShapes.empty()) {
      auto* r = node.AddComponent<SkinnedMeshRenderer>();
      r->mesh = mesh;
      r->materials = std::move(materials);
      // Weights on the node replace those of the mesh as a whole. Shapes without a weight stay at
      // 0 and surplus weights are ignored; 0.25 in the file becomes 25.
      const auto& weights =
          g.weights.empty() ? model_.meshes[static_cast<size_t>(g.mesh)].weights : g.weights;
      r->blendShapeWeights.assign(mesh->blendShapes.size(), 0.f);
      for (size_t i = 0; i < weights.size() && i < r->blendShapeWeights.size(); ++i)
        r->blendShapeWeights[i] = static_cast<float>(weights[i]) * 100.f;  // glTF weights are 0..1
    } else {
      auto* r = node.AddComponent<MeshRenderer>();
      r->mesh = mesh;
      r->materials = std::move(materials);
    }
  }

  const tinygltf::Model& model_;
  AssetDatabase& db_;
  std::string file_;
  LoadContext ctx_;
  GltfModel& out_;
  // The extensions the file says it uses; ReadVectors looks here before it accepts quantized
  // values.
  std::set<std::string> used_;
  std::set<std::string> warnedExtensions_;
  // Turns true at the first node built, which is the one treated as the root in paths.
  bool rooted_ = false;
  std::set<int> visited_;
  // The three caches are keyed by glTF index and live as long as the reader. Nodes and materials
  // keep shared pointers, so what was built outlives them.
  std::map<int, BuiltMesh> meshes_;
  std::map<int, std::shared_ptr<Material>> materials_;
  std::map<int, std::shared_ptr<Texture>> textures_;
  std::shared_ptr<Material> defaultMaterial_;
};

}  // namespace

namespace {

// Files a model names (buffers, images) are read only from inside its folder (the content folder
// for the app's own models), and their names are taken as they stand: no shell expansion.
struct ModelFolder {
  // Reaches ReadModelFile through tinygltf's user pointer, so the object must exist for as long as
  // the loader runs.
  fs::path root;
};
std::string KeepPath(const std::string& path, void*) {
  return path;
}
// Anything at the name "exists": reading it then says what it truly is (a folder, a pipe, a
// device, a link out of the folder) rather than "not found".
bool ModelFileExists(const std::string& path, void*) {
  // Asks about the name itself and does not follow a link. The error code keeps the query from
  // throwing through tinygltf.
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}
bool ReadModelFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  // The folder test comes before the file is opened. Failures are returned as text instead of
  // thrown, because tinygltf expects a false result and gathers the messages in err.
  if (!IsInsideFolder(static_cast<ModelFolder*>(user)->root, path)) {
    if (err) *err += "the file " + path + " lies outside the model's folder\n";
    return false;
  }
  try {
    const std::string bytes = ReadFileBytes(path);
    out->assign(bytes.begin(), bytes.end());
    return true;
  } catch (const FileError& e) {
    if (err) *err += std::string(e.what()) + "\n";
    return false;
  }
}
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are read only\n";
  return false;
}

// Embedded and linked pictures go through the app's one image decoder and its size limit.
bool DecodeModelImage(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
  try {
    // A negative size is raised to 0 before the cast, which would otherwise make it enormous.
    const auto tex = DecodeImage(bytes, static_cast<size_t>(std::max(size, 0)), image->uri);
    image->width = tex->width;
    image->height = tex->height;
    // Describes the decoded picture as four 8-bit channels, whatever the file held, so that
    // GetTexture reads it correctly.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = tex->rgba;
    return true;
  } catch (const ContentError& e) {
    if (err) *err += std::string(e.what()) + "\n";
    return false;
  }
}

// Gives the path relative to the content folder, or the full path when the file lies outside it or
// no relative path can be formed. With the root /content, /content/cars/a.glb becomes cars/a.glb,
// while /tmp/a.glb stays as it is. LoadGltfModelBytes also uses the result to choose the folder
// that may be read.
std::string NameIn(const fs::path& file, AssetDatabase& db) {
  std::error_code ec;
  fs::path rel = fs::relative(file, db.root(), ec);
  return ec || rel.empty() || rel.string().starts_with("..") ? file.string() : rel.string();
}

// Turns a file error into a ContentError, so callers meet one kind of exception for an unreadable
// file and for bad content.
std::string ReadModelBytes(const fs::path& file) {
  try {
    return ReadFileBytes(file);
  } catch (const FileError& e) {
    throw ContentError(file.string(), "", e.reason());
  }
}

}  // namespace

// Loads a model from memory; file supplies its name, the folder for linked files and the name of a
// gathered root, and is not read here. The checks on the raw text run before tinygltf because
// their messages name the cause.
GltfModel LoadGltfModelBytes(std::string_view bytes, bool binary, const fs::path& file, AssetDatabase& db) {
  const std::string name = NameIn(file, db);
  // tinygltf takes the length as an unsigned int, and the cast further down would cut a larger
  // size short.
  if (bytes.size() > std::numeric_limits<unsigned int>::max())
    throw ContentError(name, "", "the file is too large for a model");
  // The glTF reader walks extras recursively: refuse deep nesting before it sees the text.
  const std::string_view json = GltfJson(bytes, binary);
  const auto depth = JsonDepth(json, kMaxJsonDepth);
  if (depth && *depth > kMaxJsonDepth)
    throw ContentError(
        name, "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
  // Parsing with exceptions turned off gives a discarded value for bad text. The two checks below
  // then find nothing, and tinygltf reports the error.
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  std::string uri;
  if (const std::string field = AbsoluteFileName(doc, uri); !field.empty())
    throw ContentError(name, field,
                       "names the file " + uri +
                           " by an absolute path; a model's files lie in its folder, "
                           "named relative to it");
  for (const auto& e : RequiredExtensions(doc))
    if (!Supported(e))
      throw ContentError(name, "extensionsRequired",
                         "the file needs the extension " + e + ", which this app cannot read (it reads " +
                             SupportedList() + ")");
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  // A model of the content folder reads only from there; one from elsewhere only from its own folder.
  ModelFolder folder{name == file.string() ? file.parent_path() : db.root()};
  // A bare file name has no parent path, so the current folder is meant.
  if (folder.root.empty()) folder.root = ".";
  // Must be set before loading, since linked buffers and pictures are read during the load call.
  // The folder is passed by address and lives until this function returns.
  loader.SetFsCallbacks({&ModelFileExists, &KeepPath, &ReadModelFile, &RefuseWrite, &folder});
  loader.SetImageLoader(&DecodeModelImage, nullptr);
  std::string err, warn;
  const std::string base = file.parent_path().string();
  const auto size = static_cast<unsigned int>(bytes.size());
  const bool ok =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                           reinterpret_cast<const unsigned char*>(bytes.data()), size, base)
             : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, base);
  // tinygltf may fail with just a warning text, which is shown when there is no error text.
  if (!ok) throw ContentError(name, "", "not a readable glTF file: " + (err.empty() ? warn : err));
  GltfModel out;
  // Splits the warnings at line ends and skips empty lines: 'a', an empty line and 'b' give two
  // entries. When no line end is left, end is the size of the text and the loop stops.
  for (size_t at = 0; at < warn.size();) {
    const size_t end = std::min(warn.find('\n', at), warn.size());
    if (end > at) out.warnings.push_back(warn.substr(at, end - at));
    at = end + 1;
  }
  GltfReader reader(model, db, name, out);
  // The stem serves as the name of the root only when the scene has several top nodes: car.glb
  // gives 'car'.
  out.root = reader.Build(file.stem().string());
  return out;
}

GltfModel LoadGltfModel(const fs::path& file, AssetDatabase& db) {
  return LoadGltfModelBytes(ReadModelBytes(file), file.extension() == ".glb", file, db);
}

// For callers who want just the tree: the warnings go to the log, and the record of component
// types is dropped with the rest of the result.
std::unique_ptr<Node> LoadGltfBytes(std::string_view bytes, bool binary, const fs::path& file,
                                    AssetDatabase& db) {
  GltfModel m = LoadGltfModelBytes(bytes, binary, file, db);
  const std::string name = NameIn(file, db);
  for (const auto& w : m.warnings) LogLine("glTF " + name + ": " + w);
  return std::move(m.root);
}

std::unique_ptr<Node> LoadGltfTemplate(const fs::path& file, AssetDatabase& db) {
  return LoadGltfBytes(ReadModelBytes(file), file.extension() == ".glb", file, db);
}

void RegisterGltfLoader(AssetDatabase& db) {
  // Both extensions lead to the same function, which looks at the file's extension again to choose
  // between text and binary.
  db.AddTemplateLoader(".gltf", [](const fs::path& f, AssetDatabase& d) { return LoadGltfTemplate(f, d); });
  db.AddTemplateLoader(".glb", [](const fs::path& f, AssetDatabase& d) { return LoadGltfTemplate(f, d); });
}

}  // namespace platform
