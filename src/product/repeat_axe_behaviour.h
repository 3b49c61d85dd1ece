#pragma once
// Keeps its margins to the root's box and lays out a row of copies of an element template over
// its own box, rebuilt on every update.
#include <vector>

#include "product/axe_behaviour.h"

namespace platform {
class Renderer;
}

namespace parvel {

class RepeatAxeBehaviour : public platform::ComponentOf<RepeatAxeBehaviour, AxeBehaviour> {
 public:
  platform::Node* _element = nullptr;                  // template, a child of this node
  platform::Renderer* _elementMeshRenderer = nullptr;  // the template's renderer
  float _elementDistance = 0.25f;                      // spacing, metres
  bool _hasBorderElements = false;
  float _minSideDistance = 0.f;
  float _maxSideDistance = 0.f;
  float _originalLocalPosition = 0.f;
  float _originalBoxColliderCenter = 0.f;
  std::vector<platform::Node*> _elements;
  std::vector<platform::Vec3> _elementDefaultPositions;
  float _rendererSize = 0.f;

  const std::vector<platform::Node*>& Elements() const { return _elements; }
  const std::vector<platform::Vec3>& ElementsDefaultPositions() const { return _elementDefaultPositions; }

  void ManualStart(platform::Node* root) override;
  void ManualUpdate() override;
  void UpdateElements();

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

}  // namespace parvel
