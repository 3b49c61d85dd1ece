#pragma once
// Compiling and linking GLSL programs, with the driver's log in the error: shared by the backend's
// draw variants and its side passes.
#include <GLES3/gl3.h>

#include <string>

namespace platform::gles {

// RenderError naming `name` and the stage when the source does not compile.
GLuint CompileShader(GLenum type, const std::string& name, const std::string& source);
// A linked program of the two sources (their shaders released); RenderError naming `name`.
GLuint LinkProgram(const std::string& name, const std::string& vs, const std::string& fs);

}  // namespace platform::gles
