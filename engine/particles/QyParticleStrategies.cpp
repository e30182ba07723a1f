/*
 * Holds the null-terminated text tables of the particle choice attributes and registers a choice
 * by adding its texts up to the null entry.
 */
#include "engine/particles/QyParticleStrategies.h"

#include "engine/core/QyAttribute.h"
#include "engine/core/QyAttributeList.h"

// The order follows the cases of `QyParticleStrategyFactor`: entry 1 is 1 - t, entry 4 is 1 - s.
const char* const kQyParticleStrategyTexts[] = {
    "Constant", "Fade Out (1-0)", "Fade In & Out (0-1-0)", "Fade In (0-1)", "Fade Out & In (1-0-1)", nullptr};
const char* const kQyParticleLockAxisTexts[] = {
    "None: Face Camera", "Lock Xvec in World X", "Lock Yvec in World Y", "Face World X",
    "Face World Y",      "Face World Z",         "Motion Blur Approx",   nullptr};
const char* const kQyParticleSpawnStrategyTexts[] = {"Sequential", "Ping-Pong", "Random", "All", nullptr};

void QyAddParticleChoice(QyAttributeList* attributes, const char* name, std::uint32_t* value,
                         const char* const* texts) {
  QyAttribute* attribute = attributes->AddValue(name, 0x704, value);
  for (; *texts; ++texts) attribute->GetTexts().Add(QyString(*texts));
}
