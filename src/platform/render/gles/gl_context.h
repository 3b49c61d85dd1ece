#pragma once
// The OpenGL ES 3 context the backend draws with. Natively headless EGL (egl_context.cpp): the
// surfaceless platform where the driver offers it, else the default display with a 1x1 pbuffer.
// In the browser the page's canvas as WebGL2 (web/webgl_context.cpp), which is also a window
// that the drawn frame is presented to.
#include <string>

namespace platform::gles {

class GlContext {
 public:
  // Throws RenderError naming what is missing (display, ES 3 config, context).
  GlContext();
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent();
  const std::string& description() const { return description_; }
  // Whether framebuffer 0 is a window someone sees (the page's canvas); sized to the frame.
  bool hasWindow() const { return window_; }
  void SizeWindow(int width, int height);

 private:
  [[maybe_unused]] void* display_ = nullptr;  // EGL only
  void* context_ = nullptr;
  [[maybe_unused]] void* surface_ = nullptr;  // EGL pbuffer, only without surfaceless support
  std::string description_;
  bool window_ = false;
};

}  // namespace platform::gles
