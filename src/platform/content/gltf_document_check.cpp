/*
 * Checks the shape of a parsed glTF document against tables of known fields and throws a
 * ContentError at the first mismatch, with the path of the value at fault. CheckGltfDocument runs
 * a Checker, which starts at kDocument and descends through CheckObject and CheckField. Indices
 * are measured against the top-level lists of the same document. Apart from the asset version,
 * absent fields pass, and so do unknown ones; byte ranges are not compared with their buffers. A
 * reader must therefore still handle missing fields and check offsets.
 */
#include "platform/content/gltf_document_check.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "platform/storage/content_error.h"

namespace platform {

namespace {

using nlohmann::json;

// The kind decides which other members of a Field are read, so a table row must fill in those its
// kind needs.
enum class Kind {
  Index,      // an index into `list`
  Indices,    // an array of them
  IndexMap,   // an object whose values are indices into `list` (a primitive's attributes)
  IndexMaps,  // an array of such objects (morph targets)
  Numbers,    // an array of `count` numbers (any number when 0)
  Number,
  Integer,  // from `min` to `max`
  OneOf,    // an integer of `choices`
  Bool,
  String,
  Object,   // as `schema`
  Objects,  // an array of objects as `schema`
};

// Declared ahead because a Field may point to the Schema of a nested object.
struct Schema;
// Rows use designated initializers, which must follow the order of these members. The pointers
// borrow tables that live for the whole run.
struct Field {
  const char* name;
  Kind kind;
  // The name of a top-level array of the document, such as "nodes", not a path.
  const char* list = nullptr;
  int count = 0;
  // Both ends are included. A row of kind Integer that sets no max would accept nothing but 0.
  long long min = 0, max = 0;
  const std::vector<long long>* choices = nullptr;
  const Schema* schema = nullptr;
};
// Lists what is checked if present; a schema has no way to mark a field as required.
struct Schema {
  std::vector<Field> fields;
};

const std::vector<long long> kModes = {0, 1, 2, 3, 4, 5, 6};
const std::vector<long long> kComponentTypes = {5120, 5121, 5122, 5123, 5125, 5126};
// Narrower than kComponentTypes: 5120, 5122 and 5126 are missing, so an accessor may use them but
// sparse indices may not.
const std::vector<long long> kIndexTypes = {5121, 5123, 5125};
const std::vector<long long> kTargets = {34962, 34963};
const std::vector<long long> kMagFilters = {9728, 9729};
const std::vector<long long> kMinFilters = {9728, 9729, 9984, 9985, 9986, 9987};
const std::vector<long long> kWraps = {33071, 33648, 10497};
// It bounds single values only. The product of two accepted values can still overflow 64 bits, so
// later arithmetic needs its own checks.
constexpr long long kMax = (1LL << 53);  // past what a double holds whole

// With no fields listed, the value must still be an object, but anything inside it passes.
const Schema kAny;  // an object whose content is not read here
// One table serves all texture slots, so "scale" and "strength" are type-checked wherever they
// appear, whether or not the slot uses them.
const Schema kTextureInfo{{
    {.name = "index", .kind = Kind::Index, .list = "textures"},
    {.name = "texCoord", .kind = Kind::Integer, .max = kMax},
    {.name = "scale", .kind = Kind::Number},
    {.name = "strength", .kind = Kind::Number},
}};
// Factors are checked for type and length, not range: a roughnessFactor of 1.5 passes.
const Schema kPbr{{
    {.name = "baseColorFactor", .kind = Kind::Numbers, .count = 4},
    {.name = "baseColorTexture", .kind = Kind::Object, .schema = &kTextureInfo},
    {.name = "metallicFactor", .kind = Kind::Number},
    {.name = "roughnessFactor", .kind = Kind::Number},
    {.name = "metallicRoughnessTexture", .kind = Kind::Object, .schema = &kTextureInfo},
}};
// Any text passes as alphaMode; telling the modes apart is left to the reader.
const Schema kMaterial{{
    {.name = "name", .kind = Kind::String},
    {.name = "pbrMetallicRoughness", .kind = Kind::Object, .schema = &kPbr},
    {.name = "normalTexture", .kind = Kind::Object, .schema = &kTextureInfo},
    {.name = "occlusionTexture", .kind = Kind::Object, .schema = &kTextureInfo},
    {.name = "emissiveTexture", .kind = Kind::Object, .schema = &kTextureInfo},
    {.name = "emissiveFactor", .kind = Kind::Numbers, .count = 3},
    {.name = "alphaMode", .kind = Kind::String},
    {.name = "alphaCutoff", .kind = Kind::Number},
    {.name = "doubleSided", .kind = Kind::Bool},
}};
// Each child index must name an existing node, but the shape of the tree they form is not
// examined. Weights may have any length.
const Schema kNode{{
    {.name = "name", .kind = Kind::String},
    {.name = "children", .kind = Kind::Indices, .list = "nodes"},
    {.name = "mesh", .kind = Kind::Index, .list = "meshes"},
    {.name = "camera", .kind = Kind::Index, .list = "cameras"},
    {.name = "skin", .kind = Kind::Index, .list = "skins"},
    {.name = "matrix", .kind = Kind::Numbers, .count = 16},
    {.name = "translation", .kind = Kind::Numbers, .count = 3},
    {.name = "rotation", .kind = Kind::Numbers, .count = 4},
    {.name = "scale", .kind = Kind::Numbers, .count = 3},
    {.name = "weights", .kind = Kind::Numbers},
}};
// Attribute names are free, since an IndexMap checks the values and not the keys.
const Schema kPrimitive{{
    {.name = "attributes", .kind = Kind::IndexMap, .list = "accessors"},
    {.name = "indices", .kind = Kind::Index, .list = "accessors"},
    {.name = "material", .kind = Kind::Index, .list = "materials"},
    {.name = "mode", .kind = Kind::OneOf, .choices = &kModes},
    {.name = "targets", .kind = Kind::IndexMaps, .list = "accessors"},
}};
const Schema kMesh{{
    {.name = "name", .kind = Kind::String},
    {.name = "primitives", .kind = Kind::Objects, .schema = &kPrimitive},
    {.name = "weights", .kind = Kind::Numbers},
}};
const Schema kSparseIndices{{
    {.name = "bufferView", .kind = Kind::Index, .list = "bufferViews"},
    {.name = "byteOffset", .kind = Kind::Integer, .max = kMax},
    {.name = "componentType", .kind = Kind::OneOf, .choices = &kIndexTypes},
}};
const Schema kSparseValues{{
    {.name = "bufferView", .kind = Kind::Index, .list = "bufferViews"},
    {.name = "byteOffset", .kind = Kind::Integer, .max = kMax},
}};
// A sparse block, when present, must replace at least one element, hence the minimum of 1.
const Schema kSparse{{
    {.name = "count", .kind = Kind::Integer, .min = 1, .max = kMax},
    {.name = "indices", .kind = Kind::Object, .schema = &kSparseIndices},
    {.name = "values", .kind = Kind::Object, .schema = &kSparseValues},
}};
// The right length of "max" and "min" depends on "type", and a row cannot relate two fields, so
// any length passes here.
const Schema kAccessor{{
    {.name = "bufferView", .kind = Kind::Index, .list = "bufferViews"},
    {.name = "byteOffset", .kind = Kind::Integer, .max = kMax},
    {.name = "componentType", .kind = Kind::OneOf, .choices = &kComponentTypes},
    {.name = "normalized", .kind = Kind::Bool},
    {.name = "count", .kind = Kind::Integer, .max = kMax},
    {.name = "type", .kind = Kind::String},
    {.name = "max", .kind = Kind::Numbers},
    {.name = "min", .kind = Kind::Numbers},
    {.name = "sparse", .kind = Kind::Object, .schema = &kSparse},
}};
// A missing byteStride passes, while an explicit 0 fails the range from 4 to 252.
const Schema kBufferView{{
    {.name = "buffer", .kind = Kind::Index, .list = "buffers"},
    {.name = "byteOffset", .kind = Kind::Integer, .max = kMax},
    {.name = "byteLength", .kind = Kind::Integer, .min = 1, .max = kMax},
    {.name = "byteStride", .kind = Kind::Integer, .min = 4, .max = 252},
    {.name = "target", .kind = Kind::OneOf, .choices = &kTargets},
}};
const Schema kBuffer{{
    {.name = "byteLength", .kind = Kind::Integer, .min = 1, .max = kMax},
    {.name = "uri", .kind = Kind::String},
}};
// Neither "uri" nor "bufferView" is required here, so an image with both or neither gets through.
const Schema kImage{{
    {.name = "uri", .kind = Kind::String},
    {.name = "mimeType", .kind = Kind::String},
    {.name = "bufferView", .kind = Kind::Index, .list = "bufferViews"},
}};
const Schema kSampler{{
    {.name = "magFilter", .kind = Kind::OneOf, .choices = &kMagFilters},
    {.name = "minFilter", .kind = Kind::OneOf, .choices = &kMinFilters},
    {.name = "wrapS", .kind = Kind::OneOf, .choices = &kWraps},
    {.name = "wrapT", .kind = Kind::OneOf, .choices = &kWraps},
}};
const Schema kTexture{{
    {.name = "sampler", .kind = Kind::Index, .list = "samplers"},
    {.name = "source", .kind = Kind::Index, .list = "images"},
}};
const Schema kScene{{
    {.name = "name", .kind = Kind::String},
    {.name = "nodes", .kind = Kind::Indices, .list = "nodes"},
}};
const Schema kAsset{{
    {.name = "version", .kind = Kind::String},
    {.name = "minVersion", .kind = Kind::String},
}};
// What the loader leaves out is only checked to be a list of objects.
const Schema kDocument{{
    {.name = "asset", .kind = Kind::Object, .schema = &kAsset},
    {.name = "scene", .kind = Kind::Index, .list = "scenes"},
    {.name = "scenes", .kind = Kind::Objects, .schema = &kScene},
    {.name = "nodes", .kind = Kind::Objects, .schema = &kNode},
    {.name = "meshes", .kind = Kind::Objects, .schema = &kMesh},
    {.name = "accessors", .kind = Kind::Objects, .schema = &kAccessor},
    {.name = "bufferViews", .kind = Kind::Objects, .schema = &kBufferView},
    {.name = "buffers", .kind = Kind::Objects, .schema = &kBuffer},
    {.name = "images", .kind = Kind::Objects, .schema = &kImage},
    {.name = "samplers", .kind = Kind::Objects, .schema = &kSampler},
    {.name = "textures", .kind = Kind::Objects, .schema = &kTexture},
    {.name = "materials", .kind = Kind::Objects, .schema = &kMaterial},
    {.name = "skins", .kind = Kind::Objects, .schema = &kAny},
    {.name = "cameras", .kind = Kind::Objects, .schema = &kAny},
    {.name = "animations", .kind = Kind::Objects, .schema = &kAny},
}};

// Holds references and changes nothing, so it costs no copy of the document, but the document and
// file name must outlive it.
class Checker {
 public:
  Checker(const json& doc, const std::string& file) : doc_(doc), file_(file) {}

  void Run() {
    if (!doc_.is_object()) Fail("", "a glTF file is a JSON object");
    // Must come before doc_["asset"] below: on a const json, operator[] does not insert a missing
    // key and may not be used for one.
    if (!doc_.contains("asset")) Fail("asset", "missing (every glTF file says its version there)");
    // Runs before the version is read, so that "asset" is known to be an object and both version
    // fields, where present, to be texts when get<std::string>() is called.
    CheckObject(doc_, kDocument, "");
    const json& asset = doc_["asset"];
    if (!asset.contains("version")) Fail("asset.version", "missing");
    // glTF 1.0 is another format with the same name; a later 2.x reads as 2.0.
    const std::string version = asset["version"].get<std::string>();
    // "2.0" and "2.1" pass; "1.0" and "20.0" do not. A file of version 2.1 is refused only if its
    // minVersion is something other than "2.0".
    if (!version.starts_with("2.")) Fail("asset.version", "glTF " + version + ": this app reads glTF 2.0");
    if (asset.contains("minVersion") && asset["minVersion"].get<std::string>() != "2.0")
      Fail("asset.minVersion",
           "the file needs glTF " + asset["minVersion"].get<std::string>() + ": this app reads glTF 2.0");
  }

 private:
  // Callers rely on this not returning: the code after a failed test reads the value as the type
  // just tested.
  [[noreturn]] void Fail(const std::string& at, const std::string& message) const {
    throw ContentError(file_, at, message);
  }

  // An absent list counts as empty, and so does one that is not an array. The second case can
  // occur because "scene" is checked before "scenes" has been seen to be a list.
  size_t ListSize(const char* list) const {
    const auto it = doc_.find(list);
    return it != doc_.end() && it->is_array() ? it->size() : 0;
  }

  void CheckIndex(const json& v, const char* list, const std::string& at) const {
    // A number written as 1.0 is stored as floating point and fails here, even though its value is
    // whole.
    if (!v.is_number_integer()) Fail(at, std::string("expected an index into ") + list);
    // With three nodes, 2 is the last index that passes; 3 and -1 both fail.
    const size_t n = ListSize(list);
    // Whole numbers from 0 up read as unsigned; a negative one can name nothing.
    if (!v.is_number_unsigned() || v.get<unsigned long long>() >= n)
      Fail(at, fmt::format("names {}[{}], but the file has {} of them", list, v.dump(), n));
  }

  void CheckIndexMap(const json& v, const char* list, const std::string& at) const {
    if (!v.is_object()) Fail(at, "expected an object of names and accessor indices");
    // The key becomes part of the path, as in "meshes[0].primitives[1].attributes.NORMAL".
    for (const auto& [name, index] : v.items()) CheckIndex(index, list, at + "." + name);
  }

  void CheckObject(const json& o, const Schema& schema, const std::string& at) const {
    if (!o.is_object()) Fail(at, "expected an object");
    // Walks the schema and not the object's keys, which is why unknown keys are ignored. No table
    // leads back to itself, so the recursion is only as deep as the tables nest, however deep the
    // document goes.
    for (const Field& f : schema.fields) {
      const auto it = o.find(f.name);
      if (it != o.end()) CheckField(*it, f, at.empty() ? f.name : at + "." + f.name);
    }
  }

  void CheckArray(const json& v, const std::string& at) const {
    if (!v.is_array()) Fail(at, "expected a list");
  }

  // A new Kind needs a case here, since a value whose kind matches none would pass unchecked.
  void CheckField(const json& v, const Field& f, const std::string& at) const {
    switch (f.kind) {
      case Kind::Index:
        CheckIndex(v, f.list, at);
        break;
      case Kind::Indices:
        CheckArray(v, at);
        for (size_t i = 0; i < v.size(); ++i) CheckIndex(v[i], f.list, fmt::format("{}[{}]", at, i));
        break;
      case Kind::IndexMap:
        CheckIndexMap(v, f.list, at);
        break;
      case Kind::IndexMaps:
        CheckArray(v, at);
        for (size_t i = 0; i < v.size(); ++i) CheckIndexMap(v[i], f.list, fmt::format("{}[{}]", at, i));
        break;
      case Kind::Numbers: {
        const std::string want = f.count ? fmt::format("{} numbers", f.count) : std::string("numbers");
        // A rotation, with a count of 4, fails when given three numbers; a count of 0 leaves the
        // length open.
        if (!v.is_array() || (f.count && v.size() != static_cast<size_t>(f.count)))
          Fail(at, "expected a list of " + want);
        // An infinity or NaN would spread through any arithmetic done with it later, so only
        // finite numbers pass.
        for (const auto& n : v)
          if (!n.is_number() || !std::isfinite(n.get<double>())) Fail(at, "expected a list of " + want);
        break;
      }
      case Kind::Number:
        if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(at, "expected a number");
        break;
      case Kind::Integer: {
        bool fits = false;
        // Compared as unsigned, because a value above the signed maximum would turn negative if
        // read as long long. The casts of min and max hold since no table uses a negative bound.
        if (v.is_number_unsigned()) {
          const auto u = v.get<unsigned long long>();
          fits = u <= static_cast<unsigned long long>(f.max) && u >= static_cast<unsigned long long>(f.min);
        } else if (v.is_number_integer()) {
          const auto i = v.get<long long>();
          fits = i >= f.min && i <= f.max;
        }
        if (!fits)
          Fail(at, fmt::format("expected a whole number from {} to {}, not {}", f.min, f.max, v.dump()));
        break;
      }
      case Kind::OneOf: {
        bool known = false;
        // The type test guards the conversion: 5121.0 would convert to a listed value but is not
        // stored as an integer, so it is refused.
        if (v.is_number_integer())
          for (long long c : *f.choices) known = known || v.get<long long>() == c;
        if (!known) {
          std::string list;
          for (long long c : *f.choices) list += (list.empty() ? "" : ", ") + std::to_string(c);
          Fail(at, fmt::format("{} is none of {}", v.dump(), list));
        }
        break;
      }
      case Kind::Bool:
        if (!v.is_boolean()) Fail(at, "expected true or false");
        break;
      case Kind::String:
        if (!v.is_string()) Fail(at, "expected a text");
        break;
      case Kind::Object:
        CheckObject(v, *f.schema, at);
        break;
      case Kind::Objects:
        CheckArray(v, at);
        // The index joins the path before descending, so a bad field in the third node is reported
        // under "nodes[2]".
        for (size_t i = 0; i < v.size(); ++i) CheckObject(v[i], *f.schema, fmt::format("{}[{}]", at, i));
        break;
    }
  }

  const json& doc_;
  const std::string& file_;
};

}  // namespace

// Returns normally when the document passes; the first mismatch leaves as an exception, so one
// call reports one problem.
void CheckGltfDocument(const json& doc, const std::string& file) {
  Checker(doc, file).Run();
}

}  // namespace platform
