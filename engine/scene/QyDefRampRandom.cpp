/*
 * Produces random values in steps of a thousandth and creates the matching scene nodes. Evaluation
 * keeps no state in the ramp: each call advances the process-wide QyMTRand, so all its users
 * affect the sequence a ramp sees.
 */
#include "engine/scene/QyDefRampRandom.h"

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyMTRand.h"
#include "engine/scene/QyRampManager.h"
#include "engine/scene/QySgRampRandom.h"

QyDefRampRandom::QyDefRampRandom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  // The test compares this exact spelling, so it has to stay as it is.
  SetCurveTypeName("QyRampRamdom");
  // Without a clock manager the shared generator keeps its current seed.
  if (QyClockManager* clock = QyClockManager::Find()) {
    QySRand(static_cast<std::uint32_t>(QyFloatToInt(clock->GetDelta())));
  }
}

QY_DEFINE_CLASS(QyDefRampRandom, QyDefRamp, "QRRN", 256, QyRampManager::Find())

void QyDefRampRandom::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
}

void QyDefRampRandom::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgRampRandom);
  auto* ramp = static_cast<QySgRampRandom*>(made.Get());
  InitInstance(ramp, uid, name, parent);
  HandOnToInstance(ramp);
  // The caller's pointer is replaced only once the instance is fully set up.
  out = made;
}

float QyDefRampRandom::Curve(float /*t*/) {
  // An output of 123456 leaves 456 and gives 0.456; the largest result is 0.999.
  return static_cast<float>(QyMTRand::Get().Next() % 1000u) * 0.001f;
}
