#include "game/characters/ZORActorAgilePlayer.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "game/characters/ZORRouterActor.h"
#include "xq/collision/XQCollisionLevelMathematical.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/input/XQInput.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"

ZORActorAgilePlayer::ZORActorAgilePlayer(std::int32_t sphereCount, float collisionSphereRadius,
                                         float barrierSphereRadius)
    : ZORActorAgile(collisionSphereRadius, barrierSphereRadius) {
  m_type = ZOR_TYPE_AGILE_PLAYER;
  if (sphereCount < 1) {
    XQDebugLine("ZORActorAgilePlayer: fewer than one collision sphere asked for; using 3\n");
    sphereCount = 3;
  }
  m_sphereCount = sphereCount;
  m_collisionSphereArray.assign(static_cast<std::size_t>(sphereCount), nullptr);
}

void ZORActorAgilePlayer::SetCollisionModel(XQCollisionModel* model) {
  XQ_ASSERT(!m_collisionSphere);
  XQ_ASSERT(!m_collisionLineSensor);
  // The object's own attachment: the player's level replaces the
  // character's single sphere and the agile line sensor.
  XQObjectForSetsRW::SetCollisionModel(model);  // NOLINT(bugprone-parent-virtual-call)
  if (!model || m_collisionSphere || m_collisionLineSensor) return;
  auto* level = new XQCollisionLevelMathematical;
  for (XQCollisionUnitMathematicalSphere*& sphere : m_collisionSphereArray) {
    sphere = new XQCollisionUnitMathematicalSphere;
    level->AddUnit(sphere);
  }
  m_collisionSphere = m_collisionSphereArray.front();
  PlaceCollisionSpheres(kSphereStackHeight);
  auto* line = new XQCollisionUnitMathematicalLine;
  line->m_localPoints[0] = XQVector3(0.0f, 2.4f, -0.2f);
  line->m_localPoints[1] = XQVector3(0.0f, 2.4f, 0.6f);
  level->AddUnit(line);
  m_collisionLineSensor = line;
  model->SetLevel(level, 0);
}

void ZORActorAgilePlayer::RemoveCollisionModel() {
  for (XQCollisionUnitMathematicalSphere*& sphere : m_collisionSphereArray) sphere = nullptr;
  ZORActorAgile::RemoveCollisionModel();
}

void ZORActorAgilePlayer::PlaceCollisionSpheres(float height) {
  const float r = m_collisionSphereRadius;
  const std::size_t n = m_collisionSphereArray.size();
  // One sphere has no spacing: it sits on the feet.
  const float spacing = n > 1 ? (height - 2.0f * r) / static_cast<float>(n - 1) : 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    XQCollisionUnitMathematicalSphere* sphere = m_collisionSphereArray[i];
    if (!sphere) continue;
    sphere->m_localCentre = XQVector3(0.0f, r + static_cast<float>(i) * spacing, 0.0f);
    sphere->m_localRadius = r + 0.1f;
  }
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
