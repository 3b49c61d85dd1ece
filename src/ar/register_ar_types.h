#pragma once

namespace platform {
class AssetDatabase;
}

namespace parvel {
// Registers GroundController, WallController, WallRenderer, ShadowRenderer, ARPointCloudRenderer.
void RegisterARAppTypes(platform::AssetDatabase& db);
}  // namespace parvel
