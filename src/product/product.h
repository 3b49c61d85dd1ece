#pragma once
// The live 3D model of one product: its size range, colour-scheme sets, movements and parts.
// The product controller creates it from a catalogue template, starts it once, then scales,
// moves, colours and animates it.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/runtime/event.h"
#include "platform/scene/component.h"

namespace platform {
class Camera;
}

namespace parvel {

class AnimationIdentifier;
class BoxVolume;
class ProceduralAnimator;
class ColorScheme;
class ProductComponent;

class Product : public platform::ComponentOf<Product> {
 public:
  struct ColorSchemesSet {
    std::string title;  // term key of the set's name
    std::vector<const ColorScheme*> colorSchemes;
  };

  std::vector<ColorSchemesSet> _colorSchemesSets;
  std::vector<const AnimationIdentifier*> _animationIdentifiers;
  platform::Vec3 _minSize{1.f};
  platform::Vec3 _maxSize{1.f};
  bool _stickToGround = false;
  float _defaultWidth = 1.f;
  float _defaultDepth = 1.f;
  bool _pivotFromTop = false;
  std::shared_ptr<platform::Texture> _AOTexture;
  platform::Camera* _sessionCamera = nullptr;
  std::vector<ProductComponent*> _components;
  std::vector<ProceduralAnimator*> _slopeAnimators;  // animators whose slope follows the depth
  BoxVolume* _boxCollider = nullptr;
  platform::Vec3 _minScale{1.f};
  platform::Vec3 _maxScale{1.f};
  bool _isInFrustum = false;

  platform::Event<Product> didBecameVisible;
  platform::Event<Product> didBecameInvisible;

  float DefaultWidth() const { return _defaultWidth; }
  float DefaultDepth() const { return _defaultDepth; }
  const platform::Vec3& MinSize() const { return _minSize; }
  const platform::Vec3& MaxSize() const { return _maxSize; }
  bool isStickToGround() const { return _stickToGround; }
  bool isInFrustum() const { return _isInFrustum; }
  const std::vector<ColorSchemesSet>& colorSchemesSets() const { return _colorSchemesSets; }
  int colorSchemesSetsCount() const { return static_cast<int>(_colorSchemesSets.size()); }
  const std::vector<const AnimationIdentifier*>& animationIdentifiers() const {
    return _animationIdentifiers;
  }
  platform::Camera* sessionCamera() const { return _sessionCamera; }
  void SetSessionCamera(platform::Camera* camera) { _sessionCamera = camera; }

  // World position of the root; writing lowers it by half the scaled box height with pivot-from-top.
  platform::Vec3 position() const;
  void SetPosition(platform::Vec3 p);
  // Local scale of the root; writing clamps it to the allowed range and updates every part.
  platform::Vec3 scale() const;
  void SetScale(const platform::Vec3& s);
  // Box size times local scale, metres.
  platform::Vec3 size() const;
  platform::Bounds bounds() const;
  // Minimum corner of the box as if unrotated.
  platform::Vec3 rotatedMin() const;

  const std::vector<const ColorScheme*>& GetColorSchemes(int idx) const;
  const std::string& GetColorSchemesSetName(int idx) const;

  void ManualStart();
  void ManualUpdate();
  void ApplyColorScheme(const ColorScheme* colorScheme, int setIdx);
  void Animate(const AnimationIdentifier* identifier, float value);

  // The per-frame view test against the session camera.
  void Update() override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;

 private:
  BoxVolume& box() const;
};

}  // namespace parvel
