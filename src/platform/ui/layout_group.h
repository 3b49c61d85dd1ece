#pragma once
// Stacks the active children of its node from the top, with padding and spacing; the children
// take the full inner width. With fitHeight the node's own height follows its children (the
// content of a scrolling list).
#include "platform/scene/component.h"

namespace platform {

// A child's height for the layout, and whether the layout skips it.
class LayoutElement : public ComponentOf<LayoutElement> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Optional("preferredHeight", preferredHeight);
    v.Optional("ignoreLayout", ignoreLayout);
  }
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  float preferredHeight = -1.f;  // below 0: the child's own height
  bool ignoreLayout = false;
};

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;
  // Places the children (and sizes this node with fitHeight); run by the toolkit every frame.
  void Apply();

  float paddingLeft = 0.f;
  float paddingRight = 0.f;
  float paddingTop = 0.f;
  float paddingBottom = 0.f;
  float spacing = 0.f;
  bool controlChildWidth = true;
  bool fitHeight = false;
};

}  // namespace platform
