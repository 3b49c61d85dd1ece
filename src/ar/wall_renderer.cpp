/*
 * Draws the wall from two marker nodes and keeps its measured height. Callers move the markers
 * first, then call UpdateLine and UpdateWall, which read the positions back. UpdateWall and
 * UpdateHeight share one label, so it shows whichever size was updated last.
 * updateWallRendererState picks the visible parts for a state.
 */
#include "ar/wall_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/render/renderers.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/ui/animator.h"
#include "state/app_state.h"

namespace parvel {

using platform::Vec3;

void WallRenderer::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
  // Written as a negation so that NaN fails too. UpdateHeight clamps to this value and divides by
  // it, so it must be positive and finite.
  if (!(_wallHeight > 0.f) || !std::isfinite(_wallHeight)) ctx.Fail("_wallHeight", "must be greater than 0");
}

void WallRenderer::Inject(platform::Container& c) {
  _localization = c.TryResolve<platform::Localization>();
}

platform::Node* WallRenderer::label() const {
  return _quataText ? _quataText->node() : nullptr;
}

// Without a localization service the key itself is shown, for example "WIDTH".
std::string WallRenderer::Term(const std::string& key) const {
  return _localization ? _localization->Translate(key) : key;
}

std::string WallRenderer::FormatCentimetres(float metres) {
  const double cm = std::round(static_cast<double>(metres) * 100.0);
  // Converting NaN or infinity to an integer is undefined, so the test comes before the cast. A
  // finite 1.234 gives 123.4 and then "123".
  if (!std::isfinite(cm)) return "0";
  return std::to_string(static_cast<long long>(cm) + 0);  // + 0: no "-0"
}

void WallRenderer::HideAll() {
  if (_lineRenderer) _lineRenderer->SetEnabled(false);
  if (_firstPoint) _firstPoint->SetActive(false);
  if (_secondPoint) _secondPoint->SetActive(false);
  if (_wall) _wall->SetActive(false);
  _height = 0.f;
}

void WallRenderer::UpdateLine() {
  if (!_lineRenderer || !_firstPoint || !_secondPoint) return;
  _lineRenderer->positions.resize(2);
  _lineRenderer->positions[0] = _firstPoint->position();
  _lineRenderer->positions[1] = _secondPoint->position();
}

void WallRenderer::UpdateWall() {
  if (!_firstPoint || !_secondPoint || !_wall) return;
  const Vec3 a = _firstPoint->position(), b = _secondPoint->position();
  const Vec3 v = a - b;
  const float length = glm::length(v);
  // The unit box becomes 1 mm thick, and its z axis, turned along the segment below, takes the
  // length between the points.
  _wall->SetLocalScale({0.001f, _wallHeight, length});
  const platform::Quat r = platform::math::LookRotation(v, platform::math::kUp);
  _wall->SetRotation(r);
  if (platform::Node* l = label()) {
    // Above the foot line and ending short of the second point, where the aim is: neither the
    // line nor the aim crosses the words.
    _quataText->anchor = platform::TextAnchor::MiddleRight;
    l->SetPosition({b.x, b.y + kLabelLift, b.z});
    // The sideways step uses the label's turn from before this update.
    l->SetPosition(l->position() + l->right() * -0.25f);
    l->SetRotation(r);
    l->SetRotation(l->rotation() * platform::math::AngleAxis(90.f, platform::math::kUp));
    _quataText->text = Term("WIDTH") + ": " + FormatCentimetres(glm::distance(a, b)) + " cm";
  }
  const Vec3 m = (a + b) * 0.5f;
  // The box is centred on its node, so it is raised by half its height to stand on the line. With
  // both points at y = 0 and the default height of 5, the centre is at 2.5.
  _wall->SetPosition({m.x, m.y + _wallHeight * 0.5f, m.z});
}

void WallRenderer::UpdateHeight(float pointY) {
  if (!std::isfinite(pointY)) return;
  // With a wall height of 5, an aim at 7 gives 5 and one at -0.3 gives 0.
  const float h = std::clamp(pointY, 0.f, _wallHeight);
  _height = h;
  if (platform::Node* l = label()) {
    const Vec3 p = l->localPosition();
    const float baseY = _secondPoint ? _secondPoint->position().y : 0.f;
    l->SetLocalPosition({p.x, h + baseY + kLabelLift, p.z});
    _quataText->text = Term("HEIGHT") + ": " + FormatCentimetres(h) + " cm";
  }
  // The highlight's scale is a share of the full height: 2.4 of 5 gives 0.48.
  if (_heightHighlight) _heightHighlight->SetLocalScale({1.f, h / _wallHeight, 1.f});
}

// States not named here, null included, show all four parts. The line and the wall body are left
// alone; HideAll and the controller switch those.
void WallRenderer::updateWallRendererState(const AppState* s) {
  int animState = WALL_ANIM_STATE_DEFAULT;
  bool first = true, second = true, text = true, highlight = true;
  if (s && (s == _placeFirstPointState || s == _editFirstPointState)) {
    animState = WALL_ANIM_STATE_FIRST_POINT_SELECTED;
    second = text = highlight = false;
  } else if (s && (s == _placeSecondPointState || s == _editSecondPointState)) {
    animState = WALL_ANIM_STATE_SECOND_POINT_SELECTED;
    highlight = false;
  } else if (s && s == _editProductState) {
    animState = WALL_ANIM_STATE_EDIT_PRODUCT;
    first = second = text = highlight = false;
  }
  if (_wallAnimator && _wallAnimator->controller) _wallAnimator->SetInteger(WALL_ANIM_STATE_NAME, animState);
  if (_firstPoint) _firstPoint->SetActive(first);
  if (_secondPoint) _secondPoint->SetActive(second);
  if (platform::Node* l = label()) l->SetActive(text);
  if (_heightHighlight) _heightHighlight->SetActive(highlight);
}

}  // namespace parvel
