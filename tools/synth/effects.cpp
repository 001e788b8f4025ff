// The game's sound effects. Each recipe is a few tones; times in seconds,
// pitches in hertz or MIDI notes (60 = middle C). Effects are short and
// bright, hazards low and noisy, rewards high and bell-like, so a player
// tells them apart without looking.
#include "tools/synth/clip.h"

namespace leapgrid::synth {
namespace {

// The effects' usual envelope: a fall over the first part, a short fade out.
Tone Blip(Wave wave, double hz, double seconds, double volume) {
  // Both times scale with the length: a 0.1 s blip decays with a time constant of 0.04 s and fades
  // over its last 0.03 s. Recipes that need another shape set Decay or Release again on the
  // result.
  return Osc(wave, hz, seconds, volume).Decay(seconds * 0.4).Release(seconds * 0.3);
}

// Noise has no pitch.
Tone Hiss(double seconds, double volume, uint32_t seed) { return Blip(Wave::Noise, 0, seconds, volume).Seed(seed); }

// A soft bell: a sine with a quiet fifth above, ringing out.
Voices Bell(double at, double note, double seconds, double volume) {
  // 19 semitones are an octave and a fifth, close to three times the frequency. The upper sine has
  // a quarter of the volume and 60% of the length, so it colours the strike and is gone before the
  // main note ends.
  return {{at, Blip(Wave::Sine, NoteHz(note), seconds, volume).Attack(0.002).Decay(seconds * 0.3)},
          {at, Blip(Wave::Sine, NoteHz(note + 19), seconds * 0.6, volume * 0.25).Attack(0.002)}};
}

Voices TwiceJump() {
  // The template is const, so the second blip is a changed copy and keeps the duty and filter. It
  // starts at 0.07 s while the first still sounds until 0.1 s; the hiss runs from 0.02 to 0.22 s
  // and outlasts both.
  const Tone blip = Blip(Wave::Square, 420, 0.1, 0.45).Glide(900).Duty(0.125).LowPass(6000);
  return {{0, blip}, {0.07, blip.Pitch(640).Glide(1400)}, {0.02, Hiss(0.2, 0.15, 7).HighPass(3000)}};
}

Voices FlipGravity() {
  // The fall starts at 880 Hz, where the rise ends, and at 0.2 s, inside the fade of the 0.22 s
  // rise, so the two join without a gap. Change the length and the second start time together.
  const Tone up = Blip(Wave::Triangle, 220, 0.22, 0.55).Glide(880).Vibrato(18, 0.6).Sustain(0.7);
  return {{0, up}, {0.2, up.Pitch(880).Glide(330)}};
}

// Swapping the two pitches turns the rising whoosh into the falling one. Only the triangle sweeps:
// the noise stays in a fixed band of about 500 to 2200 Hz, so the direction is heard from the tone
// alone. The long attacks make it swell instead of strike.
Voices Whoosh(double fromHz, double toHz, uint32_t seed) {
  return {{0, Blip(Wave::Triangle, fromHz, 0.6, 0.35).Glide(toHz).Attack(0.25).Sustain(0.6).Release(0.2)},
          {0, Hiss(0.6, 0.3, seed).Attack(0.3).Sustain(0.5).Release(0.25).LowPass(2200).HighPass(500)}};
}

Voices Win() {
  // A template with pitch 0, which has to get its pitch from each use below. Notes last 0.14 s but
  // start 0.12 s apart, so neighbours overlap slightly.
  const Tone note = Blip(Wave::Square, 0, 0.14, 0.3).Duty(0.25).Sustain(0.6).Decay(0.08).Release(0.03).LowPass(5000);
  // Three steps of a C major chord lead to the high C at 0.36 s, where a low C and a bell join it.
  // The low C sounds longest and ends the clip at 1.26 s. Voices is spelled out because a bare
  // braced list cannot stand left of +.
  return Voices{{0, note.Pitch(NoteHz(72))},
                {0.12, note.Pitch(NoteHz(76))},
                {0.24, note.Pitch(NoteHz(79))},
                {0.36, note.Pitch(NoteHz(84)).Length(0.7).Release(0.4).Vibrato(6, 0.15)},
                {0.36, Blip(Wave::Triangle, NoteHz(48), 0.9, 0.4).Sustain(0.5).Release(0.4)}} +
         Bell(0.36, 96, 0.6, 0.15);
}

Voices Portal() {
  // Both layers rise two octaves in the same time with the same vibrato, 300 to 1200 Hz and 150 to
  // 600 Hz, so they stay exactly an octave apart. Changing one pitch pair alone would make them
  // drift.
  const Tone warp = Blip(Wave::Sine, 300, 0.45, 0.5).Glide(1200).Vibrato(14, 2.0).Sustain(0.5).Release(0.15);
  return {{0, warp}, {0, warp.Shape(Wave::Triangle).Pitch(150).Glide(600).Volume(0.3)}};
}

// The second, quieter snap starts at 30% of the length, so the clip lasts 1.3 times the seconds
// given: 0.18 becomes 0.234. It takes seed + 1 to be fresh noise and not a copy of the first;
// callers therefore leave a gap between seeds, such as 51 and 53.
Voices Crack(double seconds, double lowPass, uint32_t seed) {
  const Tone snap = Hiss(seconds, 0.6, seed).Attack(0.001).Decay(seconds * 0.25).LowPass(lowPass).HighPass(300);
  return {{0, snap},
          {0, Blip(Wave::Sine, 220, seconds * 0.6, 0.5).Glide(90).Decay(0.04)},
          {seconds * 0.3, snap.Volume(0.35).Seed(seed + 1)}};
}

Voices Error() {
  // The buzz lasts 0.12 s and repeats at 0.15 s; the 0.03 s of silence between is what makes it
  // two buzzes.
  const Tone buzz = Blip(Wave::Square, 150, 0.12, 0.35).Sustain(0.8).LowPass(1500);
  return {{0, buzz}, {0.15, buzz}};
}

}  // namespace

std::vector<Clip> MakeEffects() {
  struct Recipe {
    const char* name;
    const char* what;
    Voices voices;
  };
  // Volumes here set the balance inside one clip. Master later scales the clip as a whole, so
  // raising every volume of a recipe alike does not make the effect louder in the file.
  const Recipe recipes[] = {
      {"Jump", "the character's jump: a short rising square",
       {{0, Blip(Wave::Square, 280, 0.14, 0.5).Glide(620).Duty(0.25).LowPass(5000)}}},
      {"TwiceJump", "the double jump: two higher rising blips and air", TwiceJump()},
      {"Die", "death: a falling buzz over a crash",
       {{0, Blip(Wave::Square, 520, 0.45, 0.45).Glide(70).Duty(0.5).LowPass(2500).Decay(0.25)},
        {0, Hiss(0.35, 0.5, 3).LowPass(1800).Decay(0.1)}}},
      {"Key", "a key taken: three bells up",
       Bell(0.00, 88, 0.25, 0.4) + Bell(0.07, 92, 0.25, 0.4) + Bell(0.14, 95, 0.4, 0.45)},
      {"FlipGravity", "the gravity flipper: a wobbling whoop up and down", FlipGravity()},
      {"Loading1", "the loading cover grows: a rising whoosh", Whoosh(260, 900, 41)},
      {"Loading2", "the loading cover shrinks: a falling whoosh", Whoosh(900, 260, 43)},
      {"Button", "a button click",
       {{0, Blip(Wave::Sine, 1300, 0.05, 0.5).Glide(900).Attack(0.001).Decay(0.015)},
        {0, Hiss(0.012, 0.2, 11).Attack(0.0005).HighPass(4000)}}},
      {"Paint", "a tile painted in the editor: a soft plop",
       {{0, Blip(Wave::Sine, 700, 0.07, 0.5).Glide(350).Attack(0.001).Decay(0.03)}}},
      {"Win", "a level won: a rising fanfare", Win()},
      {"Coin", "a coin earned: two quick high notes",
       {{0, Blip(Wave::Square, NoteHz(83), 0.07, 0.35).Duty(0.25).Sustain(0.8).Release(0.01)},
        {0.07, Blip(Wave::Square, NoteHz(88), 0.35, 0.35).Duty(0.25).Decay(0.15)}}},
      {"Door", "the exit door opens: a creak and a thud",
       {{0, Blip(Wave::Saw, 160, 0.3, 0.25).Glide(240).Vibrato(22, 1.0).LowPass(1200).Sustain(0.6)},
        {0.26, Blip(Wave::Sine, 140, 0.25, 0.6).Glide(60).Decay(0.08)}}},
      {"Portal", "a portal: a warbling sweep up", Portal()},
      {"CannonFire", "a cannon shot: a low boom with a blast",
       {{0, Blip(Wave::Sine, 160, 0.25, 0.7).Glide(45).Attack(0.001).Decay(0.09)},
        {0, Hiss(0.2, 0.45, 21).Attack(0.001).Decay(0.05).LowPass(2500)}}},
      {"OneTimeGround", "one-time ground gives way: a short crack", Crack(0.18, 3500, 51)},
      {"Break", "a breakable block breaks: a longer crunch", Crack(0.35, 2200, 53)},
      {"Like", "a like: two notes up",
       Voices{{0, Blip(Wave::Triangle, NoteHz(79), 0.12, 0.5).Sustain(0.5)},
              {0.1, Blip(Wave::Triangle, NoteHz(84), 0.3, 0.5).Sustain(0.4)}} +
           Bell(0.1, 96, 0.3, 0.12)},
      {"Dislike", "a dislike: two notes down",
       {{0, Blip(Wave::Triangle, NoteHz(64), 0.14, 0.5).Sustain(0.5)},
        {0.12, Blip(Wave::Triangle, NoteHz(60), 0.3, 0.5).Sustain(0.4).Glide(NoteHz(59))}}},
      {"Error", "something failed: a low double buzz", Error()},
      {"Unlock", "something unlocked: a click and four bells up",
       Voices{{0, Hiss(0.04, 0.4, 31).Attack(0.0005).LowPass(3000)}} + Bell(0.05, 79, 0.2, 0.35) +
           Bell(0.12, 84, 0.2, 0.35) + Bell(0.19, 88, 0.2, 0.35) + Bell(0.26, 91, 0.5, 0.4)},
      {"Buy", "a purchase: bells and a ring",
       Bell(0.0, 84, 0.15, 0.35) + Bell(0.06, 88, 0.15, 0.35) +
           Voices{{0.14, Blip(Wave::Square, NoteHz(95), 0.4, 0.25).Duty(0.125).Decay(0.15)}} +
           Bell(0.14, 100, 0.4, 0.2)},
  };
  std::vector<Clip> clips;
  // The samples are still the raw float mix; the loudness is only stored as a target for Master.
  for (const Recipe& r : recipes) clips.push_back({r.name, r.what, Mix(r.voices), kEffectLoudnessDb});
  return clips;
}

}  // namespace leapgrid::synth
