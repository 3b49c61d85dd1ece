/*
 * Times World::Step over a group of 100 or 1000 child nodes, each carrying one component that
 * turns its node by a degree about y.
 */
#include <benchmark/benchmark.h>

#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace {

struct Spinner : platform::ComponentOf<Spinner> {
  void Update() override {
    // The rotation is read and written on every update, so each node's transform changes in every
    // frame.
    node()->SetLocalEulerAngles(node()->localEulerAngles() + platform::Vec3(0.f, 1.f, 0.f));
  }
};

// One frame of an idle scene with a few hundred updated components.
void BM_IdleFrame(benchmark::State& state) {
  platform::World world;
  platform::Node* root = world.CreateGroup("Bench");
  for (int i = 0; i < state.range(0); ++i) {
    std::string name = "n";
    name += std::to_string(i);
    root->AddChild(name)->AddComponent<Spinner>();
  }
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_IdleFrame)->Arg(100)->Arg(1000);

}  // namespace
