// The music: short songs of melody, bass, a quiet arpeggio and drums, played
// once and then again after the sound manager's pause. Each ends on its home
// chord so the pause before the repeat sounds meant. Scores are in the form of
// score.h; the arrangement (instruments and levels) is shared.
#include <algorithm>
#include <string>

#include "tools/synth/clip.h"
#include "tools/synth/score.h"

namespace leapgrid::synth {
namespace {

struct Song {
  const char* name;
  const char* what;
  double bpm;
  const char* chords;  // one per bar (8 steps)
  const char* melody;
  const char* bassPattern;  // 8 steps over each chord: 1 root, 5 fifth, 8 octave, - hold, . rest
  const char* drums;        // 8 steps, repeated every bar but the last
  bool softLead;            // a triangle lead instead of a square one
};

constexpr int kStepsPerBar = 8;
constexpr double kTailSeconds = 2.5;  // the last chord rings out

double StepSeconds(const Song& song) { return 60.0 / song.bpm / 2.0; }

Tone Lead(bool soft, double hz, double seconds) {
  return Osc(soft ? Wave::Triangle : Wave::Square, hz, seconds, soft ? 0.45 : 0.26)
      .Duty(0.25)
      .Attack(0.01)
      .Decay(0.25)
      .Sustain(0.55)
      .Release(std::min(0.06, seconds * 0.3))
      .Vibrato(5.5, seconds > 0.5 ? 0.12 : 0.0)
      .LowPass(3200);
}

Voices Melody(const Song& song) {
  const double step = StepSeconds(song);
  const std::vector<ScoreNote> notes = ReadMelody(song.melody);
  Voices out;
  for (size_t i = 0; i < notes.size(); ++i) {
    // The last note rings into the tail.
    const double seconds = notes[i].length * step * 0.95 + (i + 1 == notes.size() ? kTailSeconds * 0.6 : 0.0);
    out.push_back({notes[i].step * step, Lead(song.softLead, NoteHz(notes[i].midi), seconds)});
  }
  return out;
}

int ChordTone(const Chord& chord, char degree) {
  switch (degree) {
    case '1': return chord.root;
    case '3': return chord.root + (chord.minor ? 3 : 4);
    case '5': return chord.root + 7;
    case '8': return chord.root + 12;
    default: return chord.root;
  }
}

Voices Bass(const Song& song, const std::vector<Chord>& chords) {
  const double step = StepSeconds(song);
  const std::string pattern = song.bassPattern;
  Voices out;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const bool last = bar + 1 == chords.size();
    for (int s = 0; s < kStepsPerBar; ++s) {
      const char c = pattern[static_cast<size_t>(s)];
      if (c == '-' || c == '.') continue;
      int length = 1;
      while (s + length < kStepsPerBar && pattern[static_cast<size_t>(s + length)] == '-') ++length;
      if (last && s > 0) break;  // the last bar holds its root
      const double seconds = last ? kStepsPerBar * step + kTailSeconds : length * step * 0.9;
      const Tone note = Osc(Wave::Triangle, NoteHz(36 + ChordTone(chords[bar], c)), seconds, 0.35).Sustain(0.6);
      out.push_back({(static_cast<double>(bar) * kStepsPerBar + s) * step,
                     last ? note.Decay(1.0).Release(1.2) : note.Decay(0.3).Release(0.03)});
    }
  }
  return out;
}

// A quiet rising arpeggio of the chord, an octave above the middle.
Voices Arpeggio(const Song& song, const std::vector<Chord>& chords) {
  const double step = StepSeconds(song);
  const char degrees[] = {'1', '3', '5', '8', '5', '3', '1', '3'};
  const Tone pluck = Osc(Wave::Square, 0, step * 0.8, 0.06).Duty(0.125).Decay(0.08).LowPass(2500);
  Voices out;
  for (size_t bar = 0; bar + 1 < chords.size(); ++bar) {
    for (int s = 0; s < kStepsPerBar; ++s) {
      out.push_back({(static_cast<double>(bar) * kStepsPerBar + s) * step,
                     pluck.Pitch(NoteHz(60 + ChordTone(chords[bar], degrees[s])))});
    }
  }
  // The closing chord, held.
  const Chord& home = chords.back();
  const double homeAt = static_cast<double>(chords.size() - 1) * kStepsPerBar * step;
  const double heldSeconds = kStepsPerBar * step + kTailSeconds;
  const Tone held = Osc(Wave::Triangle, 0, heldSeconds, 0.12).Attack(0.02).Decay(1.2).Sustain(0.3).Release(1.5);
  for (char degree : {'1', '3', '5'}) out.push_back({homeAt, held.Pitch(NoteHz(60 + ChordTone(home, degree)))});
  return out;
}

Voices Drums(const Song& song, size_t bars) {
  const double step = StepSeconds(song);
  const Tone kick = Osc(Wave::Sine, 130, 0.2, 0.6).Glide(42).Attack(0.001).Decay(0.07);
  const Tone snare = Osc(Wave::Noise, 0, 0.16, 0.3).Attack(0.001).Decay(0.05).HighPass(900).LowPass(7000);
  const Tone snareBody = Osc(Wave::Sine, 210, 0.08, 0.2).Glide(160).Decay(0.03);
  const Tone hat = Osc(Wave::Noise, 0, 0.04, 0.1).Attack(0.0005).Decay(0.012).HighPass(6000);
  uint32_t seed = 100;
  Voices out;
  for (size_t bar = 0; bar + 1 < bars; ++bar) {
    const double at = static_cast<double>(bar) * kStepsPerBar * step;
    for (int s : ReadDrums(song.drums, 'k')) out.push_back({at + s * step, kick});
    for (int s : ReadDrums(song.drums, 's')) {
      out.push_back({at + s * step, snare.Seed(++seed)});
      out.push_back({at + s * step, snareBody});
    }
    for (int s : ReadDrums(song.drums, 'h')) {
      out.push_back({at + s * step, hat.Volume(s % 2 == 0 ? 0.1 : 0.06).Seed(++seed)});
    }
  }
  return out;
}

Clip Render(const Song& song) {
  const std::vector<Chord> chords = ReadChords(song.chords);
  Buffer out = Mix(Melody(song) + Bass(song, chords) + Arpeggio(song, chords) + Drums(song, chords.size()));
  // Every track ends exactly on its bar line plus the tail.
  out.resize(static_cast<size_t>((static_cast<double>(chords.size()) * kStepsPerBar * StepSeconds(song) + kTailSeconds) *
                                 kSampleRate),
             0.0f);
  return {song.name, song.what, std::move(out), kMusicLoudnessDb};
}

// The start screen and the menus: bright, in C major.
const Song kMain{
    "Bgm", "main music (start screen and menus): bright, C major, 112 BPM", 112,
    "C Am F G | C Am F G | F G Em Am | C Am F G | C",
    "E5 - G5 - C6 - G5 - | A5 - - G5 E5 - C5 - | F5 - A5 - C6 - A5 G5 | G5 - - - D5 - . . |"
    "E5 - G5 - C6 - D6 - | E6 - D6 C6 A5 - - . | F5 - A5 C6 D6 - C6 A5 | B5 - - - G5 - . . |"
    "A5 - - C6 A5 - F5 - | B5 - - D6 B5 - G5 - | G5 - B5 - E6 - D6 B5 | C6 - - - A5 - - . |"
    "E5 - G5 - C6 - G5 - | A5 - - G5 E5 - C5 - | F5 - A5 - C6 - D6 - | D6 - B5 - G5 - D5 - |"
    "C6 - - - - - - -",
    "1 - . 1 5 - 8 .", "k h s h k k s h", false};

// In a level: driving, in A minor.
const Song kPlay{
    "BgmLevel", "level music: driving, A minor, 126 BPM", 126,
    "Am F C G | Am F C G | Dm Am F E | Am F C G | Am",
    "A4 - C5 - E5 - A5 - | G5 F5 - E5 - C5 - . | E5 - G5 - C6 - B5 A5 | B5 - - - G5 - . . |"
    "A4 - C5 - E5 - A5 B5 | C6 - B5 A5 - G5 F5 - | E5 - G5 C6 E6 - D6 C6 | D6 - - - B5 - G5 - |"
    "F5 - A5 - D6 - A5 - | E5 - A5 - C6 - A5 - | F5 - A5 - C6 - F6 - | E6 - - - G#5 - B5 - |"
    "A5 - - C6 B5 - A5 - | F5 - - A5 G5 - F5 - | E5 - G5 - C6 - E6 - | D6 - B5 - G5 - B5 - |"
    "A5 - - - - - - -",
    "1 1 8 1 1 1 8 5", "k h s h k h s s", false};

// The level editor: calm, in F major.
const Song kEditor{
    "BgmEditor", "editor music: calm, F major, 92 BPM", 92,
    "F Dm Bb C | F Dm Bb C | F Dm Bb C | F",
    "A4 - - C5 F5 - - E5 | D5 - - - A4 - - . | D5 - F5 - Bb5 - A5 G5 | G5 - - - E5 - - . |"
    "A5 - - G5 F5 - C5 - | D5 - F5 - A5 - - . | Bb5 - A5 - G5 - F5 - | E5 - - - C5 - - . |"
    "F5 - A5 - C6 - - A5 | D6 - - C6 A5 - F5 - | G5 - Bb5 - D6 - C6 Bb5 | A5 - - - G5 - E5 - |"
    "F5 - - - - - - -",
    "1 - - 5 8 - 5 -", "k h h h . h h h", true};

}  // namespace

std::vector<Clip> MakeMusic() { return {Render(kMain), Render(kPlay), Render(kEditor)}; }

}  // namespace leapgrid::synth
