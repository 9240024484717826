// OggEncoder.cpp -- the usual libvorbisenc loop: headers, analysis blocks, pages.
// SPDX-License-Identifier: MIT
#include "tools/synth/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "tools/synth/SoundScript.h"

namespace synth {

namespace {

// Encodes interleaved 16-bit samples as one Vorbis stream and writes it to disk page by page. The
// shorter writeOggVorbis forwards to the longer one, which opens the file, builds an Encoder and
// calls its encode once. Samples go from encode into libvorbis, and drain carries the finished
// blocks on as packets and then pages to writePage. Header packets must come before the audio and
// an end mark after it. A refused setup or a failed write comes back as false, while destructors
// release the file and the library state.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool writePage(std::FILE* file, const ogg_page& page) {
  return std::fwrite(page.header, 1, page.header_len, file) == static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
}

// Owns the encoder's state structures for one stream.
class Encoder {
 public:
  Encoder(int channels, int rate, float quality, int serial) : channels_(channels) {
    vorbis_info_init(&info_);
    // The channel test comes first, and a refusal here also keeps encode from dividing by zero
    // channels.
    ready_ = channels >= 1 && vorbis_encode_init_vbr(&info_, channels, rate, quality) == 0;
    vorbis_comment_init(&comment_);
    if (!ready_) return;
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, serial);
  }
  ~Encoder() {
    // Clears just what the constructor set up, in reverse order because the block and the analysis
    // state refer to earlier structures; comment_ and info_ are initialized even after a refusal.
    if (ready_) {
      ogg_stream_clear(&stream_);
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  bool encode(std::FILE* file, const std::vector<int16_t>& samples) {
    if (!ready_) return false;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    // The headers sit on pages of their own, ahead of the audio.
    while (ogg_stream_flush(&stream_, &page) != 0)
      if (!writePage(file, page)) return false;

    constexpr size_t chunk = 4096;
    const size_t channels = static_cast<size_t>(channels_);
    // A trailing incomplete frame is dropped: 5 samples in 2 channels give 2 frames.
    const size_t frames = samples.size() / channels;
    for (size_t at = 0; at < frames; at += chunk) {
      const size_t n = std::min(chunk, frames - at);
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < channels; ++c) buffer[c][i] = samples[channels * (at + i) + c] / 32768.0f;
      vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
      if (!drain(file)) return false;
    }
    vorbis_analysis_wrote(&dsp_, 0);  // the end of the stream
    if (!drain(file)) return false;
    // ogg_stream_pageout holds packets back until a page is full enough, so a flush forces out
    // what remains.
    while (ogg_stream_flush(&stream_, &page) != 0)
      if (!writePage(file, page)) return false;
    return true;
  }

 private:
  bool drain(std::FILE* file) {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0)
          if (!writePage(file, page)) return false;
      }
    }
    return true;
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  int channels_;
  bool ready_ = false;
};

}  // namespace

bool writeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, float quality,
                    int serial) {
  return writeOggVorbis(path, samples, 2, sampleRate, quality, serial);
}

bool writeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                    float quality, int serial) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  Encoder encoder(channels, rate, quality, serial);
  // The deleter drops the result of fclose, so buffered bytes are flushed here, where a failure
  // can still be returned.
  return encoder.encode(file.get(), samples) && std::fflush(file.get()) == 0;
}

}  // namespace synth
