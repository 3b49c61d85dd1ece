#pragma once
namespace platform {
class AssetDatabase;
}

namespace parvel {

// The screens of the flow, by the names their templates use.
void RegisterScreensTypes(platform::AssetDatabase& db);

}  // namespace parvel
