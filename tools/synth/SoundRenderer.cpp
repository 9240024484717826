// SoundRenderer.cpp -- notes into a buffer, bus effects and compression, loop folding, trimming and mastering.
// SPDX-License-Identifier: MIT
#include "tools/synth/SoundRenderer.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/BusEffects.h"
#include "tools/synth/NoteRenderer.h"

namespace synth {

namespace {

// How long before its end a piece has fallen silent, in seconds.
constexpr double pieceSilence = 0.12;

// Below this fraction of the peak a sound's tail counts as silent.
constexpr double silentFraction = 0.0005;

uint64_t nameSeed(const std::string& name) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// How long echoes and reverb keep ringing after the last note, roughly to -60 dB.
double effectTailSeconds(const Sound& sound) {
  double tail = 0.0;
  const Delay& d = sound.delay;
  if (d.mix > 0 && d.beats > 0 && d.feedback > 0)
    tail += d.beats * sound.secondsPerBeat() * (1.0 + std::log(0.001) / std::log(d.feedback));
  else if (d.mix > 0)
    tail += d.beats * sound.secondsPerBeat();
  if (sound.reverb.mix > 0) {
    const double feedback = 0.7 + 0.28 * sound.reverb.room;
    tail += std::log(0.001) / std::log(feedback) * 811.0 / sampleRate;
  }
  return tail;
}

// Every note of the sound, copies times, each copy period frames after the last.
void renderNotes(const Sound& sound, size_t period, int copies, StereoBuffer& buffer) {
  const double spb = sound.secondsPerBeat();
  const uint64_t seed = nameSeed(sound.name);
  for (int copy = 0; copy < copies; ++copy) {
    for (size_t n = 0; n < sound.notes.size(); ++n) {
      const Note& note = sound.notes[n];
      const size_t start =
          copy * period + static_cast<size_t>(std::lround(note.start * spb * sampleRate));
      // The same note gets the same noise in every copy, so a loop stays periodic.
      renderNote(sound.instruments[note.instrument], note.frequency, note.length * spb,
                 note.velocity, note.pan, seed + n * 7919, buffer, start);
    }
  }
}

void applyBus(const Sound& sound, StereoBuffer& buffer) {
  applyDelay(sound.delay, sound.secondsPerBeat(), buffer);
  applyReverb(sound.reverb, buffer);
  removeDc(buffer);
  applyCompressor(sound.compressor, buffer);
}

double bufferPeak(const StereoBuffer& buffer, size_t from, size_t to) {
  double peak = 0.0;
  for (size_t i = from; i < to; ++i)
    peak = std::max({peak, std::fabs(double{buffer.left[i]}), std::fabs(double{buffer.right[i]})});
  return peak;
}

// The frame of the period [first, first + period) of the buffer, taken as a
// loop, where the smaller of the two channels' largest neighbour steps within
// seamWindow frames either side is largest.
size_t busiestFrame(const StereoBuffer& buffer, size_t first, size_t period) {
  constexpr size_t seamWindow = 32;
  std::vector<float> stepLeft(period), stepRight(period);
  for (size_t i = 0; i < period; ++i) {
    const size_t a = first + i, b = first + (i + 1) % period;
    stepLeft[i] = std::fabs(buffer.left[b] - buffer.left[a]);
    stepRight[i] = std::fabs(buffer.right[b] - buffer.right[a]);
  }
  size_t best = 0;
  float bestStep = -1.0f;
  for (size_t at = 0; at < period; at += 4) {
    float left = 0.0f, right = 0.0f;
    for (size_t k = 0; k < 2 * seamWindow; ++k) {
      const size_t i = (at + period - seamWindow + k) % period;
      left = std::max(left, stepLeft[i]);
      right = std::max(right, stepRight[i]);
    }
    if (std::min(left, right) > bestStep) {
      bestStep = std::min(left, right);
      best = at;
    }
  }
  return best;
}

// One steady-state period: enough copies are rendered before it that every
// note and echo reaching into it from earlier periods is there.
StereoBuffer renderLoop(const Sound& sound) {
  const double spb = sound.secondsPerBeat();
  const size_t period = static_cast<size_t>(std::lround(sound.length * spb * sampleRate));
  double reach = 0.0;  // seconds from a period's start to the end of its last sound
  for (const Note& note : sound.notes)
    reach = std::max(reach, (note.start + note.length) * spb +
                                releaseSeconds(sound.instruments[note.instrument]));
  reach += effectTailSeconds(sound);
  const int earlier = static_cast<int>(std::ceil(reach * sampleRate / period)) + 1;
  StereoBuffer buffer(period * (earlier + 1));
  renderNotes(sound, period, earlier + 1, buffer);
  applyBus(sound, buffer);
  // A steady-state period may start anywhere; it starts where the sound moves
  // fastest, so that the coding noise on either side of the wrap, which the
  // encoder makes independently at the two ends of the file, is small beside
  // the frame-to-frame steps of the sound itself.
  const size_t first = buffer.frames() - period;
  const size_t rotation = busiestFrame(buffer, first, period);
  StereoBuffer loop(period);
  for (size_t i = 0; i < period; ++i) {
    loop.left[i] = buffer.left[first + (rotation + i) % period];
    loop.right[i] = buffer.right[first + (rotation + i) % period];
  }
  return loop;
}

// An effect or piece: its notes, then a tail of at most maxTail seconds,
// trimmed where it has fallen silent and faded so that it ends on zero.
StereoBuffer renderOnce(const Sound& sound) {
  const double spb = sound.secondsPerBeat();
  double end = sound.length * spb;
  for (const Note& note : sound.notes)
    end = std::max(end, (note.start + note.length) * spb +
                            releaseSeconds(sound.instruments[note.instrument]));
  end = std::min(end + effectTailSeconds(sound), sound.length * spb + sound.maxTail);
  // An effect is cut (and faded) short of the longest an effect may last.
  if (sound.kind == SoundKind::Effect) end = std::min(end, longestEffectSeconds - 0.05);
  StereoBuffer buffer(static_cast<size_t>(std::ceil(end * sampleRate)));
  renderNotes(sound, 0, 1, buffer);
  applyBus(sound, buffer);

  const double threshold = silentFraction * bufferPeak(buffer, 0, buffer.frames());
  size_t frames = buffer.frames();
  while (frames > 1 && std::fabs(buffer.left[frames - 1]) <= threshold &&
         std::fabs(buffer.right[frames - 1]) <= threshold)
    --frames;
  // A sound cut off while still ringing fades for longer than one that has died away.
  const double fadeSeconds = frames == buffer.frames() ? 0.05 : 0.01;
  buffer.left.resize(frames);
  buffer.right.resize(frames);
  const size_t fade = std::min(frames, static_cast<size_t>(fadeSeconds * sampleRate));
  for (size_t i = 0; i < fade; ++i) {
    const float scale = static_cast<float>(i) / static_cast<float>(fade);
    buffer.left[frames - 1 - i] *= scale;
    buffer.right[frames - 1 - i] *= scale;
  }
  return buffer;
}

// A piece: exactly its bars, ending in silence wherever the player is. Its
// last beat is a written decay: everything still sounding (notes, echoes and
// room) fades out along a raised cosine that reaches silence pieceSilence
// seconds before the end, so no piece rings on into the next and a player
// slower than the tune hears a phrase end rather than a cut.
StereoBuffer renderPiece(const Sound& sound) {
  const double spb = sound.secondsPerBeat();
  const size_t frames = static_cast<size_t>(std::lround(sound.length * spb * sampleRate));
  StereoBuffer buffer(frames);
  renderNotes(sound, 0, 1, buffer);
  applyBus(sound, buffer);
  const size_t silent = std::min(frames, static_cast<size_t>(pieceSilence * sampleRate));
  const size_t fade = std::min(frames - silent, static_cast<size_t>(spb * sampleRate));
  for (size_t i = 0; i < frames; ++i) {
    const size_t fromEnd = frames - 1 - i;
    double gain = 1.0;
    if (fromEnd < silent) {
      gain = 0.0;
    } else if (fromEnd < silent + fade) {
      const double x = static_cast<double>(fromEnd - silent) / static_cast<double>(fade);  // 1 at the fade's start
      gain = 0.5 - 0.5 * std::cos(M_PI * x);
    }
    buffer.left[i] *= static_cast<float>(gain);
    buffer.right[i] *= static_cast<float>(gain);
  }
  return buffer;
}

}  // namespace

int RenderedSound::peak() const {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  return peak;
}

RenderedSound renderSound(const Sound& sound) {
  const StereoBuffer buffer = sound.kind == SoundKind::Loop    ? renderLoop(sound)
                              : sound.kind == SoundKind::Piece ? renderPiece(sound)
                                                               : renderOnce(sound);
  const double rawPeak = bufferPeak(buffer, 0, buffer.frames());
  if (!(rawPeak > 0)) throw ScriptError(sound.name + ": renders as silence");
  const double scale = sound.peak / rawPeak;
  RenderedSound out;
  out.name = sound.name;
  out.kind = sound.kind;
  out.volume = sound.volume;
  out.samples.resize(buffer.frames() * 2);
  for (size_t i = 0; i < buffer.frames(); ++i) {
    out.samples[2 * i] = static_cast<int16_t>(std::lround(buffer.left[i] * scale));
    out.samples[2 * i + 1] = static_cast<int16_t>(std::lround(buffer.right[i] * scale));
  }
  return out;
}

}  // namespace synth
