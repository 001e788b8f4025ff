/*
 * Turns score text into notes, chords and drum steps. The three line readers split their text with
 * Tokens and take a token's position as its time, so holds and rests must be counted too.
 * ReadPitch reads the start shared by note and chord names and leaves the rest to its caller. A
 * bad token throws, so no half-read part is returned.
 */
#include "tools/synth/score.h"

#include <fmt/format.h>

#include <sstream>
#include <stdexcept>

namespace leapgrid::synth {
namespace {

std::vector<std::string> Tokens(std::string_view line) {
  std::string text(line);
  for (char& c : text) {
    if (c == '|') c = ' ';  // bar lines are for reading only
  }
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string token;
  while (in >> token) out.push_back(token);
  return out;
}

// Capitals only; -1 makes ReadPitch throw.
int PitchClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Letter and accidental; returns the characters used.
size_t ReadPitch(std::string_view name, int& pitch) {
  if (name.empty() || PitchClass(name[0]) < 0) throw std::invalid_argument(fmt::format("\"{}\" is not a note", name));
  pitch = PitchClass(name[0]);
  if (name.size() > 1 && name[1] == '#') {
    ++pitch;
    return 2;
  }
  if (name.size() > 1 && name[1] == 'b') {
    // May leave 0 to 11: Cb gives -1 and B# gives 12. NoteNumber needs that to cross the octave,
    // while ReadChords wraps it.
    --pitch;
    return 2;
  }
  return 1;
}

}  // namespace

int NoteNumber(std::string_view name) {
  int pitch = 0;
  const size_t used = ReadPitch(name, pitch);
  const std::string_view octave = name.substr(used);
  if (octave.size() != 1 || octave[0] < '0' || octave[0] > '9') {
    throw std::invalid_argument(fmt::format("\"{}\" needs an octave 0 to 9", name));
  }
  // Octave 0 starts at 12, so Bb3 is 12 * (3 + 1) + 10 = 58.
  return 12 * (octave[0] - '0' + 1) + pitch;
}

std::vector<ScoreNote> ReadMelody(std::string_view line) {
  std::vector<ScoreNote> notes;
  // True only while a note sounds, which also guarantees that notes is not empty when a hold
  // reaches back(). In "C4 - . -" the note gets length 2 and the last hold only passes time.
  bool holding = false;
  int step = 0;
  for (const std::string& token : Tokens(line)) {
    if (token == "-") {
      if (holding) ++notes.back().length;
    } else if (token == ".") {
      holding = false;
    } else {
      notes.push_back({step, 1, static_cast<double>(NoteNumber(token))});
      holding = true;
    }
    ++step;
  }
  return notes;
}

std::vector<Chord> ReadChords(std::string_view line) {
  std::vector<Chord> chords;
  for (const std::string& token : Tokens(line)) {
    Chord chord;
    const size_t used = ReadPitch(token, chord.root);
    // Adding 12 first keeps the remainder from going negative: Cb becomes 11.
    chord.root = (chord.root + 12) % 12;
    const std::string_view rest = std::string_view(token).substr(used);
    if (rest == "m") {
      chord.minor = true;
    } else if (!rest.empty()) {
      throw std::invalid_argument(fmt::format("\"{}\" is not a chord (C, Am, F#m, Bb)", token));
    }
    chords.push_back(chord);
  }
  return chords;
}

std::vector<int> ReadDrums(std::string_view line, char kind) {
  std::vector<int> steps;
  int step = 0;
  for (const std::string& token : Tokens(line)) {
    // Each token is checked, whatever kind was asked for.
    if (token.size() != 1 || std::string_view("ksh.").find(token[0]) == std::string_view::npos) {
      throw std::invalid_argument(fmt::format("\"{}\" is not a drum (k, s, h or .)", token));
    }
    if (token[0] == kind) steps.push_back(step);
    ++step;
  }
  return steps;
}

}  // namespace leapgrid::synth
