/*
 * Makes the partner's body, draws the random numbers for its roaming, and runs the game's partner
 * watcher ahead of the actor's own frame work. The roaming values are drawn at construction and
 * again whenever ResetRoaming is called.
 */
#include "game/logic/ZORLogicObjectActorPartner.h"

#include "game/app/ZORApplication.h"
#include "game/characters/ZORAIPartnerLogicWatcher.h"
#include "game/characters/ZORActorAgile.h"
#include "game/logic/ZORLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/util/XQAllocationContext.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQRandomMersenneTwister.h"

ZORLogicObjectActorPartner::ZORLogicObjectActorPartner(XQLogicObject* ptrOwnerLogicObject)
    : ZORLogicObjectActor(ptrOwnerLogicObject) {
  ResetRoaming();
}

std::int32_t ZORLogicObjectActorPartner::RandomInteger(std::int32_t low, std::int32_t high) {
  if (const ZORApplication* app = ZORApplication::Find(); app && app->GetRandom())
    return app->GetRandom()->IRandom(low, high);
  // Reached only without an application or without its generator; when the logic module is missing
  // too, the result is simply `low`.
  if (XQLogic* logic = XQLogicCore::FindLogicModule()) return logic->GetRandomInteger(low, high);
  return low;
}

void ZORLogicObjectActorPartner::ResetRoaming() {
  // Both draws normally come from one shared generator, so swapping them would change the values a
  // given random sequence produces.
  m_roamLookValue = static_cast<float>(RandomInteger(4, 7));
  m_roamThreshold = RandomInteger(10, 30);
}

void ZORLogicObjectActorPartner::CreateGraphicObject() {
  XQ_ASSERT(!m_ptrGraphicObject);
  if (m_ptrGraphicObject) return;
  float radius = 0.0f;
  float barrierRadius = 0.0f;
  XQAllocationContext::Get().Enter(2);
  GetCollisionRadii(radius, barrierRadius);
  auto* body = new ZORActorAgile(radius, barrierRadius);
  XQAllocationContext::Get().Leave();
  // Global skips the test for a section folder.
  SetUpBody(body, "ptrPlayerObject", AnimationFolder::Global, true);
}

void ZORLogicObjectActorPartner::PerFrame() {
  if (auto* logic = dynamic_cast<ZORLogic*>(XQLogicCore::FindLogicModule()))
    logic->GetPartnerLogicWatcher()->Update(this);
  ZORLogicObjectActor::PerFrame();
}
