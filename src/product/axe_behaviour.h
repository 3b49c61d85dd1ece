#pragma once
// The axis-behaviour family: parts of a product model that adapt to the product's size along one
// axis. The product starts each once with its root node and updates each after every scale write.
#include <cstdint>

#include "platform/scene/component.h"
#include "product/box_volume.h"

namespace platform {
class Node;
}

namespace parvel {

class IAxeBehaviour {
 public:
  virtual ~IAxeBehaviour() = default;
  virtual void ManualStart(platform::Node* root) = 0;
  virtual void ManualUpdate() = 0;
};

class AxeBehaviour : public platform::Component, public IAxeBehaviour {
 public:
  enum class Axe : int32_t { X = 0, Y = 1, Z = 2 };

  Axe _axe = Axe::X;
  BoxVolume* _boxCollider = nullptr;
  BoxVolume* _parentBoxCollider = nullptr;
  platform::Node* _parentTransform = nullptr;

  // Base start: own box (a 1 cm box is added when the node has none), the root and its box.
  void ManualStart(platform::Node* root) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
  platform::Node* GetRootTransformParent() const { return _parentTransform; }

 protected:
  AxeBehaviour() = default;
  AxeBehaviour(const AxeBehaviour&) = default;

  int axis() const { return static_cast<int>(_axe); }
  // Measurements along the axis.
  float localPosition() const;
  float boxColliderCenter() const;
  float boxColliderSize() const;
  float boxColliderCenterInParent() const;
  float boxColliderCenterInParentUnscaled() const;
  float boxColliderSizeInWorldSpace() const;
  float parentBoxColliderSizeInWorldSpace() const;
  // The root's local scale along the axis.
  float rootScale() const;
  // Fails when ManualStart has not run.
  void RequireStarted() const;
};

}  // namespace parvel
