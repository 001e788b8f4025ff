/*
 * Checks the slot with two sink types, where the dynamic type tells which backend is installed and
 * the written counter tells a fresh object from a used one. The slot is static, so each step
 * starts from what the previous one left.
 */
#include "platform/base/backend_slot.h"

#include <gtest/gtest.h>

#include <memory>

namespace leapgrid {
namespace {

struct Sink {
  // Makes Sink polymorphic, which dynamic_cast needs, and lets a unique_ptr<Sink> delete derived
  // sinks.
  virtual ~Sink() = default;
  int written = 0;
};
struct QuietSink final : Sink {};
struct LoudSink final : Sink {};

using Sinks = BackendSlot<Sink, QuietSink>;

TEST(BackendSlotTest, NeverEmptyAndEveryResetStartsFresh) {
  Sinks::Get().written = 3;  // the default serves from the first call
  EXPECT_EQ(Sinks::Reset().written, 0);
  QuietSink& fresh = Sinks::Reset();
  EXPECT_EQ(&Sinks::Get(), &fresh);

  Sinks::Set(std::make_unique<LoudSink>());
  EXPECT_NE(dynamic_cast<LoudSink*>(&Sinks::Get()), nullptr);

  Sinks::Get().written = 5;
  Sinks::Set(nullptr);
  EXPECT_NE(dynamic_cast<QuietSink*>(&Sinks::Get()), nullptr);
  EXPECT_EQ(Sinks::Get().written, 0);
}

}  // namespace
}  // namespace leapgrid
