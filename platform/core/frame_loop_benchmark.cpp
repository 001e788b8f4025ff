// Frames per second of the engine's dispatch alone: N objects, each with one
// component that does a little work in FixedUpdate, Update and LateUpdate,
// at one fixed step per frame. Shows the core's overhead per object.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

class Busy : public Component {
 public:
  float sum = 0;

 protected:
  void FixedUpdate() override { sum += transform().position().x; }
  void Update() override { sum += 1.0f; }
  void LateUpdate() override { sum -= 1.0f; }
};

void BM_Frame(benchmark::State& state) {
  ManualClock clock;
  Engine engine(clock);
  Scene& scene = engine.scene();
  GameObject& root = scene.CreateGameObject("Level");
  for (int64_t i = 0; i < state.range(0); ++i) {
    GameObject& o = scene.CreateGameObject("Cell", &root.transform());
    o.transform().SetLocalPosition({static_cast<float>(i % 16), static_cast<float>(i / 16), 0});
    o.AddComponent<Busy>();
  }
  RunFrames(engine, clock, 2, kFixedStep);
  for (auto _ : state) {
    clock.Advance(kFixedStep);
    engine.Frame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Arg(64)->Arg(256)->Arg(1024);

}  // namespace
}  // namespace leapgrid
