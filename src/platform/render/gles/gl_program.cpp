/*
 * Turns GLSL source into shader and program names, which the caller then owns. LinkProgram
 * compiles both stages through CompileShader, and a failure in either deletes what was made so far
 * before RenderError goes out.
 */
#include "platform/render/gles/gl_program.h"

#include "platform/render/render_error.h"

namespace platform::gles {

GLuint CompileShader(GLenum type, const std::string& name, const std::string& source) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    // The log belongs to the shader, so it is copied before the shader is deleted.
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw RenderError("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                      " does not compile: " + log);
  }
  return s;
}

GLuint LinkProgram(const std::string& name, const std::string& vs, const std::string& fs) {
  const GLuint v = CompileShader(GL_VERTEX_SHADER, name, vs);
  GLuint f = 0;
  try {
    f = CompileShader(GL_FRAGMENT_SHADER, name, fs);
  } catch (...) {
    glDeleteShader(v);
    throw;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Shaders attached to a program are only marked here and go when the program does, so the caller
  // has one name to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw RenderError("shader program " + name + " does not link: " + log);
  }
  return p;
}

}  // namespace platform::gles
