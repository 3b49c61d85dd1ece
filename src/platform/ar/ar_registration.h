#pragma once

namespace platform {
class AssetDatabase;
// Registers the AR components for content files: ARSession, ARCamera, ARPlaneManager, ARPlane,
// ARRaycastManager, ARPointCloudManager, ARPointCloud, ARPointCloudParticleVisualizer.
void RegisterARTypes(AssetDatabase& db);
}  // namespace platform
