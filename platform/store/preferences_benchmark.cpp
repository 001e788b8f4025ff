// What a change of a preference costs the thread that makes it, as a volume
// slider drag makes one a frame. The store hands the file to its writer
// thread, which replaces it (with two fsyncs): set LEAPGRID_BENCH_DIR to
// measure on a real disk instead of the temp folder.
//   - BM_PreferenceChange: one change, as the frame pays it;
//   - BM_PreferenceChangeWrittenToTheEnd: one change and its write to the
//     end, what a frame paid while the store wrote on the main thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/preferences.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

std::filesystem::path BenchmarkParent() {
  const char* named = std::getenv("LEAPGRID_BENCH_DIR");
  return named != nullptr && *named != '\0' ? std::filesystem::path(named) : std::filesystem::temp_directory_path();
}

// A store holding what a player's settings hold, plus a few downloaded videos.
void Fill(PreferenceStore& store) {
  store.SetInt("MusicToggle", 1);
  store.SetInt("SoundToggle", 1);
  store.SetFloat("EffectVolume", 0.8f);
  store.SetString("Language", "en");
  store.SetString("LocalVideo", R"({"0":"/data/video/0.mp4","1":"/data/video/1.mp4","2":"/data/video/2.mp4"})");
  store.Finish();
}

void BM_PreferenceChange(benchmark::State& state) {
  ScopedTempFolder folder("leapgrid-bench", BenchmarkParent());
  PreferenceStore store(folder.path() / PreferenceStore::kFileName);
  Fill(store);
  int step = 0;
  for (auto _ : state) store.SetFloat("MusicVolume", static_cast<float>(++step % 1000) / 1000.0f);
  store.Finish();
}
BENCHMARK(BM_PreferenceChange)->Unit(benchmark::kMicrosecond);

void BM_PreferenceChangeWrittenToTheEnd(benchmark::State& state) {
  ScopedTempFolder folder("leapgrid-bench", BenchmarkParent());
  PreferenceStore store(folder.path() / PreferenceStore::kFileName);
  Fill(store);
  int step = 0;
  for (auto _ : state) {
    store.SetFloat("MusicVolume", static_cast<float>(++step % 1000) / 1000.0f);
    store.Finish();
  }
}
BENCHMARK(BM_PreferenceChangeWrittenToTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace leapgrid
