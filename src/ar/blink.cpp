#include "ar/blink.h"

#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/graphic.h"

namespace parvel {

void Blink::Start() {
  _image = node()->GetComponent<platform::Image>();
  if (!_image) _image = node()->GetComponent<platform::RawImage>();
  if (_image) StartTask(Fade());
}

platform::Task Blink::Fade() {
  float alpha = 0.5f;
  // The last alpha written is just below zero, which draws as nothing.
  while (alpha >= 0.f) {
    alpha -= world()->clock().deltaTime;
    _image->SetAlpha(alpha);
    co_await platform::NextFrame();
  }
}

}  // namespace parvel
