/*
 * Switches between the sun node and the interior lamps, using the engine's killSwitch to hold its
 * Update and node activity to show or hide each side.
 */
#include "sun/real_sun_ar_switcher.h"

#include "platform/content/field_loader.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "sun/real_sun_ar.h"

namespace parvel {

void RealSunARSwitcher::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void RealSunARSwitcher::Awake() {
  realSunARGameObject = realSunAREngine ? realSunAREngine->node() : nullptr;
}

void RealSunARSwitcher::Disable_Sun_Enable_Lamps() {
  if (realSunAREngine) {
    // Resetting clears the engine's initialised state, so the sun measures north afresh when it
    // returns. Without forceSunRecalculation it resumes with the last applied offset.
    if (forceSunRecalculation) realSunAREngine->Reseter();
    realSunAREngine->killSwitch = true;
  }
  if (realSunARGameObject) realSunARGameObject->SetActive(false);
  if (interiorLighting) interiorLighting->SetActive(true);
}

void RealSunARSwitcher::Disable_Lamps_Enable_Sun() {
  if (interiorLighting) interiorLighting->SetActive(false);
  if (realSunARGameObject) realSunARGameObject->SetActive(true);
  if (realSunAREngine) realSunAREngine->killSwitch = false;
}

}  // namespace parvel
