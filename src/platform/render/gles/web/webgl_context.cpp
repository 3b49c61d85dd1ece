// The page's canvas as a WebGL2 context: OpenGL ES 3 for the backend, and the window that each
// drawn frame is presented to.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>

#include "platform/render/gles/gl_context.h"
#include "platform/render/render_error.h"

namespace platform::gles {

namespace {
constexpr const char* kCanvas = "#canvas";
// clang-format off
EM_JS(int, page_offers_ar, (), {
  return Module.parvelXrSupported ? 1 : 0;
});
// clang-format on
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE Handle(void* context) {
  return static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
}
}  // namespace

GlContext::GlContext() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  // The backend draws into framebuffers of its own and copies the frame here: the canvas needs
  // no depth, stencil or multisampling. Where the browser offers AR it keeps an alpha channel:
  // where the canvas itself is the session's layer, the camera picture shows through the
  // frame's transparent clear (an opaque frame stays opaque over the canvas's black). Elsewhere
  // it is opaque, which the page composites for less. A frame is drawn only when it changed, and
  // the canvas shows the last one drawn until then.
  attrs.alpha = page_offers_ar() != 0;
  attrs.depth = false;
  attrs.stencil = false;
  attrs.antialias = false;
  attrs.preserveDrawingBuffer = false;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attrs);
  if (handle <= 0)
    throw RenderError("the browser offers no WebGL2 context on the page's canvas (error " +
                      std::to_string(handle) + ")");
  context_ = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
  window_ = true;
  MakeCurrent();
  description_ = "WebGL2 canvas";
}

GlContext::~GlContext() {
  if (context_) emscripten_webgl_destroy_context(Handle(context_));
}

void GlContext::MakeCurrent() {
  if (emscripten_webgl_make_context_current(Handle(context_)) != EMSCRIPTEN_RESULT_SUCCESS)
    throw RenderError("the WebGL2 context cannot be made current");
}

void GlContext::SizeWindow(int width, int height) {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w != width || h != height) emscripten_set_canvas_element_size(kCanvas, width, height);
}

}  // namespace platform::gles
