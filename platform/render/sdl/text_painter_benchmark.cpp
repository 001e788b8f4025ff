// What laying out a long label costs the frame that first shows it: a full
// comment thread (100 comments of mixed Chinese and English, the most the
// level server sends) wrapped in the game's font at two pixel sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/sdl/surface_renderer.h"
#include "platform/render/sdl/text_painter.h"

namespace leapgrid {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string FullThread() {
  std::string thread;
  for (int i = 0; i < 100; ++i) {
    thread += i % 2 ? "跳跃者:\n" : "Ann:\n";
    for (int k = 0; k < 4; ++k) thread += "这一关的锯子太快了, the saws are far too fast 再试一次! ";
    thread += "\n\n";
  }
  return thread;
}

void BM_MeasureFullThread(benchmark::State& state) {
  SurfaceRenderer surface(64, 64);
  TextPainter painter(surface.renderer(), kFont);
  const std::string thread = FullThread();
  const auto fontSize = static_cast<float>(state.range(0));
  float width = 43.0f * fontSize / 2.0f;
  for (auto _ : state) {
    // Another width each time, so no layout is reused.
    width += 1.0f;
    benchmark::DoNotOptimize(painter.Measure(thread, width, fontSize, 1.0f));
    painter.EndFrame();
  }
}
BENCHMARK(BM_MeasureFullThread)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace leapgrid
