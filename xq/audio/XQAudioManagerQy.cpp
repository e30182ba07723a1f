#include "xq/audio/XQAudioManagerQy.h"

void XQAudioManagerQy::SetSpeakerConfiguration(std::int32_t /*configuration*/) {}
