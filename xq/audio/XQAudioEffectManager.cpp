#include "xq/audio/XQAudioEffectManager.h"

float XQAudioEffectManager::CorrectAttenuation(float dB) {
  float corrected = 0.0f;
  if (dB < 6.0f) {
    corrected = dB - 1.5f;
  } else if (dB < 10.0f) {
    corrected = dB - 2.5f;
  } else {
    corrected = dB - 3.3f;
  }
  return corrected < 0.0f ? 0.0f : corrected;
}
