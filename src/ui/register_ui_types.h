#pragma once
// Lists, grids, tabs and radio groups by name, for the screen templates.
namespace platform {
class AssetDatabase;
}

namespace parvel {
void RegisterUiShellTypes(platform::AssetDatabase& db);
}
