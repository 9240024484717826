// RunDriver.cpp -- replays a key script headlessly: prints the run's milestones,
// checks its expectations, saves its pictures and, if asked, its sound track.
//
//   quorvel-run SCRIPT [--seed N] [--display WxH] [--data DIR] [--shots DIR]
//                      [--wav FILE] [--extra MS]
// Exits 0 when every expectation held, 1 otherwise, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/HeadlessPlatform.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"

namespace {

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

int usage() {
  std::fprintf(stderr,
               "usage: quorvel-run SCRIPT [--seed N] [--display WxH] [--data DIR] "
               "[--shots DIR] [--wav FILE] [--extra MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  ReplayOptions options;
  std::string scriptPath, wavPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--seed" && hasValue) {
      options.display.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--display" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options.display.displayWidth,
                      &options.display.displayHeight) != 2)
        return usage();
    } else if (a == "--data" && hasValue) {
      options.dataFolder = withSlash(argv[++i]);
    } else if (a == "--shots" && hasValue) {
      options.shotFolder = withSlash(argv[++i]);
    } else if (a == "--wav" && hasValue) {
      wavPath = argv[++i];
      options.captureAudio = true;
    } else if (a == "--extra" && hasValue) {
      options.extraMs = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a[0] != '-' && scriptPath.empty()) {
      scriptPath = a;
    } else {
      return usage();
    }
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
  for (const Milestone& m : r.milestones)
    std::printf("tick %6d  %-12s %lld\n", m.tick, m.what.c_str(), static_cast<long long>(m.value));
  std::printf("frames %d, clock %u ms, frame hash %016llx\n", r.frames, r.endMs,
              static_cast<unsigned long long>(r.frameHash));
  if (!r.started) std::printf("start-up ended with status %d\n", r.exitStatus);
  if (!wavPath.empty()) {
    if (!headless::writeWav(wavPath, headless::audioTrack())) {
      std::fprintf(stderr, "cannot write %s\n", wavPath.c_str());
      return 1;
    }
    std::printf("sound track %s, hash %016llx\n", wavPath.c_str(),
                static_cast<unsigned long long>(r.audioHash));
  }
  for (const std::string& f : r.failures) std::printf("FAILED %s\n", f.c_str());
  return r.failures.empty() && r.started ? 0 : 1;
}
