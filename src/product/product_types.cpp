/*
 * Ties type names to C++ classes in one database: asset types go to the asset registry, parts and
 * animators to the component registry, and the glTF loader is attached last. The function keeps no
 * state of its own; everything lands in the database passed in. Apart from MaterialAsset, a class
 * is registered under its own name.
 */
#include "product/product_types.h"

#include "platform/content/asset_database.h"
#include "platform/render/gltf_loader.h"
#include "platform/render/material_asset.h"
#include "product/animation_identifier.h"
#include "product/box_volume.h"
#include "product/color_applicant.h"
#include "product/color_identifier.h"
#include "product/color_scheme.h"
#include "product/motion_animators.h"
#include "product/product.h"
#include "product/product_component.h"
#include "product/product_controller.h"
#include "product/product_family.h"
#include "product/renderer_reference.h"
#include "product/repeat_axe_behaviour.h"
#include "product/repeat_axe_fill_behaviour.h"
#include "product/scale_animator.h"
#include "product/scale_axe_behaviour.h"
#include "product/scale_tile_material_util.h"
#include "product/shutter_animator.h"
#include "product/snap_behaviours.h"
#include "product/trigger_animator.h"

namespace parvel {

// Only Material is tested for an earlier registration, so a second call on the same database would
// register all the other names again.
void RegisterProductTypes(platform::AssetDatabase& db) {
  auto& assets = db.assetTypes();
  // A Material type that is already present stays in place, whichever class it stands for.
  if (!assets.Has("Material")) assets.Register<platform::MaterialAsset>("Material");
  assets.Register<ColorIdentifier>("ColorIdentifier");
  assets.Register<ColorScheme>("ColorScheme");
  assets.Register<AnimationIdentifier>("AnimationIdentifier");
  assets.Register<ProductFamily>("ProductFamily");

  // A component class gets its name here, one line each; ScaleAxeSimpleBehaviour, RepeaterAnimator
  // and BatchMaterialCreator come from headers named after another class.
  auto& c = db.componentTypes();
  c.Register<BoxVolume>("BoxVolume");
  c.Register<Product>("Product");
  c.Register<ProductComponent>("ProductComponent");
  c.Register<ProductController>("ProductController");
  c.Register<RepeatAxeBehaviour>("RepeatAxeBehaviour");
  c.Register<RepeatAxeFillBehaviour>("RepeatAxeFillBehaviour");
  c.Register<ScaleAxeBehaviour>("ScaleAxeBehaviour");
  c.Register<ScaleAxeSimpleBehaviour>("ScaleAxeSimpleBehaviour");
  c.Register<SnapAxeBehaviour>("SnapAxeBehaviour");
  c.Register<SnapEdgeBoneBehaviour>("SnapEdgeBoneBehaviour");
  c.Register<SnapToPointBehaviour>("SnapToPointBehaviour");
  c.Register<StretchArmsToPointBehaviour>("StretchArmsToPointBehaviour");
  c.Register<ScaleTileMaterialUtil>("ScaleTileMaterialUtil");
  c.Register<ScaleAnimator>("ScaleAnimator");
  c.Register<RepeaterAnimator>("RepeaterAnimator");
  c.Register<TranslationAnimator>("TranslationAnimator");
  c.Register<SimpleTranslationAnimator>("SimpleTranslationAnimator");
  c.Register<RotationAnimator>("RotationAnimator");
  c.Register<SnapTranslationAnimator>("SnapTranslationAnimator");
  c.Register<ShutterAnimator>("ShutterAnimator");
  c.Register<BlendShapeAnimator>("BlendShapeAnimator");
  c.Register<TriggerAnimator>("TriggerAnimator");
  c.Register<ColorApplicant>("ColorApplicant");
  c.Register<RendererReference>("RendererReference");
  // Its Load just reads four strings and GenerateMaterials is empty, so this entry lets nodes
  // carry the data and nothing more.
  c.Register<BatchMaterialCreator>("BatchMaterialCreator");

  platform::RegisterGltfLoader(db);
}

}  // namespace parvel
