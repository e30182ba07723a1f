/*
 * Runs one complete LAME encoding: settings, the whole input in one call, the flush, then the
 * finished tag over the first frame. The settings must come before lame_init_params, and the
 * encoder must stay open until the tag has been fetched. Each return after a successful lame_init
 * closes it.
 */
#include "tests/support/Mp3Maker.h"

#include <lame/lame.h>

#include <algorithm>

std::vector<std::uint8_t> MakeMp3(const std::vector<std::int16_t>& samples, std::uint32_t rate,
                                  std::uint32_t channels, int kbps) {
  lame_global_flags* lame = lame_init();
  if (!lame) return {};
  lame_set_in_samplerate(lame, static_cast<int>(rate));
  lame_set_out_samplerate(lame, static_cast<int>(rate));
  lame_set_num_channels(lame, static_cast<int>(channels));
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame, kbps);
  lame_set_quality(lame, 7);
  lame_set_bWriteVbrTag(lame, 1);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return {};
  }
  // A frame here is one sample per channel, so 88200 stereo samples make 44100. `channels` must
  // not be 0.
  const int frames = static_cast<int>(samples.size() / channels);
  // LAME's worst case for an encode call is 1.25 bytes per sample plus 7200; the other 16384 leave
  // room for the flush.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(1.25 * frames + 7200 + 16384));
  int written = 0;
  if (channels == 1) {
    std::vector<short> mono(samples.begin(), samples.end());
    written =
        lame_encode_buffer(lame, mono.data(), mono.data(), frames, out.data(), static_cast<int>(out.size()));
  } else {
    std::vector<short> interleaved(samples.begin(), samples.end());
    written = lame_encode_buffer_interleaved(lame, interleaved.data(), frames, out.data(),
                                             static_cast<int>(out.size()));
  }
  if (written < 0) {
    lame_close(lame);
    return {};
  }
  const int flushed = lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
  // A failed flush counts as no bytes, which keeps what was already encoded.
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(std::max(flushed, 0)));
  // The gapless tag replaces the placeholder frame at the start.
  std::vector<std::uint8_t> tag(8192);
  const std::size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
  // A size of 0 means there is no tag. The copy overwrites in place, so the length of the MP3
  // stays the same.
  if (tagSize > 0 && tagSize <= out.size())
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
  lame_close(lame);
  return out;
}
