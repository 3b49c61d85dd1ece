#pragma once
// A headless OpenGL ES 3 context through EGL: the surfaceless platform where the driver offers
// it, else the default display with a 1x1 pbuffer. A window surface would be another seam here.
#include <string>

namespace platform::gles {

class EglContext {
 public:
  // Throws RenderError naming what is missing (display, ES 3 config, context).
  EglContext();
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  void MakeCurrent();
  const std::string& description() const { return description_; }

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;  // pbuffer, only without surfaceless support
  std::string description_;
};

}  // namespace platform::gles
