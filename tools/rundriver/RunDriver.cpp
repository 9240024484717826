// RunDriver.cpp -- replays a key script headlessly: prints the run's milestones,
// SPDX-License-Identifier: MIT
// checks its expectations, saves its pictures and, if asked, its sound track.
//
//   quorvel-run SCRIPT [--seed N] [--display WxH] [--aspect stretch|keep] [--data DIR]
//                      [--shots DIR] [--wav FILE] [--extra MS] [--trace MS] [--expected]
//   quorvel-run --each-game DIR [--display WxH] [--aspect stretch|keep] [--data DIR]
// --trace prints where every figure is, every MS of game time: for writing scripts.
// --expected prints only the run's results in the form of the stored
// expected-results file (tests/run/walkthrough.expected), to refresh it when a
// change of the run is meant.
// Exits 0 when every expectation held, 1 otherwise, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Game.h"
#include "core/GameTable.h"
#include "platform/HeadlessPlatform.h"
#include "tools/capture/FileWriters.h"
#include "tools/rundriver/ExpectedResults.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"

namespace {

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

void printTrace() {
  std::printf("%7u ms tick %6d games %zu music %2d buttons %d%d%d |", headless::now(), tickCount,
              gameList.size(), musicLevel, button0Held, button1Held, button2Held);
  // Each game by its kind's name: its figures, then its numbers.
  for (Game* g : gameList) {
    std::printf(" %s", g->kind >= 0 && g->kind < gameKindCount ? gameTable[g->kind].name : "?");
    const GameProbe p = g->probe();
    for (const ProbeFigure& f : p.figures) {
      std::printf(" %s (%g,%g)", f.name, f.x, f.y);
      if (p.map.levels > 1) std::printf(" L%d", f.level);
    }
    for (const ProbeNumber& n : p.numbers) std::printf(" %s %g", n.name, n.value);
    std::printf(" |");
  }
  std::printf("\n");
}

int usage() {
  std::fprintf(stderr,
               "usage: quorvel-run SCRIPT [--seed N] [--display WxH] [--aspect stretch|keep] [--data DIR] "
               "[--shots DIR] [--wav FILE] [--extra MS] [--trace MS] [--expected]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  // A script is needed unless --each-game is given.
  ReplayOptions options;
  std::string scriptPath, wavPath, eachGameFolder;
  bool printExpected = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--seed" && hasValue) {
      options.display.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--display" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options.display.displayWidth,
                      &options.display.displayHeight) != 2)
        return usage();
    } else if (a == "--aspect" && hasValue) {
      if (!parseAspect(argv[++i], options.display.aspect)) return usage();
    } else if (a == "--data" && hasValue) {
      options.dataFolder = withSlash(argv[++i]);
    } else if (a == "--shots" && hasValue) {
      options.shotFolder = withSlash(argv[++i]);
    } else if (a == "--wav" && hasValue) {
      wavPath = argv[++i];
      options.captureAudio = true;
    } else if (a == "--extra" && hasValue) {
      options.extraMs = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--expected") {
      printExpected = true;
      options.captureAudio = true;  // the sound track's hash is stored too
    } else if (a == "--each-game" && hasValue) {
      eachGameFolder = withSlash(argv[++i]);
    } else if (a == "--trace" && hasValue) {
      const uint32_t every = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
      uint32_t next = 0;
      options.afterPass = [every, next]() mutable {
        if (headless::now() < next) return;
        next = headless::now() + every;
        printTrace();
      };
    } else if (a[0] != '-' && scriptPath.empty()) {
      scriptPath = a;
    } else {
      return usage();
    }
  }
  if (!eachGameFolder.empty()) {
    const bool ok = writeGamePictures(eachGameFolder, options.display);
    std::printf("%s pictures of each game in %s\n", ok ? "wrote" : "could not write all",
                eachGameFolder.c_str());
    return ok ? 0 : 1;
  }
  std::ifstream file(scriptPath);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", scriptPath.c_str());
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  KeyScript script;
  std::string error;
  if (!parseKeyScript(text.str(), script, error)) {
    std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), error.c_str());
    return 2;
  }
  const ReplayResult r = replay(script, options);
  if (printExpected) {
    for (const std::string& f : r.failures) std::fprintf(stderr, "FAILED %s\n", f.c_str());
    if (!r.started) {
      std::fprintf(stderr, "start-up ended with status %d\n", r.exitStatus);
      return 1;
    }
    std::fputs(formatExpected(resultsOf(options.display.seed, r), scriptPath).c_str(), stdout);
    return r.failures.empty() ? 0 : 1;
  }
  for (const Milestone& m : r.milestones)
    std::printf("tick %6d  %-12s %lld\n", m.tick, m.what.c_str(), static_cast<long long>(m.value));
  std::printf("frames %d, clock %u ms, frame hash %016llx\n", r.frames, r.endMs,
              static_cast<unsigned long long>(r.frameHash));
  if (!r.started) std::printf("start-up ended with status %d\n", r.exitStatus);
  if (!wavPath.empty()) {
    if (!capture::writeWav(wavPath, headless::audioTrack())) {
      std::fprintf(stderr, "cannot write %s\n", wavPath.c_str());
      return 1;
    }
    std::printf("sound track %s, hash %016llx\n", wavPath.c_str(),
                static_cast<unsigned long long>(r.audioHash));
  }
  for (const std::string& f : r.failures) std::printf("FAILED %s\n", f.c_str());
  return r.failures.empty() && r.started ? 0 : 1;
}
