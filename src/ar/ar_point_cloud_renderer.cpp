#include "ar/ar_point_cloud_renderer.h"

#include <algorithm>

#include "platform/ar/ar_point_cloud.h"
#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "state/app_controller.h"

namespace parvel {

void ARPointCloudRenderer::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void ARPointCloudRenderer::Inject(platform::Container& c) {
  _appController = c.TryResolve<AppController>();
}

void ARPointCloudRenderer::Start() {
  _aRPointCloudParticleVisualizer = GetComponent<platform::ARPointCloudParticleVisualizer>();
  if (_appController)
    subscriptions_ += _appController->didChangeState.Subscribe(this, &ARPointCloudRenderer::OnStateChanged);
}

// The subscription lasts for the component's life; it ends with it, so that the state holder
// never calls a destroyed renderer.
void ARPointCloudRenderer::OnDestroy() {
  subscriptions_.Clear();
}

void ARPointCloudRenderer::OnStateChanged(const AppState* state) {
  if (!_aRPointCloudParticleVisualizer) return;
  _aRPointCloudParticleVisualizer->SetEnabled(
      std::find(_activeInState.begin(), _activeInState.end(), state) != _activeInState.end());
}

}  // namespace parvel
