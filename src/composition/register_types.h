#pragma once

namespace platform {
class AssetDatabase;
}

namespace parvel {

// Registers every component, asset and state-hook type the content may name.
void RegisterAllTypes(platform::AssetDatabase& db);
// The platform's own types (camera, renderers, animator, scene context, ...).
void RegisterPlatformTypes(platform::AssetDatabase& db);
// The app shell: states, controller, start-up, installers, screens.
void RegisterShellTypes(platform::AssetDatabase& db);

}  // namespace parvel
