#pragma once
// Failures of the renderer that the caller can report: no display, no context, a shader that
// does not compile, a picture that cannot be written. The message names what is missing.
#include <stdexcept>

namespace platform {

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
