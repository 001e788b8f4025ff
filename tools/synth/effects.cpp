// The game's sound effects. Each recipe is a few tones; times in seconds,
// pitches in hertz or MIDI notes (60 = middle C). Effects are short and
// bright, hazards low and noisy, rewards high and bell-like, so a player
// tells them apart without looking.
#include <functional>

#include "tools/synth/clip.h"

namespace leapgrid::synth {
namespace {

Tone Blip(Wave wave, double hz, double seconds, double volume) {
  Tone t;
  t.wave = wave;
  t.startHz = hz;
  t.seconds = seconds;
  t.volume = volume;
  t.decay = seconds * 0.4;
  t.release = seconds * 0.3;
  return t;
}

// A soft bell: a sine with a quiet fifth above, ringing out.
void Bell(Buffer& out, double at, double note, double seconds, double volume) {
  Tone body = Blip(Wave::Sine, NoteHz(note), seconds, volume);
  body.attack = 0.002;
  body.decay = seconds * 0.3;
  AddTone(out, at, body);
  Tone shimmer = Blip(Wave::Sine, NoteHz(note + 19), seconds * 0.6, volume * 0.25);
  shimmer.attack = 0.002;
  AddTone(out, at, shimmer);
}

Buffer Jump() {
  Buffer b;
  Tone t = Blip(Wave::Square, 280, 0.14, 0.5);
  t.endHz = 620;
  t.duty = 0.25;
  t.lowPassHz = 5000;
  AddTone(b, 0, t);
  return b;
}

Buffer TwiceJump() {
  Buffer b;
  Tone t = Blip(Wave::Square, 420, 0.1, 0.45);
  t.endHz = 900;
  t.duty = 0.125;
  t.lowPassHz = 6000;
  AddTone(b, 0, t);
  Tone u = t;
  u.startHz = 640;
  u.endHz = 1400;
  AddTone(b, 0.07, u);
  Tone air = Blip(Wave::Noise, 1, 0.2, 0.15);
  air.highPassHz = 3000;
  air.seed = 7;
  AddTone(b, 0.02, air);
  return b;
}

Buffer Die() {
  Buffer b;
  Tone drop = Blip(Wave::Square, 520, 0.45, 0.45);
  drop.endHz = 70;
  drop.duty = 0.5;
  drop.lowPassHz = 2500;
  drop.decay = 0.25;
  AddTone(b, 0, drop);
  Tone crash = Blip(Wave::Noise, 1, 0.35, 0.5);
  crash.lowPassHz = 1800;
  crash.decay = 0.1;
  crash.seed = 3;
  AddTone(b, 0, crash);
  return b;
}

Buffer Key() {
  Buffer b;
  Bell(b, 0.00, 88, 0.25, 0.4);
  Bell(b, 0.07, 92, 0.25, 0.4);
  Bell(b, 0.14, 95, 0.4, 0.45);
  return b;
}

Buffer Coin() {
  Buffer b;
  Tone a = Blip(Wave::Square, NoteHz(83), 0.07, 0.35);
  a.duty = 0.25;
  a.sustain = 0.8;
  a.release = 0.01;
  AddTone(b, 0, a);
  Tone c = Blip(Wave::Square, NoteHz(88), 0.35, 0.35);
  c.duty = 0.25;
  c.decay = 0.15;
  AddTone(b, 0.07, c);
  return b;
}

Buffer FlipGravity() {
  Buffer b;
  Tone up = Blip(Wave::Triangle, 220, 0.22, 0.55);
  up.endHz = 880;
  up.vibratoHz = 18;
  up.vibratoSemitones = 0.6;
  up.sustain = 0.7;
  AddTone(b, 0, up);
  Tone down = up;
  down.startHz = 880;
  down.endHz = 330;
  AddTone(b, 0.2, down);
  return b;
}

Buffer Whoosh(double fromHz, double toHz, uint32_t seed) {
  Buffer b;
  Tone rise = Blip(Wave::Triangle, fromHz, 0.6, 0.35);
  rise.endHz = toHz;
  rise.attack = 0.25;
  rise.sustain = 0.6;
  rise.release = 0.2;
  AddTone(b, 0, rise);
  Tone air = Blip(Wave::Noise, 1, 0.6, 0.3);
  air.attack = 0.3;
  air.sustain = 0.5;
  air.release = 0.25;
  air.lowPassHz = 2200;
  air.highPassHz = 500;
  air.seed = seed;
  AddTone(b, 0, air);
  return b;
}

Buffer Button() {
  Buffer b;
  Tone click = Blip(Wave::Sine, 1300, 0.05, 0.5);
  click.endHz = 900;
  click.attack = 0.001;
  click.decay = 0.015;
  AddTone(b, 0, click);
  Tone tick = Blip(Wave::Noise, 1, 0.012, 0.2);
  tick.attack = 0.0005;
  tick.highPassHz = 4000;
  tick.seed = 11;
  AddTone(b, 0, tick);
  return b;
}

Buffer Paint() {
  Buffer b;
  Tone plop = Blip(Wave::Sine, 700, 0.07, 0.5);
  plop.endHz = 350;
  plop.attack = 0.001;
  plop.decay = 0.03;
  AddTone(b, 0, plop);
  return b;
}

Buffer Win() {
  Buffer b;
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    Tone n = Blip(Wave::Square, NoteHz(notes[i]), i == 3 ? 0.7 : 0.14, 0.3);
    n.duty = 0.25;
    n.sustain = 0.6;
    n.decay = 0.08;
    n.release = i == 3 ? 0.4 : 0.03;
    n.lowPassHz = 5000;
    if (i == 3) {
      n.vibratoHz = 6;
      n.vibratoSemitones = 0.15;
    }
    AddTone(b, 0.12 * i, n);
  }
  Tone bass = Blip(Wave::Triangle, NoteHz(48), 0.9, 0.4);
  bass.sustain = 0.5;
  bass.release = 0.4;
  AddTone(b, 0.36, bass);
  Bell(b, 0.36, 96, 0.6, 0.15);
  return b;
}

Buffer Door() {
  Buffer b;
  Tone creak = Blip(Wave::Saw, 160, 0.3, 0.25);
  creak.endHz = 240;
  creak.vibratoHz = 22;
  creak.vibratoSemitones = 1.0;
  creak.lowPassHz = 1200;
  creak.sustain = 0.6;
  AddTone(b, 0, creak);
  Tone thud = Blip(Wave::Sine, 140, 0.25, 0.6);
  thud.endHz = 60;
  thud.decay = 0.08;
  AddTone(b, 0.26, thud);
  return b;
}

Buffer Portal() {
  Buffer b;
  Tone warp = Blip(Wave::Sine, 300, 0.45, 0.5);
  warp.endHz = 1200;
  warp.vibratoHz = 14;
  warp.vibratoSemitones = 2.0;
  warp.sustain = 0.5;
  warp.release = 0.15;
  AddTone(b, 0, warp);
  Tone under = warp;
  under.wave = Wave::Triangle;
  under.startHz = 150;
  under.endHz = 600;
  under.volume = 0.3;
  AddTone(b, 0, under);
  return b;
}

Buffer CannonFire() {
  Buffer b;
  Tone boom = Blip(Wave::Sine, 160, 0.25, 0.7);
  boom.endHz = 45;
  boom.attack = 0.001;
  boom.decay = 0.09;
  AddTone(b, 0, boom);
  Tone blast = Blip(Wave::Noise, 1, 0.2, 0.45);
  blast.attack = 0.001;
  blast.decay = 0.05;
  blast.lowPassHz = 2500;
  blast.seed = 21;
  AddTone(b, 0, blast);
  return b;
}

Buffer Crack(double seconds, double lowPass, uint32_t seed) {
  Buffer b;
  Tone snap = Blip(Wave::Noise, 1, seconds, 0.6);
  snap.attack = 0.001;
  snap.decay = seconds * 0.25;
  snap.lowPassHz = lowPass;
  snap.highPassHz = 300;
  snap.seed = seed;
  AddTone(b, 0, snap);
  Tone knock = Blip(Wave::Sine, 220, seconds * 0.6, 0.5);
  knock.endHz = 90;
  knock.decay = 0.04;
  AddTone(b, 0, knock);
  Tone snap2 = snap;
  snap2.volume = 0.35;
  snap2.seed = seed + 1;
  AddTone(b, seconds * 0.3, snap2);
  return b;
}

Buffer Like() {
  Buffer b;
  Tone a = Blip(Wave::Triangle, NoteHz(79), 0.12, 0.5);
  a.sustain = 0.5;
  AddTone(b, 0, a);
  Tone c = Blip(Wave::Triangle, NoteHz(84), 0.3, 0.5);
  c.sustain = 0.4;
  AddTone(b, 0.1, c);
  Bell(b, 0.1, 96, 0.3, 0.12);
  return b;
}

Buffer Dislike() {
  Buffer b;
  Tone a = Blip(Wave::Triangle, NoteHz(64), 0.14, 0.5);
  a.sustain = 0.5;
  AddTone(b, 0, a);
  Tone c = Blip(Wave::Triangle, NoteHz(60), 0.3, 0.5);
  c.sustain = 0.4;
  c.endHz = NoteHz(59);
  AddTone(b, 0.12, c);
  return b;
}

Buffer Error() {
  Buffer b;
  for (int i = 0; i < 2; ++i) {
    Tone buzz = Blip(Wave::Square, 150, 0.12, 0.35);
    buzz.sustain = 0.8;
    buzz.lowPassHz = 1500;
    AddTone(b, 0.15 * i, buzz);
  }
  return b;
}

Buffer Unlock() {
  Buffer b;
  Tone clack = Blip(Wave::Noise, 1, 0.04, 0.4);
  clack.attack = 0.0005;
  clack.lowPassHz = 3000;
  clack.seed = 31;
  AddTone(b, 0, clack);
  Bell(b, 0.05, 79, 0.2, 0.35);
  Bell(b, 0.12, 84, 0.2, 0.35);
  Bell(b, 0.19, 88, 0.2, 0.35);
  Bell(b, 0.26, 91, 0.5, 0.4);
  return b;
}

Buffer Buy() {
  Buffer b;
  Bell(b, 0.0, 84, 0.15, 0.35);
  Bell(b, 0.06, 88, 0.15, 0.35);
  Tone ring = Blip(Wave::Square, NoteHz(95), 0.4, 0.25);
  ring.duty = 0.125;
  ring.decay = 0.15;
  AddTone(b, 0.14, ring);
  Bell(b, 0.14, 100, 0.4, 0.2);
  return b;
}

}  // namespace

std::vector<Clip> MakeEffects() {
  struct Recipe {
    const char* name;
    const char* what;
    std::function<Buffer()> make;
  };
  const Recipe recipes[] = {
      {"Jump", "the character's jump: a short rising square", Jump},
      {"TwiceJump", "the double jump: two higher rising blips and air", TwiceJump},
      {"Die", "death: a falling buzz over a crash", Die},
      {"Key", "a key taken: three bells up", Key},
      {"FlipGravity", "the gravity flipper: a wobbling whoop up and down", FlipGravity},
      {"Loading1", "the loading cover grows: a rising whoosh", [] { return Whoosh(260, 900, 41); }},
      {"Loading2", "the loading cover shrinks: a falling whoosh", [] { return Whoosh(900, 260, 43); }},
      {"Button", "a button click", Button},
      {"Paint", "a tile painted in the editor: a soft plop", Paint},
      {"Win", "a level won: a rising fanfare", Win},
      {"Coin", "a coin earned: two quick high notes", Coin},
      {"Door", "the exit door opens: a creak and a thud", Door},
      {"Portal", "a portal: a warbling sweep up", Portal},
      {"CannonFire", "a cannon shot: a low boom with a blast", CannonFire},
      {"OneTimeGround", "one-time ground gives way: a short crack", [] { return Crack(0.18, 3500, 51); }},
      {"Break", "a breakable block breaks: a longer crunch", [] { return Crack(0.35, 2200, 53); }},
      {"Like", "a like: two notes up", Like},
      {"Dislike", "a dislike: two notes down", Dislike},
      {"Error", "something failed: a low double buzz", Error},
      {"Unlock", "something unlocked: a click and four bells up", Unlock},
      {"Buy", "a purchase: bells and a ring", Buy},
  };
  std::vector<Clip> clips;
  for (const Recipe& r : recipes) clips.push_back({r.name, r.what, r.make(), kEffectLoudnessDb});
  return clips;
}

}  // namespace leapgrid::synth
