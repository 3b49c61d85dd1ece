#pragma once

namespace platform {
class AssetDatabase;
// Registers the toolkit's component and asset types by their authored names.
void RegisterUiTypes(AssetDatabase& db);
}  // namespace platform
