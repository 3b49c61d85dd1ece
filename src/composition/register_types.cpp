/*
 * Ties string names to C++ types in the registries of one asset database. Three registries are
 * filled directly here: component types, asset types and state hook types; the rest is handed on
 * to the modules' own register functions, which get the same database. Nothing is kept outside
 * that database, so each new one needs its own call. The product preview makes that call between
 * creating its database and `LoadAssets`, so the names are in place when loading starts.
 */
#include "composition/register_types.h"

#include "analytics/analytics_tracking_controller.h"
#include "app/ar_mono_installer.h"
#include "app/placement_surfaces_installer.h"
#include "app/release_init.h"
#include "app/release_ui_mono_installer.h"
#include "app/tutorial_step_model.h"
#include "ar/register_ar_types.h"
#include "platform/ar/ar_registration.h"
#include "platform/content/asset_database.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/light.h"
#include "platform/render/material_asset.h"
#include "platform/render/renderers.h"
#include "platform/scenes/scene_context.h"
#include "platform/ui/animator.h"
#include "platform/ui/ui_types.h"
#include "product/product_types.h"
#include "resellers/register_resellers_types.h"
#include "screens/register_screens_types.h"
#include "state/app_controller.h"
#include "state/app_state.h"
#include "sun/sun_types.h"
#include "ui/register_ui_types.h"
#include "ui/screen_adaptation.h"
#include "ui/ui_flow_controller.h"
#include "ui/ui_view_controller_state_behaviours.h"

namespace parvel {

void RegisterPlatformTypes(platform::AssetDatabase& db) {
  // Bound by reference on purpose: with a plain `auto` the entries would go into a local copy and
  // be lost on return.
  auto& c = db.componentTypes();
  c.Register<platform::SceneContext>("SceneContext");
  c.Register<platform::Animator>("Animator");
  c.Register<platform::Camera>("Camera");
  c.Register<platform::Light>("Light");
  c.Register<platform::LensFlare>("LensFlare");
  c.Register<platform::MeshRenderer>("MeshRenderer");
  c.Register<platform::SkinnedMeshRenderer>("SkinnedMeshRenderer");
  c.Register<platform::LineRenderer>("LineRenderer");
  c.Register<platform::TextMesh>("TextMesh");
  db.assetTypes().Register<platform::AnimatorController>("AnimatorController");
  // The one guarded entry: if "Material" is already registered, that type stays and
  // `MaterialAsset` is not added. The other entries here are added without a check.
  if (!db.assetTypes().Has("Material")) db.assetTypes().Register<platform::MaterialAsset>("Material");
  platform::RegisterPictureDecoder(db);
  platform::RegisterUiTypes(db);
  platform::RegisterPhysicsTypes(db);
  platform::RegisterARTypes(db);
}

void RegisterShellTypes(platform::AssetDatabase& db) {
  // Goes in as an asset type, while the controllers and installers below are components.
  db.assetTypes().Register<AppState>("AppState");
  auto& c = db.componentTypes();
  c.Register<AppController>("AppController");
  c.Register<ReleaseInit>("ReleaseInit");
  c.Register<ARMonoInstaller>("ARMonoInstaller");
  c.Register<PlacementSurfacesInstaller>("PlacementSurfacesInstaller");
  c.Register<ReleaseUIMonoInstaller>("ReleaseUIMonoInstaller");
  c.Register<AnalyticsTrackingController>("AnalyticsTrackingController");
  c.Register<UIFlowController>("UIFlowController");
  // State hooks have a registry of their own, reached through a free function instead of a member
  // of the database, so these two names are not added to the component types.
  auto& h = platform::StateHookTypes(db);
  h.Register<UIVisibleViewControllerStateBehaviour>("UIVisibleViewControllerStateBehaviour");
  h.Register<UIHiddenViewControllerStateBehaviour>("UIHiddenViewControllerStateBehaviour");
}

// Platform types go in first, then the app shell, then the modules.
void RegisterAllTypes(platform::AssetDatabase& db) {
  RegisterPlatformTypes(db);
  RegisterShellTypes(db);
  // Each module of the app adds its line here.
  RegisterScreenAdaptationTypes(db);
  RegisterUiShellTypes(db);
  RegisterARAppTypes(db);
  RegisterResellersTypes(db);
  RegisterTutorialTypes(db);
  RegisterSunTypes(db);
  RegisterProductTypes(db);
  RegisterScreensTypes(db);
}

}  // namespace parvel
