// A small score format for the music: every part is a line of steps (eighth
// notes unless the track says otherwise), one token per step.
//
//   melody and bass:  a note name (C4, F#5, Bb3), "-" holds the note before,
//                     "." is a rest
//   chords:           a chord name per bar (C, Am, F#m, Bb) for the bass
//                     and the arpeggio that follow it
//   drums:            k kick, s snare, h hat, . nothing
//
// Bars may be separated by "|" for reading; it counts as nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace leapgrid::synth {

struct ScoreNote {
  int step = 0;        // where it starts
  int length = 1;      // in steps
  double midi = 0.0;   // note number
};

struct Chord {
  int root = 0;  // pitch class, 0 = C
  bool minor = false;
};

// Throws std::invalid_argument naming the bad token.
std::vector<ScoreNote> ReadMelody(std::string_view line);
std::vector<Chord> ReadChords(std::string_view line);
// The drum hits of one kind ('k', 's' or 'h') as steps.
std::vector<int> ReadDrums(std::string_view line, char kind);
// The MIDI number of a note name such as "C4" (60) or "Bb3" (58).
int NoteNumber(std::string_view name);

}  // namespace leapgrid::synth
