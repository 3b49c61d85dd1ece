/*
 * Opens an EGL display, picks a configuration, creates an OpenGL ES 3 context and leaves it
 * current on the constructing thread. The constructor fills the handles as it goes, and
 * MakeCurrent and the destructor work from them. A null surface_ means the context runs without a
 * surface, which the display must support by extension. A step that fails throws RenderError.
 */
#include "platform/render/gles/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <sstream>

#include "platform/render/render_error.h"

namespace platform::gles {

namespace {
// Gives error codes in the form the EGL headers use, so 12289 reads 0x3001.
std::string Hex(EGLint e) {
  std::ostringstream s;
  s << "0x" << std::hex << e;
  return s.str();
}
// Matches whole names in a space-separated list: a hit counts only between spaces or the ends of
// the list, so EGL_KHR_image is not found inside EGL_KHR_image_base. A null list has no
// extensions.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}
}  // namespace

GlContext::GlContext() {
  // Without a display this asks for the client extensions, and the answer is null where EGL does
  // not support that query.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  EGLDisplay display = EGL_NO_DISPLAY;
  bool surfaceless = false;
  if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    // The function belongs to an extension, so it is looked up at run time; if it is absent, the
    // default display is tried below.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay)
      display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    surfaceless = display != EGL_NO_DISPLAY;
  }
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY)
    throw RenderError("no EGL display (neither the surfaceless platform nor a default display)");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor))
    throw RenderError("the EGL display cannot be initialised (EGL error " + Hex(eglGetError()) + ")");
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) throw RenderError("EGL offers no OpenGL ES API");

  // The pbuffer bit lets the same configuration serve the 1x1 surface below. No depth is asked
  // for, since frames are drawn into framebuffers with their own depth.
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES3_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed and still match nothing, hence the test of count.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
    throw RenderError("EGL has no OpenGL ES 3 configuration on this display");
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT)
    throw RenderError("no OpenGL ES 3 context (EGL error " + Hex(eglGetError()) + ")");
  context_ = context;
  // This is an extension of the display, so it can be queried only once the display is
  // initialised.
  const bool noSurface = HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  if (!noSurface) {
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display, config, pbufferAttribs);
    if (surface_ == EGL_NO_SURFACE) {
      // The destructor does not run for a constructor that throws, so the context is destroyed
      // here.
      eglDestroyContext(display, context);
      context_ = nullptr;
      throw RenderError("no EGL pbuffer surface (EGL error " + Hex(eglGetError()) + ")");
    }
  }
  MakeCurrent();
  description_ = std::string("EGL ") + std::to_string(major) + "." + std::to_string(minor) +
                 (surfaceless ? " surfaceless" : " default display") + (noSurface ? "" : " + pbuffer");
}

GlContext::~GlContext() {
  if (!display_) return;
  // A context that is still current is only marked for destruction, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
  // The display is shared by every context of the process; it stays initialised.
  eglReleaseThread();
}

// Without a pbuffer surface_ is null, which is EGL_NO_SURFACE for both drawing and reading.
void GlContext::MakeCurrent() {
  if (!eglMakeCurrent(display_, surface_, surface_, context_))
    throw RenderError("the OpenGL ES context cannot be made current (EGL error " + Hex(eglGetError()) + ")");
}

// Headless: nothing to size.
void GlContext::SizeWindow(int, int) {}

}  // namespace platform::gles
