#pragma once
// The application-wide registry, the one global of the program: the diagnostic log, the project
// container (platform services every group can resolve) and the containers of the scene groups.
#include <map>
#include <memory>
#include <string>

#include "platform/di/container.h"
#include "platform/log/log.h"

namespace platform {

class Registry {
 public:
  static Registry& Get();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  Log& log() { return log_; }
  Container& project() { return project_; }
  // The container of a scene group, made on first use; its last parent is the project container.
  Container& ContainerFor(const std::string& group);
  Container* FindContainer(const std::string& group);
  void RemoveContainer(const std::string& group);
  // Forgets every binding and group container (between tests, or when a run ends).
  void Reset();

 private:
  Registry();
  ~Registry();

  Log log_;
  Container project_{"project"};
  std::map<std::string, std::unique_ptr<Container>> groups_;
};

}  // namespace platform
