// A writer process is killed with SIGKILL at random moments while it flushes
// again and again (the main thread handing images over, the writer thread
// writing them); after every kill the save file must still load, holding one
// whole state that the writer made, and no state older than one whose write
// had finished.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "data/save_store_test_fixture.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

using GDM = GameDataManager;

// Runs in the child: continues from the file on disk and flushes states whose
// keys must always agree with each other. The first state is reported once it
// is on disk, every later one once it is handed to the writer thread. Never
// returns.
[[noreturn]] void WriteUntilKilled(SaveStoreTest& test, int reportFd) {
  log::SetEnabled(false);
  test.PointStoreAtFolder();
  GDM::GameStartLoadData();
  if (GDM::isStopSaveToFile) ::_exit(3);
  for (int32_t state = GDM::playerData.coin + 1;; ++state) {
    const bool first = state == GDM::playerData.coin + 1;
    GDM::playerData.coin = state;
    GDM::likeDic = {{1, state}};
    // A growing list, so the file changes size from one state to the next.
    GDM::passedLevelIds.assign(static_cast<size_t>(state % 97), state);
    GDM::SavePlayerData();
    GDM::SaveLikeDic();
    GDM::SavePassedLevelId();
    GDM::OnFrame();
    if (first) GDM::FinishWriting();
    if (GDM::lastWriteError) ::_exit(4);
    if (::write(reportFd, &state, sizeof state) != sizeof state) ::_exit(5);
  }
}

TEST_F(SaveStoreTest, FileSurvivesAKilledWriter) {
  GDM::GameStartLoadData();
  // State 0, in the same shape as every later state.
  GDM::likeDic = {{1, 0}};
  GDM::SaveLikeDic();
  GDM::OnFrame();
  // Also stops the writer thread: the children are forked from this one.
  GDM::FinishWriting();
  ASSERT_TRUE(std::filesystem::exists(SavePath()));
  std::random_device seeds;
  const unsigned seed = seeds();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 8000);

  int32_t lastLoaded = 0;
  for (int round = 0; round < 60; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      WriteUntilKilled(*this, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // Once the writer has its first state on disk, kill it at a random moment.
    int32_t value = 0;
    const bool started = ::read(pipeFds[0], &value, sizeof value) == sizeof value;
    const int32_t durable = value;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started && WIFSIGNALED(status)) << "the writer stopped by itself, exit " << WEXITSTATUS(status);

    // States the writer handed over before it died; the next one may also
    // have reached the disk before the report did.
    int32_t reported = value;
    while (::read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
    ::close(pipeFds[0]);

    PointStoreAtFolder();
    SaveFile::Document stored;
    ASSERT_NO_THROW(stored = FileDocument()) << "round " << round;
    const int32_t coin = stored["PlayerData"]["coin"];
    EXPECT_GT(coin, lastLoaded) << "round " << round;
    EXPECT_GE(coin, durable) << "a finished write was lost, round " << round;
    EXPECT_LE(coin, reported + 1) << "round " << round;
    EXPECT_EQ(stored["LikeDic"], (Json{{"1", coin}})) << "keys from different states, round " << round;
    EXPECT_EQ(stored["PassedLevelId"].size(), static_cast<size_t>(coin % 97)) << "round " << round;
    lastLoaded = coin;
  }
  EXPECT_GT(lastLoaded, 0) << "the writer never got a state written";
}

}  // namespace
}  // namespace leapgrid
