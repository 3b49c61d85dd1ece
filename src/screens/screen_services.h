#pragma once
// Services of the AR group that screens reach through their container. The UI group may start
// before the AR work is wired, so the screens take what is bound and fail only when an action
// needs a missing one.
#include <stdexcept>
#include <string>

namespace parvel {

template <typename T>
T& Require(T* service, const char* screen, const char* what) {
  if (!service) throw std::runtime_error(std::string(screen) + ": no " + what + " bound");
  return *service;
}

}  // namespace parvel
