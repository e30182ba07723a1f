#include "game/characters/ZORActorAgilePlayer.h"

#include <algorithm>
#include <initializer_list>

#include "game/characters/ZORRouterActor.h"
#include "xq/input/XQInput.h"
#include "xq/objectmanager/XQRouter.h"

ZORActorAgilePlayer::ZORActorAgilePlayer(float collisionSphereRadius, float barrierSphereRadius)
    : ZORActorAgile(collisionSphereRadius, barrierSphereRadius) {
  m_type = ZOR_TYPE_AGILE_PLAYER;
}

void ZORActorAgilePlayer::SetMovementInputs(XQInput* moveAmount, XQInput* moveHeading) {
  m_moveAmountInput = moveAmount;
  m_moveHeadingInput = moveHeading;
}

XQRouter* ZORActorAgilePlayer::CreateRouter() {
  return new ZORRouterActor(this);
}

void ZORActorAgilePlayer::Update(float dt) {
  const bool routing = m_router && m_router->m_routingType != XQ_ROUTE_IDLE;
  if (!routing && m_moveAmountInput) {
    const float amount = m_moveAmountInput->GetValue();
    if (m_moveTypeRequested != 0) {
      // A ladder: the amount is the signed axis of the requested move type.
      m_moveScalar = amount;
    } else {
      if (amount != 0.0f && HasPath()) CancelPathFinding();
      if (m_characterRelativeMove != 0) {
        if (amount != 0.0f) RequestMove(amount, 0.0f);
        if (m_turn != 0.0f) m_targetPan += m_turn;
      } else if (amount == 0.0f) {
        m_targetPan = m_displayPan;
      } else {
        RequestMove(amount, 0.0f);
        if (m_moveHeadingInput) m_targetPan = m_moveHeadingInput->GetValue();
      }
    }
  }
  ZORActorAgile::Update(dt);
}

bool ZORActorAgilePlayer::IsActivityActive() const {
  const std::uint32_t mask = m_activityDefinitionMask;
  if (mask == 0) return false;
  const auto playing = [this](std::initializer_list<std::int32_t> indices) {
    return std::any_of(indices.begin(), indices.end(),
                       [this](std::int32_t index) { return IsPlayingAgileAnimation(index); });
  };
  return ((mask & ZOR_ACTIVITY_AT_BOX) != 0 && IsAtBox()) ||
         ((mask & ZOR_ACTIVITY_CLIMBING) != 0 && playing({9, 10, 11, 12, 13, 15})) ||
         ((mask & ZOR_ACTIVITY_DROPPING) != 0 && playing({16, 17, 18, 19, 20, 21})) ||
         ((mask & ZOR_ACTIVITY_HANGING) != 0 && IsHanging()) ||
         ((mask & ZOR_ACTIVITY_JUMPING) != 0 && playing({23})) ||
         ((mask & ZOR_ACTIVITY_ON_LADDER) != 0 && IsOnLadder()) ||
         ((mask & ZOR_ACTIVITY_ON_RAILING) != 0 && IsOnRailing()) ||
         ((mask & ZOR_ACTIVITY_SIDESTEPPING) != 0 && IsSidestepping()) ||
         ((mask & ZOR_ACTIVITY_RUNNING) != 0 && m_moveAction == ZOR_MOVE_RUN) ||
         ((mask & ZOR_ACTIVITY_CREEPING) != 0 && m_moveAction == ZOR_MOVE_CREEP);
}
