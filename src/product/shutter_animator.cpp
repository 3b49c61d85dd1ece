/*
 * Turns one animation value from 0 to 1 into slat positions and blend-shape weights. The shutter
 * keeps no slats of its own: each Animate call reads the fill behaviour's elements and their
 * default positions, then writes to those nodes. The blend-shape animator drives the mesh on its
 * own node, which ManualStart must find before Animate runs. Missing meshes are reported while
 * loading, in deferred checks.
 */
#include "product/shutter_animator.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/content/load_context.h"
#include "platform/log/log.h"
#include "platform/render/renderers.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/axis.h"
#include "product/renderer_reference.h"
#include "product/repeat_axe_fill_behaviour.h"

namespace parvel {

using platform::Vec3;

void ShutterAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ProceduralAnimator::Load(data, ctx);
  slideDistance = ctx.Optional<float>(data, "slideDistance", slideDistance);
  if (data.contains("BlendShapeCurve")) BlendShapeCurve = ctx.Curve(data, "BlendShapeCurve");
  _title = ctx.Optional<std::string>(data, "_title", "");
  ctx.ComponentRef(data, "_repeatAxeBehaviour", _repeatAxeBehaviour);
  // Copied into the deferred checks, which run after Load has returned, so that their error can
  // still name the file and field.
  const std::string field = ctx.FieldPath("_repeatAxeBehaviour");
  const std::string file = ctx.file();
  // The second round sees the fill behaviour's own template resolved: the slats must carry the
  // skinned mesh the shutter tilts.
  ctx.Defer([this, field, file, &ctx](platform::Node&) {
    ctx.Defer([this, field, file](platform::Node&) {
      const platform::Node* templ = _repeatAxeBehaviour ? _repeatAxeBehaviour->_elementMeshRenderer : nullptr;
      const auto* ref = templ ? templ->GetComponent<RendererReference>() : nullptr;
      if (!ref || !ref->renderer)
        throw platform::ContentError(file, field,
                                     "the repeated element has no renderer reference to a skinned mesh");
    });
  });
}

void ShutterAnimator::Remap(platform::Remapper& map) {
  ProceduralAnimator::Remap(map);
  map(_repeatAxeBehaviour);
}

void ShutterAnimator::ManualStart() {
  if (!_repeatAxeBehaviour) throw std::runtime_error("animator " + name() + " has no fill behaviour");
  _defaultPosition = node()->localPosition();
}

void ShutterAnimator::Animate(float value) {
  if (!_repeatAxeBehaviour) throw std::runtime_error("animator " + name() + " has no fill behaviour");
  const float v = Clamp01(value);
  const auto& elements = _repeatAxeBehaviour->elements;
  // The fill keeps its default positions in the opposite order to its elements. Reading them
  // backwards pairs d[k] with elements[k]: of ten slats, element 0 takes position 9.
  std::vector<Vec3> d(_repeatAxeBehaviour->elementDefaultPositions.rbegin(),
                      _repeatAxeBehaviour->elementDefaultPositions.rend());
  if (d.size() != elements.size())
    throw std::logic_error("animator " + name() + ": slats and their default positions differ in number");
  // The curve shapes only the tilt; the slide below uses v directly. With the default linear
  // curve, v = 0.25 gives every slat the weight 25.
  const float weight = Lerp01(0.f, 100.f, BlendShapeCurve.Evaluate(v));
  // Start and target come from the axis the fill laid the slats along (Z for the usual blind), so
  // that a row laid along another axis is not folded onto zero.
  const int fa = static_cast<int>(_repeatAxeBehaviour->_axe);
  for (size_t k = elements.size(); k-- > 0;) {
    platform::Node* e = elements[k];
    const float start = AxisOf(d[k], fa);
    // Slat k slides k + 1 steps, each scaled by its own size along the fill's axis. With start
    // 0.5, slideDistance 0.02, scale 1 and k = 4 the target is 0.5 - 0.02 * 5 = 0.4, and v = 0.25
    // gives 0.5 - 0.75 * 0.1 = 0.425. At v = 1 the slat is at its start, at v = 0 at its target.
    // Starting from the stored default keeps repeated calls from adding up.
    const float target = start - slideDistance * AxisOf(e->localScale(), fa) * static_cast<float>(k + 1);
    const float x = Lerp01(start, target, 1.f - v);
    platform::LogLine(fmt::format("{} target: {} current:{}", k, target, x));
    e->SetLocalPosition(WithAxis(e->localPosition(), axis(), x));
    auto* ref = e->GetComponent<RendererReference>();
    if (!ref || !ref->renderer) throw std::runtime_error("slat " + e->name() + " has no renderer reference");
    ref->renderer->SetBlendShapeWeight(0, weight);
  }
}

void BlendShapeAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ProceduralAnimator::Load(data, ctx);
  const std::string field = ctx.FieldPath("type");
  const std::string file = ctx.file();
  // Animate writes shape 0, so a mesh without shapes must fail the load.
  ctx.Defer([this, field, file](platform::Node&) {
    auto* r = GetComponent<platform::SkinnedMeshRenderer>();
    if (!r || !r->mesh || r->mesh->blendShapes.empty())
      throw platform::ContentError(file, field, "the node has no skinned mesh with a blend shape");
  });
}

void BlendShapeAnimator::Remap(platform::Remapper& map) {
  ProceduralAnimator::Remap(map);
  map(_skinnedMeshRenderer);
}

void BlendShapeAnimator::ManualStart() {
  _skinnedMeshRenderer = GetComponent<platform::SkinnedMeshRenderer>();
  if (!_skinnedMeshRenderer) throw std::runtime_error("animator " + name() + " has no skinned mesh");
}

void BlendShapeAnimator::Animate(float value) {
  ProceduralAnimator::Animate(value);
  if (!_skinnedMeshRenderer) throw std::logic_error("animator " + name() + " animated before ManualStart");
  // Keeps the raw value; only the weight is clamped. With limits 0 and 100 and a slope scale of 1,
  // a value of 1.2 is kept as 1.2 but gives weight 100.
  lastValue_ = value;
  _skinnedMeshRenderer->SetBlendShapeWeight(0, Lerp01(_minValue, _maxValue, Clamp01(value)) * SlopeScale());
}

}  // namespace parvel
