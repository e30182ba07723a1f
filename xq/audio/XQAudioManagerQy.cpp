#include "xq/audio/XQAudioManagerQy.h"

#include <string>

#include "xq/audio/XQAudioEffect.h"
#include "xq/audio/XQAudioStreamQy.h"

std::unique_ptr<XQAudioStream> XQAudioManagerQy::CreateStream(const char* fileName, std::int32_t a,
                                                              std::int32_t b, std::int32_t c, float gain,
                                                              float /*unused*/, std::int32_t layers,
                                                              std::int32_t category) {
  std::string path = GetStreamDirectory();
  if (fileName) path += fileName;
  if (path.size() > kMaxStreamPath - 1) path.resize(kMaxStreamPath - 1);
  auto stream = std::make_unique<XQAudioStreamQy>();
  stream->Open(path.c_str(), a, b, c, layers, category);
  stream->SetGain(gain, -1);
  return stream;
}

void XQAudioManagerQy::SetSpeakerConfiguration(std::int32_t /*configuration*/) {}

std::unique_ptr<XQAudioEffect> XQAudioManagerQy::CreateEffect(const char* /*name*/, std::int32_t /*mode*/) {
  return nullptr;
}
