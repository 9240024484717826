// SoundScript.h -- the readable description of one sound: instruments, notes and effects.
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

constexpr int sampleRate = 22050;
constexpr double beatsPerBar = 4.0;  // every piece lasts a whole number of these bars

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterMode { None, Lowpass, Highpass, Bandpass };
enum class SoundKind { Effect, Loop, Piece };

// One oscillator of an instrument, at a multiple of the note's frequency.
struct Partial {
  double ratio = 1.0;
  double amplitude = 1.0;
  double decay = 0.0;  // seconds to fall by 60 dB; 0 keeps it steady
};

// Everything that shapes one note. Times are in seconds, frequencies in Hz.
struct Instrument {
  std::string name;
  Wave wave = Wave::Sine;
  std::vector<Partial> partials;  // empty means one partial at the note itself
  double fmRatio = 0.0, fmIndex = 0.0, fmDecay = 0.0;
  int unison = 1;
  double detuneCents = 0.0, width = 0.5;
  double attack = 0.005, decay = 1.0, sustain = 1.0, release = 0.1;
  FilterMode filter = FilterMode::None;
  double cutoff = 8000.0, resonance = 0.0, keytrack = 0.0;
  double cutoffEnvAmount = 1.0, cutoffEnvTime = 0.0;
  double sweepRatio = 1.0, sweepTime = 0.0;
  double vibratoRate = 0.0, vibratoCents = 0.0, vibratoDelay = 0.0;
  double tremoloRate = 0.0, tremoloDepth = 0.0;
  double noise = 0.0;
  double gain = 1.0, pan = 0.0;
};

// One note; start and length in beats.
struct Note {
  int instrument = 0;  // index into Sound::instruments
  double start = 0.0, length = 0.0;
  double frequency = 440.0;
  double velocity = 1.0;
  double pan = 0.0;
};

struct Reverb {
  double mix = 0.0, room = 0.5, damp = 0.5;
};

struct Delay {
  double beats = 0.0, feedback = 0.0, mix = 0.0;
  bool pingPong = false;
};

// Brings the sound's peaks down by up to decibels against its body before it
// is mastered, so a short effect gets louder at the same peak.
struct Compressor {
  double decibels = 0.0;
  double release = 0.05;  // seconds for the gain to recover by two thirds
};

struct Sound {
  std::string name;
  SoundKind kind = SoundKind::Effect;
  double tempo = 100.0;   // beats per minute
  double length = 0.0;    // beats: the loop's period, or where an effect's or piece's notes end
  double peak = 16000.0;  // the mastered peak, in 16-bit units
  double maxTail = 4.0;   // seconds an effect or piece may ring on after its length
  double volume = 0.0;    // the volume the game plays an effect at (for the level report)
  Reverb reverb;
  Delay delay;
  Compressor compressor;
  std::vector<Instrument> instruments;
  std::vector<Note> notes;

  double secondsPerBeat() const { return 60.0 / tempo; }
};

// A description that cannot be read; the message names the file and line.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Frequency of a pitch such as "A4" (440 Hz), "C#5", "Bb2" or "97.5hz".
double pitchFrequency(const std::string& token);

// Instruments shared by every sound, read from their own text.
using InstrumentLibrary = std::map<std::string, Instrument>;
InstrumentLibrary parseInstruments(const std::string& text, const std::string& fileName);

// One sound from its text; instruments named in it come from the sound's own
// blocks first, then from the library.
Sound parseSound(const std::string& text, const std::string& fileName,
                 const InstrumentLibrary& library);

}  // namespace synth
