/*
 * Runs the partner's modes as a small state machine: it reads the current mode and the distance
 * limits from the partner's script variables, measures how far the player is, and writes a new
 * mode back when one is due. Since the mode lives only in those variables, a script can change it
 * between calls and the next call carries on from there. The mode is read once at the start, so a
 * call makes at most one change.
 */
#include "game/characters/ZORAIPartnerLogicWatcher.h"

#include <cmath>

#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorHelpers.h"
#include "game/characters/ZORCharacterConstants.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPartner.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// A partner waiting for the player sees it on its own level within this height.
constexpr float kSameLevel = 0.1f;

using ZORActorHelpers::DistanceSquared;

// The player is on a ladder or holds a box: the partner waits for it.
bool PlayerOutOfReach(const ZORActorAgile& player) {
  return player.IsOnLadder() || player.GetLinkedObject() != nullptr;
}

}  // namespace

void ZORAIPartnerLogicWatcher::Update(ZORLogicObjectActorPartner* partner) {
  XQStateVariables* vars = GetStateVariables();
  if (!partner || !vars) return;
  const char* name = partner->GetOwnerLogicObject()->GetName();
  // 1.
  const std::int32_t mode = vars->GetInteger(name, "logic_mode");
  const float follow = vars->GetFloat(name, "trigger_follow_distance");
  // 2.
  ZORLogicObjectActorPlayer* playerPart = GetPlayerTypedObject();
  auto* player = playerPart ? dynamic_cast<ZORActorAgile*>(playerPart->GetGraphicObject()) : nullptr;
  auto* body = dynamic_cast<ZORActorAgile*>(partner->GetGraphicObject());
  // A missing playerPart leaves player null, so getting past this check also proves playerPart
  // valid; the last mode below uses it unchecked.
  if (!player || !body) return;
  // 3.
  const std::int32_t sceneStatus = vars->GetInteger(name, "scene_status");
  const std::int32_t sceneStatusInt = sceneStatus;
  XQ_ASSERT(sceneStatusInt >= 0);
  // 4.
  body->SetReactToPlayer(!(mode == ZOR_PARTNER_MODE_SCRIPTED || sceneStatus == 2));
  // 5.
  const XQVector3 p = body->GetLocalTransform().pos;
  const XQVector3 q = player->GetLocalTransform().pos;
  const float d2 = DistanceSquared(p, q);
  // 6.
  if (mode != ZOR_PARTNER_MODE_STAY) body->ClearLookTarget();
  const auto set = [vars, name](std::int32_t value) {
    vars->SetValue(name, "logic_mode", XQ_NDT_INTEGER, &value, XQNDS_NOT_AN_ARRAY, nullptr, true);
  };
  // 7.
  switch (mode) {
    case ZOR_PARTNER_MODE_WAIT: {
      if (player->IsAtBox()) break;
      if (d2 > follow * follow) {
        // A player without constants is measured against the walking speed of a default entry.
        const ZORCharacterConstantsEntry* constants = player->GetCharacterConstants();
        const float walking =
            constants ? constants->m_topSpeedWalking : ZORCharacterConstantsEntry{}.m_topSpeedWalking;
        set(player->m_currentSpeed > walking ? ZOR_PARTNER_MODE_RUN : ZOR_PARTNER_MODE_FOLLOW);
      }
      break;
    }
    case ZOR_PARTNER_MODE_FOLLOW: {
      if (PlayerOutOfReach(*player)) {
        set(ZOR_PARTNER_MODE_WAIT_FOR_PLAYER);
        break;
      }
      const float stop = vars->GetFloat(name, "stop_distance");
      const float run = vars->GetFloat(name, "trigger_run_distance");
      // Between the two limits the mode is kept: with stop 1.5 and run 6, a follower at 3 m (9
      // lies between 2.25 and 36) goes on following.
      if (d2 < stop * stop) {
        set(ZOR_PARTNER_MODE_WAIT);
      } else if (d2 > run * run) {
        set(ZOR_PARTNER_MODE_RUN);
      }
      break;
    }
    case ZOR_PARTNER_MODE_STAY: {
      const ZORInteractMapBase* map = GetLogicModule()->GetInteractMap();
      const char* with = map ? map->GetCurrentObjectName() : nullptr;
      // While the interaction lasts the flag flips on each call, so the look target and the path
      // are dropped on every second one. The else branch also clears the flag once the interaction
      // ends.
      if (!partner->m_interactionStopped && with && XQStringsEqualNoCase(with, name)) {
        partner->m_interactionStopped = true;
        body->ClearLookTarget();
        body->CancelPathFinding();
      } else {
        partner->m_interactionStopped = false;
      }
      // Goes to waiting, not straight to following, so that the next call picks between following
      // and running by the player's speed.
      if (!player->IsAtBox() && d2 > follow * follow) set(ZOR_PARTNER_MODE_WAIT);
      break;
    }
    case ZOR_PARTNER_MODE_RUN: {
      if (PlayerOutOfReach(*player)) {
        set(ZOR_PARTNER_MODE_WAIT_FOR_PLAYER);
        break;
      }
      const float stop = vars->GetFloat(name, "stop_distance");
      // There is no step down to following: a runner that comes within the run distance keeps
      // running until it is inside the stop distance.
      if (d2 < stop * stop) set(ZOR_PARTNER_MODE_WAIT);
      break;
    }
    case ZOR_PARTNER_MODE_WAIT_FOR_PLAYER: {
      auto* viewer = dynamic_cast<ZORLogicObject*>(partner->GetOwnerLogicObject());
      auto* target = dynamic_cast<ZORLogicObject*>(playerPart->GetOwnerLogicObject());
      // Sight alone is not enough, as a player up a ladder may be in view. One still holding a box
      // passes this test, and the follow case sends the partner back to waiting on the next call.
      if (viewer && target && ZORLogicObject::CanSee(viewer, target) && std::fabs(q.y - p.y) < kSameLevel)
        set(ZOR_PARTNER_MODE_FOLLOW);
      break;
    }
    // The scripted mode and unknown values are left for the scripts to change.
    default:
      break;
  }
}
