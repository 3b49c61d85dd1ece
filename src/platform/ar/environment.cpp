/*
 * Turns the JSON of one environment into a checked Environment, or throws ContentError at the
 * first field found missing or wrong. Load reads the file and FromJson walks it from the top,
 * handing surfaces, boxes and tracking settings to helpers that share one Reader. The Reader looks
 * up a key, checks its type and puts the path it was given into the error. The ground is read
 * before the raised surfaces because their heights are checked against it.
 */
#include "platform/ar/environment.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/content/content_limits.h"
#include "platform/storage/content_error.h"

namespace platform {

namespace {

using nlohmann::json;

// Reads fields of one environment file; every failure names the file and the field path.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Does not return, so the code after a failed check can use the value without an else branch.
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
    throw ContentError(file_, field, message);
  }
  // The result refers into j, so j has to live as long as it is used.
  const json& Object(const json& j, const std::string& key, const std::string& path) const {
    if (!j.contains(key)) Fail(path, "missing");
    if (!j.at(key).is_object()) Fail(path, "expected an object");
    return j.at(key);
  }
  double Number(const json& j, const std::string& key, const std::string& path) const {
    if (!j.contains(key)) Fail(path, "missing");
    return NumberValue(j.at(key), path);
  }
  double OptionalNumber(const json& j, const std::string& key, const std::string& path,
                        double fallback) const {
    // Only an absent key takes the fallback; a key that holds null is passed on and fails as not
    // being a number.
    return j.contains(key) ? NumberValue(j.at(key), path) : fallback;
  }
  template <int N>
  glm::vec<N, float> Vector(const json& j, const std::string& key, const std::string& path) const {
    if (!j.contains(key)) Fail(path, "missing");
    return VectorValue<N>(j.at(key), path);
  }
  template <int N>
  glm::vec<N, float> OptionalVector(const json& j, const std::string& key, const std::string& path,
                                    glm::vec<N, float> fallback) const {
    return j.contains(key) ? VectorValue<N>(j.at(key), path) : fallback;
  }
  std::string OptionalString(const json& j, const std::string& key, const std::string& path,
                             const std::string& fallback) const {
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_string()) Fail(path, "expected text");
    return j.at(key).get<std::string>();
  }
  bool OptionalBool(const json& j, const std::string& key, const std::string& path, bool fallback) const {
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_boolean()) Fail(path, "expected true or false");
    return j.at(key).get<bool>();
  }

 private:
  double NumberValue(const json& v, const std::string& path) const {
    if (!v.is_number()) Fail(path, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) Fail(path, "expected a finite number");
    return d;
  }
  template <int N>
  glm::vec<N, float> VectorValue(const json& v, const std::string& path) const {
    // The length must match exactly: a colour of three numbers is refused, not filled up with an
    // alpha.
    if (!v.is_array() || v.size() != static_cast<size_t>(N))
      Fail(path, "expected an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> out{};
    // Each element has its own path, so a wrong third size of the first box is reported as
    // house.boxes[0].size[2].
    for (int i = 0; i < N; ++i)
      out[i] = static_cast<float>(NumberValue(v[i], path + "[" + std::to_string(i) + "]"));
    return out;
  }
  std::string file_;
};

void RequirePositive(const Reader& r, float v, const std::string& path) {
  // The negated test also refuses NaN. The value is already a float, so a size of 1e-60 has become
  // 0 and fails too.
  if (!(v > 0.f)) r.Fail(path, "must be greater than 0");
}

// `name` is the fallback for a surface that has no name of its own; path is the prefix of every
// field path in its errors.
EnvironmentSurface ReadSurface(const Reader& r, const json& j, const std::string& path,
                               const std::string& name) {
  if (!j.is_object()) r.Fail(path, "expected an object");
  EnvironmentSurface s;
  s.name = r.OptionalString(j, "name", path + ".name", name);
  s.center = r.Vector<3>(j, "center", path + ".center");
  s.size = r.Vector<2>(j, "size", path + ".size");
  RequirePositive(r, s.size.x, path + ".size[0]");
  RequirePositive(r, s.size.y, path + ".size[1]");
  s.yaw = static_cast<float>(r.OptionalNumber(j, "yaw", path + ".yaw", 0.0));
  // s.color still holds the struct's default here, so an absent colour keeps it.
  s.color = r.OptionalVector<4>(j, "color", path + ".color", s.color);
  return s;
}

EnvironmentBox ReadBox(const Reader& r, const json& j, const std::string& path) {
  if (!j.is_object()) r.Fail(path, "expected an object");
  EnvironmentBox b;
  b.name = r.OptionalString(j, "name", path + ".name", "Box");
  b.center = r.Vector<3>(j, "center", path + ".center");
  b.size = r.Vector<3>(j, "size", path + ".size");
  for (int i = 0; i < 3; ++i) RequirePositive(r, b.size[i], path + ".size[" + std::to_string(i) + "]");
  b.yaw = static_cast<float>(r.OptionalNumber(j, "yaw", path + ".yaw", 0.0));
  b.color = r.OptionalVector<4>(j, "color", path + ".color", b.color);
  b.facade = r.OptionalBool(j, "facade", path + ".facade", false);
  return b;
}

// Overwrites only the settings that the file gives; the others keep the values t came with.
void ReadTracking(const Reader& r, const json& j, SimulatedTrackingSettings& t) {
  if (!j.is_object()) r.Fail("tracking", "expected an object");
  // Reads one setting with its present value as the fallback, then checks the range. allowZero
  // tells settings that may be 0 from those that must be above it.
  auto num = [&](const char* key, float& field, bool allowZero) {
    const std::string path = std::string("tracking.") + key;
    field = static_cast<float>(r.OptionalNumber(j, key, path, field));
    if (field < 0.f || (!allowZero && field == 0.f))
      r.Fail(path, allowZero ? "must not be negative" : "must be greater than 0");
  };
  if (j.contains("seed")) {
    const json& seed = j.at("seed");
    // The JSON library takes 7.0 for a floating-point number, so it is refused as a seed, though
    // the counts below accept it. The sign is looked at only when the value is not stored as
    // unsigned, so seeds beyond the int64 range still pass.
    if (!seed.is_number_integer() || (!seed.is_number_unsigned() && seed.get<int64_t>() < 0))
      r.Fail("tracking.seed", "expected a whole number of at least 0");
    t.seed = seed.get<uint64_t>();
  }
  num("detectionSeconds", t.detectionSeconds, true);
  num("detectionJitter", t.detectionJitter, true);
  num("initialHalfSize", t.initialHalfSize, false);
  num("growthPerSecond", t.growthPerSecond, true);
  num("heightError", t.heightError, true);
  num("settledHeightError", t.settledHeightError, true);
  num("settleSeconds", t.settleSeconds, false);
  num("maxRange", t.maxRange, false);
  if (j.contains("updateEveryFrames")) {
    const double v = r.Number(j, "updateEveryFrames", "tracking.updateEveryFrames");
    // Compares with the floor to find fractions: 2.0 passes, 2.5 does not.
    if (v < 1 || v != std::floor(v))
      r.Fail("tracking.updateEveryFrames", "expected a whole number of at least 1");
    t.updateEveryFrames = static_cast<int>(v);
  }
  if (j.contains("featurePointsPerFrame")) {
    const double v = r.Number(j, "featurePointsPerFrame", "tracking.featurePointsPerFrame");
    // The upper limit is checked before the cast, so the value fits an int.
    if (v < 0 || v != std::floor(v) || v > 10000)
      r.Fail("tracking.featurePointsPerFrame", "expected a whole number from 0 to 10000");
    t.featurePointsPerFrame = static_cast<int>(v);
  }
  t.detectVertical = r.OptionalBool(j, "detectVertical", "tracking.detectVertical", t.detectVertical);
}

}  // namespace

// Returns the first box marked as facade. FromJson lets exactly one through, so the throw is met
// only by an Environment filled in another way.
const EnvironmentBox& Environment::facade() const {
  for (const auto& b : house)
    if (b.facade) return b;
  throw ContentError(name, "house", "no facade");
}

// The pointers lead into this Environment: they end with it, and adding to or removing from
// surfaces can invalidate them.
std::vector<const EnvironmentSurface*> Environment::AllSurfaces() const {
  std::vector<const EnvironmentSurface*> out{&ground};
  for (const auto& s : surfaces) out.push_back(&s);
  return out;
}

Environment Environment::FromJson(const json& j, const std::string& file) {
  const Reader r(file);
  if (!j.is_object()) r.Fail("", "an environment must be an object");
  Environment env;
  // An unnamed environment is called after its file: yard.json gives "yard".
  env.name = r.OptionalString(j, "name", "name", std::filesystem::path(file).stem().string());

  const json& place = r.Object(j, "place", "place");
  env.place.latitude = r.Number(place, "latitude", "place.latitude");
  env.place.longitude = r.Number(place, "longitude", "place.longitude");
  if (std::abs(env.place.latitude) > 90.0) r.Fail("place.latitude", "must lie from -90 to 90");
  if (std::abs(env.place.longitude) > 180.0) r.Fail("place.longitude", "must lie from -180 to 180");

  env.northYaw = static_cast<float>(r.Number(j, "north", "north"));

  const json& pose = r.Object(j, "startPose", "startPose");
  env.startPose.position = r.Vector<3>(pose, "position", "startPose.position");
  env.startPose.eulerAngles = r.OptionalVector<3>(pose, "rotation", "startPose.rotation", Vec3(0.f));

  env.ground = ReadSurface(r, r.Object(j, "ground", "ground"), "ground", "Ground");
  // Equal heights are refused as well, so the camera starts strictly above the ground's centre
  // height.
  if (env.startPose.position.y <= env.ground.center.y)
    r.Fail("startPose.position[1]", "the phone must start above the ground");

  if (j.contains("surfaces")) {
    const json& list = j.at("surfaces");
    if (!list.is_array()) r.Fail("surfaces", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string path = "surfaces[" + std::to_string(i) + "]";
      // Default names count from 0 by place in the list, so an unnamed third surface is "Surface2"
      // even when the first two have names.
      env.surfaces.push_back(ReadSurface(r, list[i], path, "Surface" + std::to_string(i)));
      if (env.surfaces.back().center.y <= env.ground.center.y)
        r.Fail(path + ".center[1]", "a surface must lie above the ground");
    }
  }

  const json& house = r.Object(j, "house", "house");
  if (!house.contains("boxes")) r.Fail("house.boxes", "missing");
  const json& boxes = house.at("boxes");
  if (!boxes.is_array() || boxes.empty()) r.Fail("house.boxes", "expected a list of at least one box");
  int facades = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    env.house.push_back(ReadBox(r, boxes[i], "house.boxes[" + std::to_string(i) + "]"));
    facades += env.house.back().facade ? 1 : 0;
  }
  // Checked after the whole list is read, because a second facade can come at any place and
  // facade() would silently take the first.
  if (facades != 1) r.Fail("house.boxes", "exactly one box must be the facade (\"facade\": true)");

  env.skyColor = r.OptionalVector<4>(j, "skyColor", "skyColor", env.skyColor);
  if (j.contains("tracking")) ReadTracking(r, j.at("tracking"), env.tracking);
  return env;
}

Environment Environment::Load(const std::filesystem::path& file) {
  return FromJson(ReadJsonFile(file.string()), file.string());
}

}  // namespace platform
