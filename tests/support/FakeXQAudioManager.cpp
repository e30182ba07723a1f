/*
 * Hands out scripted streams and effects, steered by the hooks and flags a test sets. The caller
 * owns each stream, while the live list holds plain pointers. A stream must therefore be taken off
 * through Forget before it is destroyed, and a manager that goes first clears the owner of those
 * still listed.
 */
#include "tests/support/FakeXQAudioManager.h"

#include <algorithm>

#include "tests/support/FakeAudioEffect.h"
#include "tests/support/FakeAudioStream.h"
#include "xq/audio/XQAudioObject.h"

FakeXQAudioManager::~FakeXQAudioManager() {
  for (FakeAudioStream* stream : live) stream->owner = nullptr;
}

std::unique_ptr<XQAudioStream> FakeXQAudioManager::CreateStream(const char* fileName, std::int32_t /*a*/,
                                                                std::int32_t /*b*/, std::int32_t /*c*/,
                                                                float gain, float /*unused*/,
                                                                std::int32_t layers, std::int32_t category) {
  if (failNext) {
    failNext = false;
    return nullptr;
  }
  ++created;
  auto stream = std::make_unique<FakeAudioStream>(this, fileName ? fileName : "", layers, gain, category);
  // Runs before the stream joins the live list, so Find does not see the new stream from inside
  // the script.
  if (script) script(*stream);
  live.push_back(stream.get());
  return stream;
}

FakeAudioStream* FakeXQAudioManager::Find(const std::string& file) const {
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    if ((*it)->file == file) return *it;
  }
  return nullptr;
}

void FakeXQAudioManager::Forget(FakeAudioStream* stream) {
  live.erase(std::remove(live.begin(), live.end(), stream), live.end());
}

std::unique_ptr<XQAudioEffect> FakeXQAudioManager::CreateEffect(const char* name, std::int32_t /*mode*/) {
  const std::string directory = GetEffectDirectory();
  const std::string effect = name ? name : "";
  // Kept before the check, so refused requests are listed too. Without a hasEffect function, every
  // request is refused.
  effectRequests.push_back(directory + effect);
  if (!hasEffect || !hasEffect(directory, effect)) return nullptr;
  return std::make_unique<FakeAudioEffect>(directory, effect);
}

std::unique_ptr<XQAudioObject> FakeXQAudioManager::CreateSound(const char* /*name*/, std::int32_t /*mode*/) {
  return nullptr;
}
