/*
 * Fills the database's two registries, first the component types and then the asset types, by
 * pairing a C++ class with the string content uses for it. The strings are literals, so renaming a
 * class leaves its authored name as it was, while changing a string breaks content that still uses
 * the old one.
 */
#include "platform/ui/ui_types.h"

#include "platform/content/asset_database.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/video_player.h"

namespace platform {

void RegisterUiTypes(AssetDatabase& db) {
  // Bound by reference so the entries land in the database's own registry.
  auto& c = db.componentTypes();
  c.Register<RectTransform>("RectTransform");
  c.Register<Canvas>("Canvas");
  c.Register<CanvasScaler>("CanvasScaler");
  c.Register<CanvasGroup>("CanvasGroup");
  c.Register<Image>("Image");
  c.Register<RawImage>("RawImage");
  c.Register<Text>("Text");
  c.Register<Button>("Button");
  c.Register<Toggle>("Toggle");
  c.Register<Slider>("Slider");
  c.Register<InputField>("InputField");
  c.Register<ScrollRect>("ScrollRect");
  c.Register<RectMask>("RectMask");
  c.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  c.Register<LayoutElement>("LayoutElement");
  c.Register<ClipPlayer>("ClipPlayer");
  c.Register<VideoPlayer>("VideoPlayer");
  auto& a = db.assetTypes();
  a.Register<DeviceProfile>("DeviceProfile");
  a.Register<Sprite>("Sprite");
  a.Register<VideoClip>("VideoClip");
}

}  // namespace platform
