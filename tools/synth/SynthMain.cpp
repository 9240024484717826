// SynthMain.cpp -- the synthesizer tool: renders every sound description into dat/samples.
// SPDX-License-Identifier: MIT
//
//   quorvel-synth SOUNDS_DIR OUT_DIR [--report FILE] [--mix FILE.wav] [--mix-seconds S] [--decode-time]
//
// Reads SOUNDS_DIR/instruments.txt and one SOUNDS_DIR/NAME.sound per entry of
// the sample-name table, writes OUT_DIR/NAME.ogg for each and prints the level
// report (--report also writes it to FILE, last of all, so the build can
// take that file as the sign that every sound is written). --mix also writes a preview of the sounds mixed as in the game;
// --decode-time times the decoding of the three sounds the game waits for.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/Mixer.h"
#include "audio/SampleIds.h"
#include "tools/synth/LevelReport.h"
#include "tools/synth/OggEncoder.h"
#include "tools/synth/SoundRenderer.h"
#include "tools/synth/SoundScript.h"

namespace fs = std::filesystem;
using namespace synth;

namespace {

// Vorbis quality: transparent enough for these timbres, and cheap to decode.
constexpr float vorbisQuality = 0.4f;
constexpr int firstSerial = 0x5157;

struct Options {
  fs::path soundsDir, outDir, mixPath, reportPath;
  double mixSeconds = 60.0;
  bool decodeTime = false;
};

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every description must belong to the table and every name must have one.
std::vector<Sound> readSounds(const fs::path& dir) {
  const fs::path instrumentsPath = dir / "instruments.txt";
  const InstrumentLibrary library = parseInstruments(readText(instrumentsPath), instrumentsPath.string());
  std::set<std::string> names(sampleNames, sampleNames + sampleCount);
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".sound" && !names.count(entry.path().stem().string()))
      throw ScriptError(entry.path().string() + ": no sound of that name in the sample table");
  std::vector<Sound> sounds;
  for (int id = 0; id < sampleCount; ++id) {
    const fs::path path = dir / (std::string(sampleNames[id]) + ".sound");
    Sound sound = parseSound(readText(path), path.string(), library);
    sound.name = sampleNames[id];
    sounds.push_back(std::move(sound));
  }
  return sounds;
}

// Decodes the written file as the game does; false unless it has the frames
// that were encoded, in two channels.
bool replaceWithDecoded(const fs::path& path, RenderedSound& sound) {
  int channels = 0;
  short* decoded = nullptr;
  const int frames = stb_vorbis_decode_filename(path.string().c_str(), &channels, nullptr, &decoded);
  const bool same = frames > 0 && decoded && channels == 2 &&
                    static_cast<size_t>(frames) == sound.frames();
  if (same) sound.samples.assign(decoded, decoded + 2 * static_cast<size_t>(frames));
  std::free(decoded);
  return same;
}

// Runs work(i) for i = 0 .. count-1 on every core.
template <typename Work>
void onEveryCore(size_t count, Work work) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < count;) work(i);
  };
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
}

// Renders all sounds and encodes them,
// on every core; returns false on any failure.
bool renderAll(const std::vector<Sound>& sounds, const fs::path& outDir,
               std::vector<RenderedSound>& rendered) {
  rendered.assign(sounds.size(), RenderedSound{});
  std::atomic<bool> ok{true};
  std::mutex errorLock;
  auto fail = [&](const std::string& message) {
    std::lock_guard<std::mutex> hold(errorLock);
    std::fprintf(stderr, "synth: %s\n", message.c_str());
    ok = false;
  };
  onEveryCore(sounds.size(), [&](size_t i) {
    try {
      rendered[i] = renderSound(sounds[i]);
    } catch (const ScriptError& e) {
      fail(e.what());
    }
  });
  if (!ok) return false;
  onEveryCore(sounds.size(), [&](size_t i) {
    // Written aside and renamed, so a failed run never leaves a half file behind.
    const fs::path final = outDir / (sounds[i].name + ".ogg");
    const fs::path partial = outDir / (sounds[i].name + ".ogg.part");
    if (!writeOggVorbis(partial.string(), rendered[i].samples, vorbisQuality,
                        firstSerial + static_cast<int>(i))) {
      fail("cannot write " + partial.string());
      return;
    }
    std::error_code error;
    fs::rename(partial, final, error);
    // The levels are reported from what the game will decode, not from what
    // went into the encoder.
    if (error || !replaceWithDecoded(final, rendered[i])) fail("cannot write " + final.string());
  });
  return ok;
}

void printDecodeTime(const fs::path& outDir) {
  double total = 0.0;
  for (int id : {sampleStart, sampleMusic1, sampleMog0}) {
    const std::string path = (outDir / (std::string(sampleNames[id]) + ".ogg")).string();
    const auto start = std::chrono::steady_clock::now();
    int channels = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, nullptr, &decoded);
    const double seconds = secondsSince(start);
    std::free(decoded);
    total += seconds;
    std::printf("synth: decoding %s: %d frames in %.1f ms\n", sampleNames[id], frames, 1000 * seconds);
  }
  std::printf("synth: the three start-up sounds decode in %.1f ms\n", 1000 * total);
}

bool parseOptions(int argc, char** argv, Options& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--report" && i + 1 < argc) {
      options.reportPath = argv[++i];
    } else if (arg == "--mix" && i + 1 < argc) {
      options.mixPath = argv[++i];
    } else if (arg == "--mix-seconds" && i + 1 < argc) {
      options.mixSeconds = std::atof(argv[++i]);
    } else if (arg == "--decode-time") {
      options.decodeTime = true;
    } else if (!arg.empty() && arg[0] != '-') {
      positional.push_back(arg);
    } else {
      return false;
    }
  }
  if (positional.size() != 2 || !(options.mixSeconds > 0)) return false;
  options.soundsDir = positional[0];
  options.outDir = positional[1];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: quorvel-synth SOUNDS_DIR OUT_DIR [--report FILE] [--mix FILE.wav] [--mix-seconds S] "
                 "[--decode-time]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<Sound> sounds;
  try {
    sounds = readSounds(options.soundsDir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "synth: %s\n", e.what());
    return 1;
  }
  std::error_code error;
  fs::create_directories(options.outDir, error);
  std::vector<RenderedSound> rendered;
  if (!renderAll(sounds, options.outDir, rendered)) return 1;
  double audioSeconds = 0.0;
  for (const RenderedSound& r : rendered) audioSeconds += static_cast<double>(r.frames()) / sampleRate;
  std::printf("synth: %d sounds, %.0f s of audio, rendered and encoded in %.2f s\n", sampleCount,
              audioSeconds, secondsSince(start));
  const std::string report = levelReport(rendered);
  std::fputs(report.c_str(), stdout);
  if (options.decodeTime) printDecodeTime(options.outDir);
  if (!options.mixPath.empty()) {
    if (!writePreviewMix(rendered, options.mixSeconds, options.mixPath.string())) {
      std::fprintf(stderr, "synth: cannot write %s\n", options.mixPath.string().c_str());
      return 1;
    }
    std::printf("synth: preview mix of %.0f s written to %s\n", options.mixSeconds,
                options.mixPath.string().c_str());
  }
  if (!options.reportPath.empty()) {
    std::ofstream out(options.reportPath);
    out << report;
    if (!out) {
      std::fprintf(stderr, "synth: cannot write %s\n", options.reportPath.string().c_str());
      return 1;
    }
  }
  return 0;
}
