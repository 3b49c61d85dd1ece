/*
 * Turns a glTF text or binary file into a tree of scene nodes. Loading starts from a path or from
 * bytes already in memory; both meet in LoadGltfBytes, which limits size and nesting, lets
 * tinygltf parse with file and image callbacks defined here, then hands the parsed model to a
 * GltfReader. The reader walks the node tree depth first and builds each mesh, material and
 * texture when a node first needs it, sharing it afterwards through maps keyed by glTF index. Bad
 * content leaves as a ContentError that names the file and, where known, the field.
 */
#include "platform/content/gltf_loader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include <tiny_gltf.h>

#include "platform/content/asset_database.h"
#include "platform/content/content_limits.h"
#include "platform/content/image_file.h"
#include "platform/log/log.h"
#include "platform/render/renderers.h"
#include "platform/storage/files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Carries tinygltf's extras over to the JSON type that components load from. It calls itself for
// lists and objects, so its stack depth follows the nesting of the file, which LoadGltfBytes
// limits before parsing.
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
    // A type without a case above becomes JSON null, among them the null type tinygltf gives to
    // absent extras. BuildNode relies on this to tell "no extras" from extras of a wrong type.
    default:
      return nullptr;
  }
}

// Mirrors glTF's right-handed frame into the scene's left-handed one.
Vec3 Mirror(const Vec3& v) {
  return {-v.x, v.y, v.z};
}
// Mirroring along x keeps the x part of the rotation axis and flips the y and z parts. A turn of
// +90 degrees about y takes z to x; in the mirrored frame it must take z to -x, which is -90
// degrees about y. This has to match the position mirror above, or children would swing the wrong
// way around their parents.
Quat Mirror(const Quat& q) {
  return Quat(q.w, q.x, -q.y, -q.z);
}

// Serves one Build call: visited_ and rooted_ are not reset, so a second call would report its
// nodes as used twice. It holds references to the model and the database, and both must outlive
// it.
class GltfReader {
 public:
  // Members are initialised in the order they are declared, so file_ copies the name before ctx_
  // moves it away. Declaring ctx_ ahead of file_ would leave file_ with a moved-from string.
  GltfReader(const tinygltf::Model& model, AssetDatabase& db, std::string file)
      : model_(model), db_(db), file_(file), ctx_(db, std::move(file)) {}

  std::unique_ptr<Node> Build(const std::string& rootName) {
    if (model_.scenes.empty()) Fail("", "scenes", "the file has no scene");
    // A negative defaultScene means the file names none, and the first scene is taken.
    const int sceneIndex = model_.defaultScene >= 0 ? model_.defaultScene : 0;
    if (sceneIndex >= static_cast<int>(model_.scenes.size())) Fail("", "scene", "default scene out of range");
    const auto& scene = model_.scenes[static_cast<size_t>(sceneIndex)];
    if (scene.nodes.empty()) Fail("", "scenes", "the scene has no node");
    std::unique_ptr<Node> root;
    // A single top node becomes the root itself and keeps its own name. Several top nodes need a
    // parent, so one is added under rootName; it takes up level 1, and the nodes below it start at
    // depth 2.
    if (scene.nodes.size() == 1) {
      root = BuildNode(scene.nodes[0], "", 1);
    } else {
      root = std::make_unique<Node>(rootName);
      for (int n : scene.nodes) root->AddChild(BuildNode(n, "", 2));
    }
    ctx_.SetWhere("");
    // Resolve waits until the whole tree stands, because components are loaded during the walk,
    // when later siblings and children do not exist yet. The location is cleared first so that it
    // no longer names the last node read.
    ctx_.Resolve(*root);
    return root;
  }

 private:
  // Joins location and field with a dot, so "node 'arm'" and "matrix" give "node 'arm'.matrix";
  // with no location the field stands alone. As it never returns, the code after a failed check
  // may rely on the check having held.
  [[noreturn]] void Fail(const std::string& where, const std::string& field,
                         const std::string& message) const {
    throw ContentError(file_, where.empty() ? field : where + "." + field, message);
  }

  // Builds one node and, through recursion, everything below it. Depth, index range and reuse are
  // checked before the node is read, so a malformed tree ends in an error and not in endless
  // recursion.
  std::unique_ptr<Node> BuildNode(int index, const std::string& parentPath, int depth) {
    if (depth > kMaxNodeDepth)
      Fail("", "nodes[" + std::to_string(index) + "]",
           "the node tree is deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    if (index < 0 || index >= static_cast<int>(model_.nodes.size()))
      Fail("", "nodes[" + std::to_string(index) + "]", "no such node");
    // Each index may be entered once. This stops cycles, such as node 3 listing itself as a child,
    // and also refuses a node shared by two parents.
    if (!visited_.insert(index).second)
      Fail("", "nodes[" + std::to_string(index) + "]", "node used twice in the tree");
    const tinygltf::Node& g = model_.nodes[static_cast<size_t>(index)];
    const std::string name = g.name.empty() ? "node" + std::to_string(index) : g.name;
    const bool isRoot = !rooted_;
    rooted_ = true;
    // The first node built has an empty path, and messages use its name instead. With a single top
    // node, paths below it start at its children: "arm", then "arm/hand".
    const std::string path = isRoot ? "" : (parentPath.empty() ? name : parentPath + "/" + name);
    const std::string where = "node '" + (isRoot ? name : path) + "'";

    auto node = std::make_unique<Node>(name);
    ReadTransform(g, *node, where);
    if (g.mesh >= 0) AddRenderer(g, *node, where);

    const nlohmann::json extras = ToJson(g.extras);
    if (!extras.is_null() && !extras.is_object()) Fail(where, "extras", "expected an object");
    // The extras object carries what glTF has no field for: the active flag, the layer and further
    // components. A missing "active" means true, while a layer or component type the database does
    // not know is an error.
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
        for (size_t i = 0; i < list.size(); ++i) {
          // Set anew for each entry, so a message from Required, Optional or the component's own
          // Load points at the right list index.
          ctx_.SetWhere(where + ".components[" + std::to_string(i) + "]");
          const auto type = ctx_.Required<std::string>(list[i], "type");
          auto c = db_.componentTypes().Create(type);
          if (!c) ctx_.Fail("type", "unknown component type '" + type + "'");
          c->SetEnabled(ctx_.Optional<bool>(list[i], "enabled", true));
          // AddComponent takes ownership, so the raw pointer is kept for the call that follows.
          // The component already sits on its node when Load runs.
          Component* raw = node->AddComponent(std::move(c));
          raw->Load(list[i], ctx_);
        }
      }
    }
    // Children come after the node's own renderer and components, and go one level deeper towards
    // kMaxNodeDepth.
    for (int child : g.children) node->AddChild(BuildNode(child, path, depth + 1));
    return node;
  }

  // Reads either the matrix or the separate translation, rotation and scale. What the file leaves
  // out stays at identity: zero offset, no turn, scale 1.
  void ReadTransform(const tinygltf::Node& g, Node& node, const std::string& where) {
    Vec3 t(0.f), s(1.f);
    Quat r = math::Identity();
    if (g.matrix.size() == 16) {
      Mat4 m;
      // glTF stores matrices column by column, so element c * 4 + k is row k of column c. The
      // translation is column 3, elements 12 to 14.
      for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) m[c][k] = static_cast<float>(g.matrix[static_cast<size_t>(c * 4 + k)]);
      t = Vec3(m[3]);
      // The length of each of the first three columns is the scale along that axis. Dividing the
      // columns by it leaves unit columns for the quaternion, which is why a zero length must be
      // refused first. Columns (2,0,0), (0,3,0) and (0,0,1) give scale (2,3,1) and no rotation.
      s = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
      if (s.x <= 0.f || s.y <= 0.f || s.z <= 0.f) Fail(where, "matrix", "degenerate transform");
      r = glm::quat_cast(glm::mat3(Vec3(m[0]) / s.x, Vec3(m[1]) / s.y, Vec3(m[2]) / s.z));
    } else {
      if (g.translation.size() == 3)
        t = Vec3(static_cast<float>(g.translation[0]), static_cast<float>(g.translation[1]),
                 static_cast<float>(g.translation[2]));
      // glTF writes quaternions as x, y, z, w, while this constructor takes w first, hence index 3
      // before 0, 1 and 2.
      if (g.rotation.size() == 4)
        r = glm::normalize(Quat(static_cast<float>(g.rotation[3]), static_cast<float>(g.rotation[0]),
                                static_cast<float>(g.rotation[1]), static_cast<float>(g.rotation[2])));
      if (g.scale.size() == 3)
        s = Vec3(static_cast<float>(g.scale[0]), static_cast<float>(g.scale[1]),
                 static_cast<float>(g.scale[2]));
    }
    // Needed for the matrix path too: a NaN length is not <= 0, so it slips past the degenerate
    // test and is caught here.
    if (!math::IsFinite(t) || !math::IsFinite(s) || !math::IsFinite(r))
      Fail(where, "transform", "not finite");
    node.SetLocalPosition(Mirror(t));
    node.SetLocalRotation(Mirror(r));
    // Scale is not mirrored: flipping x before and after a scale along the axes cancels out.
    node.SetLocalScale(s);
  }

  // A window on one accessor's bytes. It owns nothing: data points into a buffer of model_ and is
  // valid only while the model lives. Element i starts at data + i * stride.
  struct View {
    const unsigned char* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
  };

  // Follows accessor to buffer view to buffer, checking each index before it is used. The readers
  // below index the returned view without further bounds checks, so the range checks here are what
  // keeps them inside the buffer.
  View Access(int accessor, const std::string& where, const std::string& field) const {
    if (accessor < 0 || accessor >= static_cast<int>(model_.accessors.size()))
      Fail(where, field, "no such accessor");
    const auto& a = model_.accessors[static_cast<size_t>(accessor)];
    if (a.sparse.isSparse) Fail(where, field, "sparse accessors are not supported");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model_.bufferViews.size()))
      Fail(where, field, "accessor without buffer view");
    const auto& bv = model_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(model_.buffers.size()))
      Fail(where, field, "no such buffer");
    const auto& buf = model_.buffers[static_cast<size_t>(bv.buffer)];
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int stride = a.ByteStride(bv);
    if (compSize <= 0 || comps <= 0 || stride <= 0) Fail(where, field, "unsupported accessor layout");
    // The bytes one element really uses, which may be less than the stride. A position of three
    // floats uses 4 * 3 = 12 bytes, even when interleaved vertices lie 32 bytes apart.
    const size_t elem = static_cast<size_t>(compSize) * static_cast<size_t>(comps);
    // Offsets, lengths and counts come from the file: every sum and product is checked.
    if (!RangeFits(bv.byteOffset, bv.byteLength, buf.data.size()))
      Fail(where, field, "buffer view runs past its buffer");
    if (!ElementsFit(a.byteOffset, a.count, static_cast<size_t>(stride), elem, bv.byteLength))
      Fail(where, field, "accessor runs past its buffer view");
    return {buf.data.data() + bv.byteOffset + a.byteOffset,
            a.count,
            static_cast<size_t>(stride),
            a.componentType,
            comps,
            a.normalized};
  }

  // Reads component c of element i as a float, mapping unsigned integers to 0..1: byte 255 gives 1
  // and byte 51 gives 0.2. Values are copied with memcpy because the file's bytes need not be
  // aligned for their type. ReadVectors has already limited the types to the three handled here.
  float ComponentValue(const View& v, size_t i, int c) const {
    const unsigned char* p = v.data + i * v.stride;
    switch (v.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p + 4 * c, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[c] / 255.f;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u;
        std::memcpy(&u, p + 2 * c, 2);
        return u / 65535.f;
      }
      default:
        return 0.f;
    }
  }

  template <typename V, int N>
  std::vector<V> ReadVectors(int accessor, const std::string& where, const std::string& field,
                             bool floatsOnly) const {
    const View v = Access(accessor, where, field);
    if (v.components != N) Fail(where, field, "expected " + std::to_string(N) + " components");
    // Integers are accepted only when the caller allows them and the accessor is marked
    // normalized, since ComponentValue always scales them to 0..1.
    const bool ok = v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                    (!floatsOnly && v.normalized &&
                     (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                      v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
    if (!ok) Fail(where, field, "unsupported component type");
    std::vector<V> out(v.count);
    for (size_t i = 0; i < v.count; ++i)
      for (int c = 0; c < N; ++c) {
        const float f = ComponentValue(v, i, c);
        if (!std::isfinite(f)) Fail(where, field, "not a finite number");
        out[i][c] = f;
      }
    return out;
  }

  // Widens 8, 16 and 32 bit unsigned indices to 32 bits. It does not know the vertex count, so
  // comparing the values with it is left to GetMesh.
  std::vector<uint32_t> ReadIndices(int accessor, const std::string& where, const std::string& field) const {
    const View v = Access(accessor, where, field);
    if (v.components != 1) Fail(where, field, "indices must be scalars");
    std::vector<uint32_t> out(v.count);
    for (size_t i = 0; i < v.count; ++i) {
      const unsigned char* p = v.data + i * v.stride;
      switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          out[i] = p[0];
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, p, 2);
          out[i] = u;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
          std::memcpy(&out[i], p, 4);
          break;
        default:
          Fail(where, field, "unsupported index type");
      }
    }
    return out;
  }

  // Merges the primitives of a glTF mesh into one vertex list with one submesh each. The result is
  // cached by index, so nodes using the same mesh share it. Callers pass an index that is not
  // negative; only the upper end is checked here.
  std::shared_ptr<Mesh> GetMesh(int index, const std::string& where) {
    auto it = meshes_.find(index);
    if (it != meshes_.end()) return it->second;
    if (index >= static_cast<int>(model_.meshes.size())) Fail(where, "mesh", "no such mesh");
    const auto& gm = model_.meshes[static_cast<size_t>(index)];
    const std::string w = where + ".mesh '" + gm.name + "'";
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gm.name;
    // The first primitive sets the number of morph targets and the others must match it, because
    // each blend shape spans the merged vertices of the whole mesh.
    size_t targetCount = gm.primitives.empty() ? 0 : gm.primitives[0].targets.size();
    bool targetNormals = true;
    std::vector<BlendShape> shapes(targetCount);
    for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
      const auto& p = gm.primitives[pi];
      const std::string pw = w + ".primitives[" + std::to_string(pi) + "]";
      // tinygltf uses -1 for a mode that was not set, and glTF's default is triangles.
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) Fail(pw, "mode", "only triangles are supported");
      auto pos = p.attributes.find("POSITION");
      if (pos == p.attributes.end()) Fail(pw, "attributes", "no POSITION");
      const auto positions = ReadVectors<Vec3, 3>(pos->second, pw, "POSITION", true);
      // Vertices already merged from earlier primitives. If the first primitive has 4 vertices,
      // index 2 of the second becomes 4 + 2 = 6.
      const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
      for (const auto& v : positions) mesh->positions.push_back(Mirror(v));
      auto nor = p.attributes.find("NORMAL");
      std::vector<Vec3> normals;
      if (nor != p.attributes.end()) normals = ReadVectors<Vec3, 3>(nor->second, pw, "NORMAL", true);
      if (!normals.empty() && normals.size() != positions.size())
        Fail(pw, "NORMAL", "count differs from POSITION");
      // Missing normals are filled with the up vector, and missing texture coordinates below with
      // zero. One entry per vertex is pushed either way, or the lists would fall out of step when
      // only some primitives have them.
      for (size_t i = 0; i < positions.size(); ++i)
        mesh->normals.push_back(normals.empty() ? math::kUp : Mirror(normals[i]));
      auto uv = p.attributes.find("TEXCOORD_0");
      std::vector<Vec2> uvs;
      if (uv != p.attributes.end()) uvs = ReadVectors<Vec2, 2>(uv->second, pw, "TEXCOORD_0", false);
      if (!uvs.empty() && uvs.size() != positions.size())
        Fail(pw, "TEXCOORD_0", "count differs from POSITION");
      for (size_t i = 0; i < positions.size(); ++i) mesh->uvs.push_back(uvs.empty() ? Vec2(0.f) : uvs[i]);

      std::vector<uint32_t> idx;
      if (p.indices >= 0) {
        idx = ReadIndices(p.indices, pw, "indices");
      } else {
        // Without indices the vertices are taken in order, three to a triangle: six vertices give
        // 0 1 2 and 3 4 5.
        idx.resize(positions.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint32_t>(i);
      }
      if (idx.size() % 3 != 0) Fail(pw, "indices", "not a whole number of triangles");
      std::vector<uint32_t> sub;
      sub.reserve(idx.size());
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // The order stays: the GL view's own mirror undoes this one, so front faces keep glTF's winding.
        for (size_t k : {i, i + 1, i + 2}) {
          // Checked against this primitive's own count, before base is added. A check on the
          // merged index could let it reach another primitive's vertices.
          if (idx[k] >= positions.size()) Fail(pw, "indices", "index outside the vertices");
          sub.push_back(base + idx[k]);
        }
      }
      mesh->submeshes.push_back(std::move(sub));

      if (p.targets.size() != targetCount)
        Fail(pw, "targets", "every primitive needs the same morph targets");
      for (size_t t = 0; t < targetCount; ++t) {
        const auto& target = p.targets[t];
        const std::string tw = pw + ".targets[" + std::to_string(t) + "]";
        auto tp = target.find("POSITION");
        // A target without positions still adds a zero offset for each vertex, which keeps
        // deltaPositions as long as the merged vertex list.
        std::vector<Vec3> dp(positions.size(), Vec3(0.f));
        if (tp != target.end()) dp = ReadVectors<Vec3, 3>(tp->second, tw, "POSITION", true);
        if (dp.size() != positions.size())
          Fail(tw, "POSITION", "count differs from the primitive's vertices");
        for (const auto& d : dp) shapes[t].deltaPositions.push_back(Mirror(d));
        auto tn = target.find("NORMAL");
        if (tn == target.end()) {
          // One target of one primitive without normals is enough to drop the normal offsets of
          // every shape below. A partly filled list would no longer line up with the vertices.
          targetNormals = false;
        } else {
          const auto dn = ReadVectors<Vec3, 3>(tn->second, tw, "NORMAL", true);
          if (dn.size() != positions.size())
            Fail(tw, "NORMAL", "count differs from the primitive's vertices");
          for (const auto& d : dn) shapes[t].deltaNormals.push_back(Mirror(d));
        }
      }
    }
    const nlohmann::json extras = ToJson(gm.extras);
    for (size_t t = 0; t < targetCount; ++t) {
      shapes[t].name = "shape" + std::to_string(t);
      // Shape names come from "targetNames" in the mesh's extras. A short list or an entry that is
      // not a string leaves the numbered name, such as "shape2" for the third target.
      if (extras.is_object() && extras.contains("targetNames") && extras["targetNames"].is_array() &&
          t < extras["targetNames"].size() && extras["targetNames"][t].is_string())
        shapes[t].name = extras["targetNames"][t].get<std::string>();
      if (!targetNormals) shapes[t].deltaNormals.clear();
    }
    mesh->blendShapes = std::move(shapes);
    // Stored only once complete, so a failure above never leaves a half-built mesh in the cache.
    meshes_[index] = mesh;
    return mesh;
  }

  std::shared_ptr<Texture> GetTexture(int textureIndex, const std::string& where, const std::string& field) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model_.textures.size()))
      Fail(where, field, "no such texture");
    const auto& t = model_.textures[static_cast<size_t>(textureIndex)];
    if (t.source < 0 || t.source >= static_cast<int>(model_.images.size()))
      Fail(where, field, "texture without image");
    // The key is the image and not the texture, so two glTF textures with the same source share
    // one Texture.
    auto it = textures_.find(t.source);
    if (it != textures_.end()) return it->second;
    const auto& img = model_.images[static_cast<size_t>(t.source)];
    if (img.bits != 8 || img.component < 1 || img.component > 4 || img.width <= 0 || img.height <= 0)
      Fail(where, field, "image '" + img.uri + "' is not an 8-bit image");
    // Widened before multiplying, as the product of two ints could overflow. The length check
    // after it lets the loop below read pixels * component bytes.
    const size_t pixels = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
    if (img.image.size() < pixels * static_cast<size_t>(img.component))
      Fail(where, field, "image data too short");
    auto tex = std::make_shared<Texture>();
    tex->name = img.name.empty() ? img.uri : img.name;
    tex->width = img.width;
    tex->height = img.height;
    tex->rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
      const unsigned char* s = img.image.data() + i * static_cast<size_t>(img.component);
      unsigned char* d = tex->rgba.data() + i * 4;
      // Everything is expanded to RGBA. One channel is grey and two are grey with alpha, so the
      // pair (90, 128) becomes (90, 90, 90, 128); one and three channels get alpha 255.
      switch (img.component) {
        case 1:
          d[0] = d[1] = d[2] = s[0];
          d[3] = 255;
          break;
        case 2:
          d[0] = d[1] = d[2] = s[0];
          d[3] = s[1];
          break;
        case 3:
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
          d[3] = 255;
          break;
        default:
          std::memcpy(d, s, 4);
          break;
      }
    }
    textures_[t.source] = tex;
    return tex;
  }

  std::shared_ptr<Material> GetMaterial(int index, const std::string& where) {
    // A primitive without a material has index -1. All of them share one default material, made on
    // first use.
    if (index < 0) {
      if (!defaultMaterial_) {
        defaultMaterial_ = std::make_shared<Material>();
        defaultMaterial_->name = "Default";
      }
      return defaultMaterial_;
    }
    auto it = materials_.find(index);
    if (it != materials_.end()) return it->second;
    if (index >= static_cast<int>(model_.materials.size())) Fail(where, "material", "no such material");
    const auto& gm = model_.materials[static_cast<size_t>(index)];
    const std::string w = where + ".material '" + gm.name + "'";
    auto m = std::make_shared<Material>();
    m->name = gm.name;
    const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
      m->SetColor(Vec4(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                       static_cast<float>(f[3])));
    m->SetFloat("_Metallic", static_cast<float>(gm.pbrMetallicRoughness.metallicFactor));
    // Smoothness is the inverse of glTF's roughness: roughness 0.25 becomes 0.75.
    m->SetFloat("_Glossiness", 1.f - static_cast<float>(gm.pbrMetallicRoughness.roughnessFactor));
    if (gm.pbrMetallicRoughness.baseColorTexture.index >= 0)
      m->SetMainTexture(GetTexture(gm.pbrMetallicRoughness.baseColorTexture.index, w, "baseColorTexture"));
    if (gm.occlusionTexture.index >= 0)
      m->SetTexture("_OcclusionMap", GetTexture(gm.occlusionTexture.index, w, "occlusionTexture"));
    const nlohmann::json extras = ToJson(gm.extras);
    if (extras.is_object() && extras.contains("shader") && extras["shader"].is_string())
      m->shader = extras["shader"].get<std::string>();
    materials_[index] = m;
    return m;
  }

  // Gives the node a skinned renderer when its mesh has blend shapes and a plain one otherwise.
  // GetMesh has to come first, because it checks the upper range of g.mesh before the mesh list is
  // indexed here.
  void AddRenderer(const tinygltf::Node& g, Node& node, const std::string& where) {
    auto mesh = GetMesh(g.mesh, where);
    std::vector<std::shared_ptr<Material>> materials;
    // One material per primitive, in the order GetMesh made the submeshes, so entry i of both
    // lists belongs together. A material used by two primitives is listed twice.
    for (const auto& p : model_.meshes[static_cast<size_t>(g.mesh)].primitives)
      materials.push_back(GetMaterial(p.material, where));
    if (materials.empty()) materials.push_back(GetMaterial(-1, where));
    if (!mesh->blendShapes.empty()) {
      auto* r = node.AddComponent<SkinnedMeshRenderer>();
      r->mesh = mesh;
      r->materials = std::move(materials);
      // The node's own weights win over the mesh's defaults. Shapes without a weight stay at 0,
      // surplus weights are ignored, and 0.25 in the file becomes 25 here.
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
  bool rooted_ = false;
  std::set<int> visited_;
  std::map<int, std::shared_ptr<Mesh>> meshes_;
  std::map<int, std::shared_ptr<Material>> materials_;
  std::map<int, std::shared_ptr<Texture>> textures_;
  std::shared_ptr<Material> defaultMaterial_;
};

}  // namespace

namespace {

// Files a model names (buffers, images) are read only from inside the content folder, and their
// names are taken as they stand: no shell expansion.
struct ModelFolder {
  fs::path root;
};
std::string KeepPath(const std::string& path, void*) {
  return path;
}
// Uses the error_code form, so a file system error reads as "no such file" and does not throw
// through tinygltf.
bool ModelFileExists(const std::string& path, void* user) {
  std::error_code ec;
  return IsInsideFolder(static_cast<ModelFolder*>(user)->root, path) && fs::is_regular_file(path, ec);
}
// Tests the folder itself and does not count on ModelFileExists having been asked first. A
// FileError is turned into text in err, which LoadGltfBytes puts into its ContentError.
bool ReadModelFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  if (!IsInsideFolder(static_cast<ModelFolder*>(user)->root, path)) {
    if (err) *err += "the file " + path + " lies outside the content folder\n";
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
    const auto tex = DecodeImage(bytes, static_cast<size_t>(std::max(size, 0)), image->uri);
    image->width = tex->width;
    image->height = tex->height;
    // Four channels of 8 bits describe the decoded pixels and pass the checks in GetTexture, which
    // then copies them unchanged.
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

// The JSON of a text file or of a binary container's first chunk (empty when there is none).
std::string_view GltfJson(std::string_view bytes, bool binary) {
  if (!binary) return bytes;
  // A binary container starts with a 12 byte header, then 4 bytes of chunk length and 4 of chunk
  // type, so the JSON starts at byte 20. The length comes from the file and is cut to what is
  // there: 500 claimed in a file of 100 bytes gives 80.
  if (bytes.size() < 20) return {};
  uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  return bytes.substr(20, std::min<size_t>(length, bytes.size() - 20));
}

}  // namespace

// Parses and builds in one go. The callbacks must be set before the load call, and folder must
// stay alive through it, since they receive its address. The model dies on return; the meshes and
// textures built from it hold their own copies.
std::unique_ptr<Node> LoadGltfBytes(std::string_view bytes, bool binary, const fs::path& file,
                                    AssetDatabase& db) {
  std::error_code ec;
  fs::path rel = fs::relative(file, db.root(), ec);
  // Messages name the file relative to the content root, or by its full path when it lies
  // elsewhere or no relative path can be formed.
  const std::string name = ec || rel.empty() || rel.string().starts_with("..") ? file.string() : rel.string();
  if (bytes.size() > std::numeric_limits<unsigned int>::max())
    throw ContentError(name, "", "the file is too large for a model");
  // The glTF reader walks extras recursively: refuse deep nesting before it sees the text.
  const auto depth = JsonDepth(GltfJson(bytes, binary), kMaxJsonDepth);
  if (depth && *depth > kMaxJsonDepth)
    throw ContentError(
        name, "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  ModelFolder folder{db.root()};
  loader.SetFsCallbacks({&ModelFileExists, &KeepPath, &ReadModelFile, &RefuseWrite, &folder});
  loader.SetImageLoader(&DecodeModelImage, nullptr);
  std::string err, warn;
  // Buffer and image names in the model are resolved against the folder the file is in.
  const std::string base = file.parent_path().string();
  const auto size = static_cast<unsigned int>(bytes.size());
  const bool ok =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                           reinterpret_cast<const unsigned char*>(bytes.data()), size, base)
             : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, base);
  if (!ok) throw ContentError(name, "", "not a readable glTF file: " + (err.empty() ? warn : err));
  if (!warn.empty()) LogLine("glTF " + name + ": " + warn);
  GltfReader reader(model, db, name);
  return reader.Build(file.stem().string());
}

// Reads the file and turns a FileError into a ContentError, so an unreadable file and a malformed
// one reach the caller as the same type.
std::unique_ptr<Node> LoadGltfTemplate(const fs::path& file, AssetDatabase& db) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(file);
  } catch (const FileError& e) {
    throw ContentError(file.string(), "", e.reason());
  }
  return LoadGltfBytes(bytes, file.extension() == ".glb", file, db);
}

// Both extensions share one function, which picks the text or the binary form from the path again.
void RegisterGltfLoader(AssetDatabase& db) {
  db.AddTemplateLoader(".gltf", [](const fs::path& f, AssetDatabase& d) { return LoadGltfTemplate(f, d); });
  db.AddTemplateLoader(".glb", [](const fs::path& f, AssetDatabase& d) { return LoadGltfTemplate(f, d); });
}

}  // namespace platform
