#include "app/release_ui_mono_installer.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"

namespace parvel {

void ReleaseUIMonoInstaller::Load(const nlohmann::json&, platform::LoadContext&) {}

void ReleaseUIMonoInstaller::Remap(platform::Remapper&) {}

void ReleaseUIMonoInstaller::InstallBindings(platform::Container&) {}

}  // namespace parvel
