#pragma once

namespace platform {
class AssetDatabase;
}

namespace parvel {

// The sun's asset and component types by their authored names, and the light data types the sun
// templates use when nothing registered them yet.
void RegisterSunTypes(platform::AssetDatabase& db);

}  // namespace parvel
