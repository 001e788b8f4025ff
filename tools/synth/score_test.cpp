/*
 * Pins the reading rules of the score format: names to numbers, holds and rests to lengths, chords
 * to pitch classes, and which tokens are refused.
 */
#include "tools/synth/score.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace leapgrid::synth {
namespace {

TEST(Score, NoteNamesAreMidiNumbers) {
  const std::pair<const char*, int> cases[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Bb3", 58}, {"B5", 83}, {"C0", 12}};
  for (const auto& [name, number] : cases) EXPECT_EQ(NoteNumber(name), number) << name;
  // In turn: an unknown letter, no octave, a two-digit octave, a lower-case letter, an unknown
  // accidental and no text at all.
  for (const char* bad : {"H4", "C", "C10", "c4", "Cx4", ""}) EXPECT_THROW(NoteNumber(bad), std::invalid_argument) << bad;
}

TEST(Score, HoldsLengthenTheNoteBeforeAndRestsEndIt) {
  // Steps run from 0 to 8 across the bar line, rests and holds included, which puts E4 at 4 and G4
  // at 6.
  const std::vector<ScoreNote> notes = ReadMelody("C4 - - . E4 | - G4 . -");
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].step, 0);
  EXPECT_EQ(notes[0].length, 3);
  EXPECT_EQ(notes[1].step, 4);
  EXPECT_EQ(notes[1].length, 2);  // the bar line counts as nothing
  EXPECT_EQ(notes[2].step, 6);
  EXPECT_EQ(notes[2].length, 1);  // a hold after a rest holds nothing
  EXPECT_DOUBLE_EQ(notes[2].midi, 67.0);
}

TEST(Score, ChordsAndDrums) {
  const std::vector<Chord> chords = ReadChords("C Am | F#m Bb");
  ASSERT_EQ(chords.size(), 4u);
  EXPECT_EQ(chords[1].root, 9);
  EXPECT_TRUE(chords[1].minor);
  EXPECT_EQ(chords[2].root, 6);
  EXPECT_EQ(chords[3].root, 10);
  EXPECT_FALSE(chords[3].minor);
  // What follows the root must be exactly "m"; starting with it is not enough.
  EXPECT_THROW(ReadChords("Cmaj7"), std::invalid_argument);
  EXPECT_EQ(ReadDrums("k h s h | k . s h", 'k'), (std::vector<int>{0, 4}));
  EXPECT_EQ(ReadDrums("k h s h | k . s h", 's'), (std::vector<int>{2, 6}));
  // The x is refused even though only kicks are asked for.
  EXPECT_THROW(ReadDrums("k x", 'k'), std::invalid_argument);
}

}  // namespace
}  // namespace leapgrid::synth
