/*
 * Makes a fresh, idle copy of an effect, or null when `cloneFails` is set.
 */
#include "tests/support/FakeAudioEffect.h"

std::unique_ptr<XQAudioEffect> FakeAudioEffect::Clone() {
  if (cloneFails) return nullptr;
  auto clone = std::make_unique<FakeAudioEffect>(directory, name);
  clone->cloneFails = cloneFails;
  return clone;
}
