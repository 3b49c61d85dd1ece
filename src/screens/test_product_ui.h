#pragma once
// The product test panel: loads one chosen product at once, shows it and enters the test
// state; its controls change the size, the first colour set's scheme, the depth and the first
// two movements.
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "screens/debug_product_edits.h"

namespace platform {
class Camera;
}

namespace parvel {

class AppController;
class AppState;
class ProductController;
struct StartChoice;

class TestProductUI : public platform::ComponentOf<TestProductUI> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;

  void OnChangeHorizontalScale(float addition);
  void OnChangeVerticalScale(float addition);
  void OnChangeColorScheme(int idx);
  void OnChangeDepth(float value);
  void OnChangeFirstAnimation(float value);
  void OnChangeSecondAnimation(float value);

  // Authored: the product to load (the start choice may name another) and the state entered.
  int _familyIdx = 0;
  int _productIdx = 0;
  const AppState* _testState = nullptr;
  StandBeforeCamera _placement;

  // Injected.
  ProductController* _productController = nullptr;
  AppController* _appController = nullptr;

 private:
  platform::Subscriptions subscriptions_;
  platform::Camera* camera_ = nullptr;
  const StartChoice* start_ = nullptr;
};

}  // namespace parvel
