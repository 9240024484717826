// VorbisFixtures.cpp -- an Ogg Vorbis encoder for test fixtures, after libvorbis's encoder_example.c.
#include "tests/audio/VorbisFixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/DataPath.h"

TempDataFolder::TempDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-audio-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  root_ = pattern + "/";
  std::filesystem::create_directory(root_ + "samples");
  previous_ = dataPath("");
  setDataFolder(root_);
}

TempDataFolder::~TempDataFolder() {
  setDataFolder(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TempDataFolder::samplePath(const std::string& name) const {
  return root_ + "samples/" + name + ".ogg";
}

Channel sine(int frames, double freq, double amplitude, int rate) {
  Channel c(static_cast<size_t>(frames));
  for (int k = 0; k < frames; ++k)
    c[static_cast<size_t>(k)] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * freq * k / rate));
  return c;
}

Channel silence(int frames) { return Channel(static_cast<size_t>(frames), 0.0f); }

bool writeBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool writeOggVorbis(const std::string& path, const std::vector<Channel>& channels, int rate) {
  const int channelCount = static_cast<int>(channels.size());
  if (channelCount < 1) return false;
  const int frames = static_cast<int>(channels[0].size());

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channelCount, rate, 0.6f) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);

  bool ok = true;
  auto writePage = [&](const ogg_page& page) {
    ok = ok && std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) ==
                   static_cast<size_t>(page.header_len);
    ok = ok && std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) ==
                   static_cast<size_t>(page.body_len);
  };

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) writePage(page);

  // Encodes what has been written so far into pages.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) writePage(page);
      }
    }
  };
  // The signal in blocks of 1024 frames, then the end of the stream.
  for (int done = 0; done < frames; done += 1024) {
    const int n = std::min(1024, frames - done);
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int c = 0; c < channelCount; ++c)
      for (int k = 0; k < n; ++k)
        buffer[c][k] = channels[static_cast<size_t>(c)][static_cast<size_t>(done + k)];
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page) != 0) writePage(page);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(out) == 0 && ok;
}
