/*
 * Builds a working wall set-up in one constructor, after which a test changes states, moves the
 * camera or feeds touches, runs frames and reads the results from the controllers. Services are
 * bound to the rig's container first. Each controller is then made on an inactive node and given
 * its templates and states before its node is switched on.
 */
#pragma once
// The AR group with the app's ground and wall: the AR rig, the state holder, the ground and wall
// controllers made from the packaged templates, physics, touches and the localization service.
#include <memory>

#include "ar/ground_controller.h"
#include "ar/product_selection.h"
#include "ar/shadow_renderer.h"
#include "ar/wall_controller.h"
#include "ar/wall_renderer.h"
#include "composition/register_types.h"
#include "platform/ar/ar_rig.h"
#include "platform/content/asset_database.h"
#include "platform/input/touch_input.h"
#include "platform/physics/physics.h"
#include "platform/services/localization.h"
#include "state/app_controller.h"
#include "state/app_state.h"

namespace testing_ar {

// Tests change the family between state changes to see how the shadows respond.
struct FakeProducts : parvel::ProductSelection {
  int family = 0;
  int selectedFamilyIdx() const override { return family; }
};

// The states are handed out by address, so this object must stay in place while the controllers
// use it.
struct States {
  parvel::AppState findGround, placeFirst, placeSecond, editFirst, editSecond, height, editProduct, idle,
      transition;
  States() { transition.isTransitionState = true; }
};

struct WallScene {
  // Both arguments go to the rig; the yard test, for example, uses the second to set the tracking
  // height error to zero.
  explicit WallScene(const std::string& environment = "yard",
                     const std::function<void(platform::SimulatedTrackingSettings&)>& tune = {})
      : rig(environment, tune),
        db(PARVEL_CONTENT_DIR),
        physics(rig.world, &db),
        localization(std::string(PARVEL_CONTENT_DIR) + "/localization") {
    // The application's types have to be known before assets that name them are loaded.
    parvel::RegisterAllTypes(db);
    db.LoadAssets();
    platform::Container& c = *rig.container;
    c.BindInstance(&physics);
    c.BindInstance(&touch);
    c.BindInstance(&localization);
    c.BindInstance<parvel::ProductSelection>(&products);
    touch.AttachTo(rig.world);

    app = rig.root->AddChild("AppController")->AddComponent<parvel::AppController>();
    // Finding the ground is not among the wall's show states below, so a new scene starts with the
    // wall hidden.
    app->_initalAppState = &states.findGround;
    app->_transitionalAppState = &states.transition;
    c.BindInstance(app);

    auto* groundNode = rig.root->AddChild("GroundController");
    groundNode->SetActive(false);
    ground = groundNode->AddComponent<parvel::GroundController>();
    ground->_groundRendererPrefab = &db.Template("ar/GroundMarker");
    c.BindInstance(ground);

    auto* wallNode = rig.root->AddChild("WallController");
    wallNode->SetActive(false);
    wall = wallNode->AddComponent<parvel::WallController>();
    wall->_wallRendererPrefab = &db.Template("ar/WallRenderer");
    wall->_shadowRendererPrefab = &db.Template("ar/ShadowRenderer");
    wall->_placeFirstPointState = &states.placeFirst;
    wall->_placeSecondPointState = &states.placeSecond;
    wall->_editFirstPointState = &states.editFirst;
    wall->_editSecondPointState = &states.editSecond;
    wall->_placeProductHeightState = &states.height;
    // The product editing state is absent here, so a test that wants the wall visible in it must
    // add it.
    wall->_showWallStates = {&states.placeFirst, &states.placeSecond, &states.editFirst,
                             &states.editSecond, &states.height,      &states.idle};
    wall->_showShadowsStates = {&states.idle};
    c.BindInstance(wall);
    // Injected now, so that everything above is bound.
    groundNode->SetActive(true);
    wallNode->SetActive(true);
    rig.world.Step();  // Start hooks
  }

  // Usable once the constructor has finished, as the wall instance is dereferenced without a
  // check.
  parvel::WallRenderer& renderer() { return *wall->wallInstance(); }
  platform::Node* camNode() { return rig.camera->node(); }
  void State(const parvel::AppState& s) { app->ChangeState(&s); }

  // Declared first and so destroyed last, since components in the rig's world keep pointers to
  // these states.
  States states;
  ARRig rig;
  platform::AssetDatabase db;
  // Stands after the rig and the database because its constructor takes both.
  platform::Physics physics;
  platform::TouchInput touch;
  platform::Localization localization;
  FakeProducts products;
  // These three only borrow: the components belong to their nodes in the rig's world.
  parvel::AppController* app = nullptr;
  parvel::GroundController* ground = nullptr;
  parvel::WallController* wall = nullptr;
};

}  // namespace testing_ar
