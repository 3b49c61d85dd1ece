#pragma once
// Base of the part animators: given a movement's value from 0 to 1, each sets one property of its
// own node along or about its axis. The product prepares each once, then drives them by identifier.
#include <cstdint>

#include "platform/scene/component.h"

namespace platform {
class Node;
}

namespace parvel {

class AnimationIdentifier;
class BoxVolume;

class ProceduralAnimator : public platform::Component {
 public:
  enum class Axe : int32_t { X = 0, Y = 1, Z = 2 };

  Axe _axe = Axe::X;
  float _minValue = 0.f;
  float _maxValue = 1.f;
  const AnimationIdentifier* _identifier = nullptr;
  BoxVolume* boxColliderOverride = nullptr;  // authored, unused by the logic
  // Authored, optional: the axis along which stretching the product would flatten the slope this
  // animator draws (an awning's fabric over its depth). The drop it animates then grows with the
  // slope's stretch along that axis over the root's scale in height, so that it keeps its angle.
  // The stretch leaves out `_slopeFixedLength` (metres of the root's box along the axis that do
  // not stretch, such as a cassette and a front bar).
  int _slopeAxe = -1;
  float _slopeFixedLength = 0.f;

  Axe axe() const { return _axe; }
  float minValue() const { return _minValue; }
  float maxValue() const { return _maxValue; }
  const AnimationIdentifier* identifier() const { return _identifier; }

  virtual void Animate(float value);
  virtual void ManualStart();
  bool keepsSlope() const { return _slopeAxe >= 0; }
  // The last movement value once more: a kept slope follows a new scale of the product.
  void Reanimate() { Animate(lastValue_); }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;

 protected:
  ProceduralAnimator() = default;
  ProceduralAnimator(const ProceduralAnimator&) = default;

  int axis() const { return static_cast<int>(_axe); }
  static float Clamp01(float v);
  // The grandparent of the node, or its parent; with a box volume.
  platform::Node& RootParent() const;
  BoxVolume& RootParentBox() const;
  BoxVolume& OwnBox() const;
  // The root parent's box size times its local scale, along the axis.
  float ParentSize() const;
  float RootParentScale() const;
  // The root parent's scale along the slope's axis over its scale in height; 1 without a slope.
  float SlopeScale() const;
  // Gaps between the own box and the root parent's box at the max and min faces.
  void MeasureGaps(float& maxGap, float& minGap) const;
  // Loading: the node must sit two levels below a node with a box volume, and carry its own box.
  void RequireBoxes(platform::LoadContext& ctx, bool ownBox);

  float lastValue_ = 0.f;
};

}  // namespace parvel
