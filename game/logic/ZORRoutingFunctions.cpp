/*
 * Moves and turns objects on behalf of scripts. A row resolves its object names, finds the
 * object's router or, for an agile character, its path finding, sets the speed, starts the move
 * and then raises the object's route sync flag. That order matters, because the flag is derived
 * from whether the router or the path finding has become active. The rows start a move and return
 * 1 without waiting for it to end; the follow row alone can return 2 to be called again. A missing
 * object, tag or path is normally reported and the row still returns 1.
 */
#include "game/logic/ZORRoutingFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/characters/ZORAStarMarker.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORPathFinder.h"
#include "game/characters/ZORRoamPointList.h"
#include "game/characters/ZORRouterActor.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPartner.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "gui/GuiArray.h"
#include "xq/animation/XQGetAnimation.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/logic/XQSyncChannels.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSets.h"
#include "xq/objectmanager/XQPolyline.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStrLen.h"

namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;
constexpr float kRadians = 3.14159265358979f / 180.0f;
// Turning on the spot: degrees per second and its acceleration.
constexpr float kTurnSpeed = 650.0f;
constexpr float kTurnAcceleration = 2000.0f;
// Characters' graphics object types that routes steer through their actor router.
using ZORLogicHelpers::kFirstActorType;
using ZORLogicHelpers::kLastActorType;
// The logic object type bit of an agile character.
constexpr std::int32_t kAgileTypeBit = 0x80000;
// Agile path-finding flags: plan a path, place at the target when stuck, keep the move action.
constexpr std::int32_t kPathFindFlags = 7;
// The same flags as kPathFindFlags without the bit of value 2. Following the player and the
// partner's roaming use it.
constexpr std::int32_t kFollowFlags = 5;
// The animation-start routing's bone, radius and speeds.
constexpr std::int32_t kAnimationStartBone = 6000;
constexpr float kAnimationStartRadius = 0.06f;
// Takes the place of the caller's radius when the animation's start cannot be read, since the
// actor is then sent to the tag itself and not to the exact starting spot.
constexpr float kUnloadedAnimationRadius = 1.5f;
constexpr float kAnimationStartSpeed = 0.8f;
// Following the player: beyond the given distance plus this.
constexpr float kFollowMargin = 1.5f;
constexpr float kFollowHeight = 0.1f;
// A running path is kept while the new destination lies within this distance of the path's end.
constexpr float kFollowReplan = 0.3f;
// The partner's roaming.
constexpr float kBandNodeHeight = 0.5f;
constexpr std::int32_t kBandNodes = 15;
// Squared, as RouteTo expects it: the character stops about 0.22 units from the node.
constexpr float kBandStopSquared = 0.05f;
// The square of 1.5 units.
constexpr float kRoamStopSquared = 2.25f;

XQLogicForChaptersForSetsCore* Core() {
  return XQLogicForChaptersForSetsObject::GetSetsLogicCore();
}

using ZORLogicHelpers::GameLogic;

// The logic object a name stands for (null: the caller; aliases resolved).
ZORLogicObject* FindCallerObject(XQLogicObject* caller, const char* name, const char*& resolved) {
  // `resolved` is handed back even when no object has that name, so that callers can print it in
  // their reports. It may be null, which is why they test it first.
  caller->ResolveObjectName(name, resolved);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const std::int32_t id = resolved && core ? core->FindLogicObjectIdByName(resolved) : -1;
  // The id is tested for being negative before it is cast to unsigned, and an object of another
  // type comes back as null, the same as one that was not found.
  return id >= 0 ? dynamic_cast<ZORLogicObject*>(core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                 : nullptr;
}

XQObjectForSets* SetsGraphicOf(ZORLogicObject& object) {
  return dynamic_cast<XQObjectForSets*>(object.GetGraphicsObject());
}

// Null when the object has no graphics object, has one of another kind, or has one without a
// router. Callers have to test for it.
XQRouter* RouterOf(ZORLogicObject& object) {
  XQObjectForSets* graphic = SetsGraphicOf(object);
  return graphic ? graphic->m_router : nullptr;
}

// The type range includes both ends. An object without graphics is not a character.
bool IsActorType(ZORLogicObject& object) {
  const XQObject* graphic = object.GetGraphicsObject();
  return graphic && graphic->m_type >= kFirstActorType && graphic->m_type <= kLastActorType;
}

ZORActorAgile* AgileOf(ZORLogicObject& object) {
  return dynamic_cast<ZORActorAgile*>(object.GetGraphicsObject());
}

// A character takes the route speed as its router's modifier and is moved at
// speed 1; any other object is moved at the speed itself.
float ApplySpeed(ZORLogicObject& object, XQRouter* router, std::int32_t speed) {
  // A script speed of 3 moves a plain object at 3.0. For a character the 3 goes to the router as
  // its modifier and the move itself runs at 1.0, so the speed is not counted twice.
  if (!IsActorType(object)) return static_cast<float>(speed);
  if (auto* actorRouter = dynamic_cast<ZORRouterActor*>(router)) actorRouter->SetRouteModifier(speed);
  return 1.0f;
}

XQVector3 PositionOf(ZORLogicObject& object) {
  XQVector3 position;
  object.CopyPosition(position);
  return position;
}

// "%s%s" of a prefix and a script's name in 256 characters; false when it
// does not fit.
bool FormName(std::string& out, const char* prefix, const char* name) {
  // The full name is left in `out` even when it is too long, so that reports can show it. The
  // comparison is strict, which leaves room for a terminating zero: with 256 characters the
  // longest name is 255.
  out = std::string(prefix) + (name ? name : "");
  return out.size() < XQ_STRLEN_LARGE;
}

bool FindTag(const char* name, XQLocationTag& tag, std::string& fullName) {
  XQLogicForChaptersForSetsCore* core = Core();
  // The tests run from left to right: without a core the full name stays empty, and a name that is
  // too long is not looked up.
  return core && FormName(fullName, "LOCT_", name) && core->FindLocationTag(fullName.c_str(), tag);
}

bool FindRouterPath(const std::string& fullName, XQPolyline& path) {
  XQLogicForChaptersForSetsCore* core = Core();
  if (!core || fullName.size() >= XQ_STRLEN_LARGE) return false;
  const std::int32_t index = core->FindPath(fullName.c_str());
  const XQSetImage* set = core->GetCurrentSet();
  // A negative index means there is no such path and must be caught before the cast to unsigned
  // below.
  if (index < 0 || !set) return false;
  path = set->Path(static_cast<std::uint32_t>(index));
  return true;
}

// The heading of a horizontal direction, degrees.
float Heading(const XQVector3& d) {
  // Zero degrees points along +z and 90 along +x, so (1, 0, 0) gives 90 and (0, 0, -1) gives 180.
  // Height is ignored.
  return std::atan2(d.x, d.z) * kDegrees;
}

float HorizontalDot(const XQVector3& a, const XQVector3& b) {
  return a.x * b.x + a.z * b.z;
}

float Distance(const XQVector3& a, const XQVector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// --- Router moves ---

// The target moved by the random factor F (hundredths of a unit): each axis
// by F / 2 - r, r drawn from 0..F. A negative factor moves nothing.
XQVector3 RandomlyOffset(const XQVector3& target, std::int32_t factor) {
  XQVector3 out = target;
  if (factor <= 0) return out;
  XQLogic* logic = XQLogicCore::FindLogicModule();
  // Without a logic module there is no generator, and the target is used as it is.
  if (!logic) return out;
  // The generator's range overflows for the largest factors: draws are
  // kept within 0..F.
  const std::int64_t half = factor / 2;
  // The two axes are drawn separately, so the offset fills a square around the target and not a
  // circle.
  const std::int64_t r1 = std::clamp(logic->GetRandomInteger(0, factor), 0, factor);
  const std::int64_t r2 = std::clamp(logic->GetRandomInteger(0, factor), 0, factor);
  // With a factor of 100 the half is 50 and a draw lies in 0..100, so the shift lies between -0.5
  // and 0.5 units. An odd factor is slightly lopsided: 5 gives 0.02 down to -0.03. The height is
  // left alone.
  out.x += static_cast<float>(half - r1) * 0.01f;
  out.z += static_cast<float>(half - r2) * 0.01f;
  return out;
}

// Resolves and asserts the object and its router ("ptrLOB", "ptrRouter").
bool ObjectAndRouter(XQLogicObject* caller, const char* name, ZORLogicObject*& object, XQRouter*& router) {
  const char* resolved = nullptr;
  ZORLogicObject* ptrLOB = FindCallerObject(caller, name, resolved);
  // The plain test after an assertion is what keeps a null from being used when the report
  // returns. The same pair appears throughout these functions.
  XQ_ASSERT(ptrLOB);
  if (!ptrLOB) return false;
  XQRouter* ptrRouter = RouterOf(*ptrLOB);
  XQ_ASSERT(ptrRouter);
  if (!ptrRouter) return false;
  // The outputs are written only once both were found, so a false return leaves the caller's
  // variables untouched.
  object = ptrLOB;
  router = ptrRouter;
  return true;
}

// The shared end of both random-factor rows, which differ in how they find the target from
// parameter 1. Parameter 2 is the speed, 3 the stop distance and 4 the random factor.
int RouteWithRandomFactor(XQLogicObject* caller, XQExprCell* params, const XQVector3& target) {
  ZORLogicObject* object = nullptr;
  XQRouter* router = nullptr;
  if (!ObjectAndRouter(caller, PARAM_STR(0), object, router)) return 1;
  const float speed = ApplySpeed(*object, router, PARAM_INT(2));
  router->MoveTo(RandomlyOffset(target, PARAM_INT(4)), speed, PARAM_FLOAT(3));
  // Must follow MoveTo: the flag is raised only if the router is no longer idle.
  ZORRouting::SetRoutingFlag(*object);
  return 1;
}

int FollowPath(XQLogicObject* caller, XQExprCell* params, bool backwards) {
  ZORLogicObject* object = nullptr;
  XQRouter* router = nullptr;
  if (!ObjectAndRouter(caller, PARAM_STR(0), object, router)) return 1;
  // A character's route modifier is set before the path is looked up, so it changes even when the
  // path turns out to be missing.
  const float speed = ApplySpeed(*object, router, PARAM_INT(2));
  std::string name;
  XQPolyline path;
  if (!FormName(name, "PATH_", PARAM_STR(1)) || !FindRouterPath(name, path)) {
    XQFatalError(__FILE__, __LINE__,
                 backwards ? "a_route_reverse_follow_path( '%s', '%s' ) - failed to find path"
                           : "a_route_follow_path( '%s', '%s' ) - failed to find path",
                 object->GetName(), name.c_str());
    return 1;
  }
  // Both directions join the path at the point nearest to the object, so it need not stand at an
  // end of the path.
  if (backwards) {
    router->FollowPathBackwardsFromNearest(name.c_str(), path, speed, PARAM_FLOAT(3));
  } else {
    router->FollowPathFromNearest(name.c_str(), path, speed, PARAM_FLOAT(3));
  }
  ZORRouting::SetRoutingFlag(*object);
  return 1;
}

// Turns the object on the spot towards `target`: the shorter way, a tie the
// positive way (flag 0).
void FaceTowards(ZORLogicObject& object, const XQVector3& target) {
  XQRouter* router = RouterOf(object);
  XQ_ASSERT(router);
  if (!router) return;
  // The present heading comes from the forward axis of the object's matrix, so it is measured the
  // same way as the direction to the target.
  const float current = Heading(object.GetGraphicsMatrix().at);
  XQVector3 d = target;
  d -= PositionOf(object);
  const float wanted = Heading(d);
  const float positive = std::fabs(XQAngleDifferenceDegreesDirected(wanted, current, false));
  const float negative = std::fabs(XQAngleDifferenceDegreesDirected(wanted, current, true));
  // True turns the negative way. From heading 10 to 350 the positive way is 340 degrees and the
  // negative way 20, so the flag is true.
  const bool flag = positive > negative;
  router->RotateTo(wanted, flag, kTurnSpeed, kTurnAcceleration, XQ_ROUTE_AXIS_1);
  // Set whether the turn started or not: the object clears it once idle.
  XQSyncChannels& channels = object.GetSyncChannels();
  // Unlike SetRoutingFlag, this does not look at the router's state.
  if (channels.Test(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE) == 0)
    channels.Set(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE);
}

// The actor of a location-tag row with its tag: the actor must be a
// character, the tag must exist.
bool FindActorAndLocationTag(XQLogicObject* caller, XQExprCell* params, ZORLogicObject*& actor,
                             XQLocationTag& tag) {
  // Shared by a_route_to_location_tag and a_route_to_location_tag_via_paths. The reports below use
  // the first one's name for both.
  const char* resolved = nullptr;
  ZORLogicObject* lob = FindCallerObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(lob);
  if (!lob) return false;
  if (!IsActorType(*lob)) {
    XQFatalError(__FILE__, __LINE__,
                 "a_route_to_location_tag( '%s' ) - should only be used on ACTOR objects thank you please.",
                 PARAM_STR(0) ? PARAM_STR(0) : "");
    return false;
  }
  std::string name;
  if (!FindTag(PARAM_STR(1), tag, name)) {
    XQFatalError(__FILE__, __LINE__, "a_route_to_location_tag( '%s', '%s' ) - failed to find locator",
                 lob->GetName(), name.c_str());
    return false;
  }
  actor = lob;
  return true;
}

// The first-frame start of an animation for the character: its root bones
// 0, 1 and 2 and the start bone composed; false when the animation cannot
// be read.
bool AnimationStart(ZORLogicObject& actor, const std::string& file, XQMatrix4& start) {
  XQAnimation* animation = XQGetAnimation(file.c_str());
  XQModel* model = actor.GetModel();
  if (!animation || !model) return false;
  // A model without the start bone gives a negative index here, which the loop turns into a
  // failure.
  const std::int32_t bones[] = {0, 1, 2, model->FindBone(kAnimationStartBone)};
  start.SetIdentity();
  for (const std::int32_t bone : bones) {
    XQMatrix4 frame;
    // Reads the bone at time 0. On failure `start` may already hold part of the chain, so the
    // caller has to reset it.
    if (bone < 0 || !model->GetAnimationBoneFrame(animation, bone, 0.0f, frame)) return false;
    XQMatrix4 composed;
    // The product goes into a separate matrix because `start` is one of its inputs. The order of
    // the bones matters: each frame is multiplied onto what the earlier ones gave.
    frame.Multiply(start, composed);
    start = composed;
  }
  return true;
}

// Routes the actor to where the animation of `animationTag` starts at the
// location tag, arriving within `radius` facing its start.
void RouteToPlayAnimRelativeToLocationTagRadius(XQLogicObject* caller, const char* objectName,
                                                const char* animationTag, const char* tagName, float radius) {
  XQLogicForChaptersForSetsCore* core = Core();
  const char* resolved = nullptr;
  ZORLogicObject* ptrLOB = FindCallerObject(caller, objectName, resolved);
  // 1.
  const char* animationFile = core && ptrLOB ? core->FindAnimationFileForTag(ptrLOB, animationTag) : nullptr;
  // An unknown object and a tag without an animation both end here without a report.
  if (!animationFile) return;
  const std::string file = std::string(animationFile) + ".QPC";
  // 2.
  XQ_ASSERT(ptrLOB);
  XQLocationTag tag;
  std::string tagFull;
  if (!FindTag(tagName, tag, tagFull)) {
    XQFatalError(__FILE__, __LINE__,
                 "RouteToPlayAnimRelativeToLocationTagRadius( '%s', '%s', '%s' ) - failed to find locator",
                 objectName ? objectName : "", animationTag ? animationTag : "", tagFull.c_str());
    return;
  }
  XQRouter* router = RouterOf(*ptrLOB);
  XQ_ASSERT(router);
  if (!router) return;
  // 3. and 4.
  float facing = tag.m_pan * kDegrees + 180.0f;
  XQMatrix4 start;
  float extra = 0.0f;
  if (AnimationStart(*ptrLOB, file, start)) {
    XQVector3 flat(start.pos.x, 0.0f, start.pos.z);
    // A start without any horizontal offset has no heading and could not be normalised, so the
    // extra turn stays 0.
    if (flat.LengthSquared() > 0.0f) {
      flat.Normalise();
      extra = Heading(flat);
    }
  } else {
    // Drops whatever was composed before the failure, so that the destination becomes the tag's
    // own position.
    start.SetIdentity();
    radius = kUnloadedAnimationRadius;
  }
  // 5.
  XQMatrix4 turn;
  turn.SetRotationY(facing * kRadians);
  XQMatrix4 turned;
  // Swings the animation's starting offset around the vertical axis, from the animation's own
  // space into the direction given by the tag.
  start.Multiply(turn, turned);
  // Added only after the turn matrix was built; otherwise the offset would be swung by it too.
  // With a tag pan of 0 the facing is 180: a start offset of (1, 0, 0) becomes (-1, 0, 0) from the
  // tag, its own heading of 90 is added, and the actor arrives facing 270.
  facing += extra;
  // 6.
  XQVector3 position = tag.m_position;
  position += turned.pos;
  // 7.
  if (auto* actorRouter = dynamic_cast<ZORRouterActor*>(router))
    actorRouter->SetRouteModifier(ZOR_ROUTE_SPEED_WALK);
  // 8.
  if (ZORLogicObject::CanReachDirectly(ptrLOB, position)) {
    // With a clear way to the spot no path is needed, and the tag's numbered paths are not looked
    // at.
    router->MoveToFacing(position, kAnimationStartSpeed, radius, facing);
  } else {
    bool started = false;
    // Tries the paths named after the tag in turn: for "desk" these are PATH_desk_0, PATH_desk_1
    // and so on. The numbers must have no gap, because the first missing one ends the search.
    for (std::int32_t i = 0; !started; ++i) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "_%d", i);
      std::string name;
      XQPolyline path;
      if (!FormName(name, "PATH_", (std::string(tagName ? tagName : "") + suffix).c_str()) ||
          !FindRouterPath(name, path)) {
        // No listed path could be reached, so the actor is sent straight to the spot even though
        // the direct way was found blocked.
        router->MoveToFacing(position, kAnimationStartSpeed, radius, facing);
        break;
      }
      // Goes from the last segment back to the first, so the actor joins the path as far along as
      // it can reach.
      for (std::int32_t j = static_cast<std::int32_t>(path.count) - 1; j >= 0 && !started; --j) {
        if (static_cast<std::size_t>(j) >= path.segments.size()) continue;
        const XQPolylineSegment& record = path.segments[static_cast<std::size_t>(j)];
        XQVector3 candidate = record.start;
        // For every segment but the first, the point tested is its start plus its direction; for
        // segment 0 it is the start itself.
        if (j > 0) candidate += record.direction;
        if (!ZORLogicObject::CanReachDirectly(ptrLOB, candidate)) continue;
        router->FollowPathFromSegmentFacing(name.c_str(), path, position, j, 1.0f, radius, facing);
        started = true;
      }
    }
  }
  // 9.
  ZORRouting::SetRoutingFlag(*ptrLOB);
}

// Agile path-finding to a point or an object.
int PathFind(ZORLogicObject& actor, std::int32_t speed, float stopDistance, const XQVector3* point,
             ZORLogicObject* target) {
  ZORActorAgile* agile = AgileOf(actor);
  if (!agile) return 1;
  if (ZORRouterActor* router = agile->GetActorRouter()) router->SetRouteModifier(speed);
  // The path finding compares squared distances, so a stop distance of 2 is passed as 4.
  const float stopSquared = stopDistance * stopDistance;
  if (point) {
    agile->RouteTo(*point, kPathFindFlags, stopSquared);
  } else {
    // Callers give either a point or an object. The object itself is handed over here, not its
    // position at this moment.
    agile->RouteToLogicObject(target, kPathFindFlags, stopSquared);
  }
  // Asks the path finding, not the router, whether a move is under way.
  ZORRouting::SetRoutingFlag(actor, true);
  return 1;
}

}  // namespace

namespace ZORRouting {

// Raises the route flag if a move is really under way, judged by the path-finding request or by
// the router's state. It does not clear the flag, and a move that did not start leaves it as it
// was.
void SetRoutingFlag(ZORLogicObject& object, bool pathFinding) {
  bool moving = false;
  if (pathFinding) {
    const ZORActorAgile* agile = AgileOf(object);
    moving = agile && agile->IsPathFindingRequested();
  } else {
    const XQRouter* router = RouterOf(object);
    moving = router && router->m_routingType != XQ_ROUTE_IDLE;
  }
  XQSyncChannels& channels = object.GetSyncChannels();
  // The flag is tested first, so one that is already set is not set again.
  if (moving && channels.Test(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE) == 0)
    channels.Set(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE);
}

void RouteViaNumberedPaths(ZORLogicObject& actor, XQRouter& router, const XQVector3& destination,
                           const char* baseName, float speed, float stopDistance) {
  // A destination that can be reached directly needs no path, so the numbered paths are consulted
  // only when something is in the way.
  if (ZORLogicObject::CanReachDirectly(&actor, destination)) {
    router.MoveTo(destination, speed, stopDistance);
    SetRoutingFlag(actor);
    return;
  }
  // There is no upper bound in the loop. It ends when a path has been joined or when the next
  // number has no path, so a gap in the numbering hides the paths after it.
  for (std::int32_t i = 0;; ++i) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%d", i);
    std::string name;
    XQPolyline path;
    if (!FormName(name, "PATH_", (std::string(baseName ? baseName : "") + suffix).c_str()) ||
        !FindRouterPath(name, path)) {
      // After the last numbered path the actor is sent straight to the destination as a last
      // resort.
      router.MoveTo(destination, speed, stopDistance);
      break;
    }
    // A path without points has nothing to reach: the next one is tried.
    bool started = false;
    // The latest reachable segment wins. With a count of 3 the segments are tried in the order 2,
    // 1, 0, which skips as much of the path as possible.
    for (std::int32_t j = static_cast<std::int32_t>(path.count) - 1; j >= 0 && !started; --j) {
      // The count is not taken on trust: an index beyond the stored segments is passed over.
      if (static_cast<std::size_t>(j) >= path.segments.size()) continue;
      const XQPolylineSegment& record = path.segments[static_cast<std::size_t>(j)];
      XQVector3 candidate = record.start;
      if (j > 0) candidate += record.direction;
      if (!ZORLogicObject::CanReachDirectly(&actor, candidate)) continue;
      // The index says where on the path to begin; the final destination is passed along with it.
      router.FollowPathFromSegment(name.c_str(), path, destination, j, speed, stopDistance);
      started = true;
    }
    if (started) break;
  }
  // Reached after a path was joined and after the fallback alike, so the flag follows whichever
  // move was started.
  SetRoutingFlag(actor);
}

bool FindPathNodeOutsidePlayerBand(const XQVector3& actor, const XQVector3& player, const XQVector3& facing,
                                   XQVector3& out) {
  // Static, so all calls share one list. A nested or concurrent call would overwrite it.
  static Gui::GuiArray<ZORPathFinder::DistIndex> nearest;
  const ZORPathFinder& finder = ZORPathFinder::Instance();
  finder.FindNearestNodes(actor, nearest, kBandNodes);
  // The band lies between two planes across the facing direction, one a facing's length in front
  // of the player and one as far behind. A facing of length 1 makes it 2 units deep.
  XQVector3 ahead = player;
  ahead += facing;
  XQVector3 behind = player;
  behind -= facing;
  for (std::uint32_t i = 0; i < nearest.GetCount(); ++i) {
    const ZORAStarMarker* node = finder.GetNode(static_cast<std::uint32_t>(nearest[i].m_index));
    if (!node) continue;
    const XQVector3& at = node->GetPosition();
    // Nodes on another level are left out: the height must differ by less than 0.5 from the
    // actor's.
    if (std::fabs(at.y - actor.y) >= kBandNodeHeight) continue;
    XQVector3 fromAhead = at;
    fromAhead -= ahead;
    XQVector3 fromBehind = at;
    fromBehind -= behind;
    const float a = HorizontalDot(fromAhead, facing);
    const float b = HorizontalDot(fromBehind, facing);
    // Equal signs mean the node lies beyond both planes. With the player at 0 facing +x, a node at
    // x = 3 gives 2 and 4 and is taken, while one at 0.5 gives -0.5 and 1.5 and is not. A node
    // exactly on a plane gives 0 and is refused as well.
    if (a != 0.0f && b != 0.0f && (a < 0.0f) == (b < 0.0f)) {
      out = at;
      return true;
    }
  }
  // `out` is left unchanged when no node fits.
  return false;
}

void StopRouting(XQLogicObject* caller, const char* name) {
  const char* resolved = nullptr;
  ZORLogicObject* ptrLOB = FindCallerObject(caller, name, resolved);
  XQ_ASSERT(ptrLOB);
  if (!ptrLOB) return;
  // An agile character can have a path-finding request on top of its router's move, so the request
  // is cancelled before the router is made idle.
  if (ZORActorAgile* agile = AgileOf(*ptrLOB); agile && agile->IsPathFindingRequested())
    agile->CancelPathFinding();
  XQRouter* ptrRouter = RouterOf(*ptrLOB);
  XQ_ASSERT(ptrRouter);
  if (!ptrRouter) return;
  ptrRouter->m_routingType = XQ_ROUTE_IDLE;
  // Called after the router was set idle, so that the object checks its route flag against the new
  // state.
  ptrLOB->CheckRoutingFlag();
}

}  // namespace ZORRouting

// --- Rows ------------------------------------------------------------------------------------

int a_route_with_random_factor_to_object(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  ZORLogicObject* target = FindCallerObject(caller, PARAM_STR(1), resolved);
  XQ_ASSERT(target);
  if (!target) return 1;
  // The target's position is read once. If it moves later, the object still goes to the old spot.
  return RouteWithRandomFactor(caller, params, PositionOf(*target));
}

int a_route_with_random_factor_to_location_tag(XQLogicObject* caller, XQExprCell* params) {
  XQLocationTag tag;
  std::string name;
  if (!FindTag(PARAM_STR(1), tag, name)) {
    const char* resolved = nullptr;
    // The object's name is resolved here just for the report, since the tag is looked up before
    // the object.
    caller->ResolveObjectName(PARAM_STR(0), resolved);
    XQFatalError(__FILE__, __LINE__,
                 "a_route_with_random_factor_to_location_tag( '%s', '%s' ) - failed to find locator",
                 resolved ? resolved : "", name.c_str());
    return 1;
  }
  return RouteWithRandomFactor(caller, params, tag.m_position);
}

int a_route_follow_path(XQLogicObject* caller, XQExprCell* params) {
  return FollowPath(caller, params, false);
}

int a_route_reverse_follow_path(XQLogicObject* caller, XQExprCell* params) {
  return FollowPath(caller, params, true);
}

int a_route_away_from_current_position(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* object = nullptr;
  XQRouter* router = nullptr;
  if (!ObjectAndRouter(caller, PARAM_STR(0), object, router)) return 1;
  const float speed = ApplySpeed(*object, router, PARAM_INT(2));
  // The object's own position at the start is the point to get away from, and parameter 1 is how
  // far.
  router->MoveUntilDistanceFrom(PositionOf(*object), speed, PARAM_FLOAT(1));
  ZORRouting::SetRoutingFlag(*object);
  return 1;
}

int a_route_follow_object(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  ZORLogicObject* ptrLOB1 = FindCallerObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(ptrLOB1);
  ZORLogicObject* ptrLOB2 = FindCallerObject(caller, PARAM_STR(1), resolved);
  XQ_ASSERT(ptrLOB2);
  if (!ptrLOB1 || !ptrLOB2) return 1;
  XQRouter* ptrRouter = RouterOf(*ptrLOB1);
  XQ_ASSERT(ptrRouter);
  if (!ptrRouter) return 1;
  const float speed = ApplySpeed(*ptrLOB1, ptrRouter, PARAM_INT(2));
  // The router gets the object to follow, not a position, unlike the rows that move to where a
  // target stood when called.
  ptrRouter->FollowObject(ptrLOB2, speed, PARAM_FLOAT(3));
  ZORRouting::SetRoutingFlag(*ptrLOB1);
  return 1;
}

int a_face_object(XQLogicObject* caller, XQExprCell* params) {
  // The target's name is required. The first name is not checked, because a null there stands for
  // the caller.
  CHECK_PARAM_STR(1);
  const char* resolved = nullptr;
  ZORLogicObject* logicObject = FindCallerObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(logicObject);
  ZORLogicObject* target = FindCallerObject(caller, PARAM_STR(1), resolved);
  XQ_ASSERT(target);
  if (!logicObject || !target) return 1;
  // Turns to where the target stands now; the turn does not track it afterwards.
  FaceTowards(*logicObject, PositionOf(*target));
  return 1;
}

int a_face_location_tag(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  const char* resolved = nullptr;
  ZORLogicObject* logicObject = FindCallerObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(logicObject);
  if (!logicObject) return 1;
  XQLocationTag tag;
  std::string name;
  if (!FindTag(PARAM_STR(1), tag, name)) {
    XQFatalError(__FILE__, __LINE__, "Object '%s' facing '%s' failed to find locator",
                 resolved ? resolved : "", name.c_str());
    return 1;
  }
  FaceTowards(*logicObject, tag.m_position);
  return 1;
}

int a_route_to_object(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  ZORLogicObject* actor = FindCallerObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(actor);
  ZORLogicObject* target = FindCallerObject(caller, PARAM_STR(1), resolved);
  XQ_ASSERT(target);
  if (!actor || !target) return 1;
  if (!IsActorType(*actor)) {
    XQFatalError(__FILE__, __LINE__,
                 "a_route_to_object( '%s' ) - should only be used on ACTOR objects thank you please.",
                 PARAM_STR(0) ? PARAM_STR(0) : "");
    return 1;
  }
  XQRouter* ptrRouter = RouterOf(*actor);
  XQ_ASSERT(ptrRouter);
  if (!ptrRouter) return 1;
  const float speed = ApplySpeed(*actor, ptrRouter, PARAM_INT(2));
  // The target's name serves twice, for finding the object and as the base name of the paths:
  // "door" leads to PATH_door_0. The name is used as the script wrote it, not as it was resolved.
  ZORRouting::RouteViaNumberedPaths(*actor, *ptrRouter, PositionOf(*target), PARAM_STR(1), speed,
                                    PARAM_FLOAT(3));
  return 1;
}

int a_route_to_location_tag_via_paths(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* actor = nullptr;
  XQLocationTag tag;
  if (!FindActorAndLocationTag(caller, params, actor, tag)) return 1;
  XQRouter* ptrRouter = RouterOf(*actor);
  XQ_ASSERT(ptrRouter);
  if (!ptrRouter) return 1;
  const float speed = ApplySpeed(*actor, ptrRouter, PARAM_INT(2));
  // The tag and its paths share the script's name, so "gate" means the tag LOCT_gate and the paths
  // PATH_gate_0 onwards.
  ZORRouting::RouteViaNumberedPaths(*actor, *ptrRouter, tag.m_position, PARAM_STR(1), speed, PARAM_FLOAT(3));
  return 1;
}

int a_route_to_play_anim_at_location_tag(XQLogicObject* caller, XQExprCell* params) {
  RouteToPlayAnimRelativeToLocationTagRadius(caller, PARAM_STR(0), PARAM_STR(1), PARAM_STR(2),
                                             kAnimationStartRadius);
  return 1;
}

int a_route_to_play_anim_at_location_tag_radius(XQLogicObject* caller, XQExprCell* params) {
  RouteToPlayAnimRelativeToLocationTagRadius(caller, PARAM_STR(0), PARAM_STR(1), PARAM_STR(2),
                                             PARAM_FLOAT(3));
  return 1;
}

int a_route_to_location_tag(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* actor = nullptr;
  XQLocationTag tag;
  if (!FindActorAndLocationTag(caller, params, actor, tag)) return 1;
  // Being a character is not enough here, since this row plans its way with path finding, which
  // belongs to agile characters.
  if (!actor->ContainsAnyType(kAgileTypeBit)) {
    XQFatalError(
        __FILE__, __LINE__,
        "a_route_to_location_tag( \"%s\", \"%s\", %d, %.3f ) -- may only be used with ActorAgile objects.",
        PARAM_STR(0) ? PARAM_STR(0) : "", PARAM_STR(1) ? PARAM_STR(1) : "", PARAM_INT(2),
        static_cast<double>(PARAM_FLOAT(3)));
    return 1;
  }
  return PathFind(*actor, PARAM_INT(2), PARAM_FLOAT(3), &tag.m_position, nullptr);
}

int a_pathfind_to_object(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  ZORLogicObject* target = FindCallerObject(caller, PARAM_STR(1), resolved);
  // The target is looked up before the actor, so when both are missing it is the target that gets
  // reported.
  if (!target) {
    XQFatalError(__FILE__, __LINE__, "a_pathfind_to_object: object '%s' not found", resolved ? resolved : "");
    return 1;
  }
  ZORLogicObject* pLob = FindCallerObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(pLob);
  if (!pLob) return 1;
  if (!IsActorType(*pLob)) {
    XQFatalError(__FILE__, __LINE__,
                 "a_pathfind_to_object( '%s' ) - should only be used on ACTOR objects thank you please.",
                 PARAM_STR(0) ? PARAM_STR(0) : "");
    return 1;
  }
  if (!pLob->ContainsAnyType(kAgileTypeBit))
    XQFatalError(
        __FILE__, __LINE__,
        "a_pathfind_to_object( \"%s\", \"%s\", %d, %.3f ) -- may only be used with ActorAgile objects.",
        PARAM_STR(0) ? PARAM_STR(0) : "", PARAM_STR(1) ? PARAM_STR(1) : "", PARAM_INT(2),
        static_cast<double>(PARAM_FLOAT(3)));
  // A character whose graphics object is not agile passes through here without being moved,
  // because PathFind tests for that itself.
  return PathFind(*pLob, PARAM_INT(2), PARAM_FLOAT(3), nullptr, target);
}

// Keeps a character near the player. The function result is 1 while it is following and 0 when
// there is no need or no way to, and the row is meant to be called again and again, starting a new
// path only when the old one no longer fits.
int a_route_follow_player(XQLogicObject* caller, XQExprCell* params) {
  // 1.
  const char* resolved = nullptr;
  ZORLogicObject* pActorLob = FindCallerObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(pActorLob);
  if (!pActorLob) return 1;
  if (!IsActorType(*pActorLob)) {
    XQFatalError(__FILE__, __LINE__, "a_route_follow_player( '%s' ) - can only be used on ACTOR objects!.",
                 PARAM_STR(0) ? PARAM_STR(0) : "");
    return 1;
  }
  ZORActorAgile* actor = AgileOf(*pActorLob);
  if (!actor) return 1;
  // 2.
  if (actor->IsBusy() && actor->m_inContactWithFloor != 0) return 2;
  // 3.
  XQSetFunctionResult(caller, 0);
  ZORLogic* logic = GameLogic();
  ZORActorAgilePlayer* player = logic ? logic->GetPlayerCharacter() : nullptr;
  // A player on a ladder or at a box is not followed, and the result stays 0.
  if (!player || player->IsOnLadder() || player->IsAtBox()) return 1;
  // 4.
  const XQVector3 at = actor->GetLocalTransform().pos;
  const XQVector3 playerAt = player->GetLocalTransform().pos;
  // With a distance of 2 the character sets off beyond 3.5 units but walks up to 2. The gap keeps
  // it from starting and stopping at every small step of the player.
  const float limit = PARAM_FLOAT(2) + kFollowMargin;
  if (Distance(playerAt, at) <= limit) return 1;
  // If the player is on a path that ends within the limit of the character, the two will be close
  // anyway, so no pursuit is started.
  if (player->IsPathFindingRequested() && Distance(player->m_pathEnd, at) <= limit) return 1;
  // 5.
  std::int32_t speed = PARAM_INT(1);
  // A non-zero parameter 3 replaces the given speed with the player's current one.
  if (PARAM_INT(3) != 0) {
    const ZORRouterActor* playerRouter = player->GetActorRouter();
    speed = playerRouter ? playerRouter->GetRouteModifier() : ZOR_ROUTE_SPEED_UNDEFINED;
  }
  // Set on every call that gets here, even when the path is kept, so a change of speed applies to
  // a walk already under way.
  if (ZORRouterActor* router = actor->GetActorRouter()) router->SetRouteModifier(speed);
  // 6.
  XQVector3 destination = playerAt;
  destination.y += kFollowHeight;
  // Planning again on each call would be wasted while the player hardly moves: a new path is made
  // if none is running or if the destination is more than 0.3 units from the end of the present
  // one.
  if (!actor->IsPathFindingRequested() || Distance(actor->m_pathEnd, destination) > kFollowReplan) {
    actor->RouteTo(destination, kFollowFlags, PARAM_FLOAT(2) * PARAM_FLOAT(2));
    ZORRouting::SetRoutingFlag(*pActorLob, true);
  }
  // 7.
  XQSetFunctionResult(caller, 1);
  return 1;
}

int a_roam_towards_interesting_object(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  ZORLogicObject* pActorLOB = FindCallerObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(pActorLOB);
  ZORLogicObject* pPlayerLOB = FindCallerObject(caller, PARAM_STR(1), resolved);
  XQ_ASSERT(pPlayerLOB);
  if (!pActorLOB || !pPlayerLOB) return 1;
  if (!IsActorType(*pActorLOB) || !IsActorType(*pPlayerLOB)) {
    XQFatalError(__FILE__, __LINE__,
                 "a_roam_towards_interesting_object( '%s' ) - can only be used on ACTOR objects.",
                 PARAM_STR(0) ? PARAM_STR(0) : "");
    return 1;
  }
  // Written before the remaining checks, so that any early return below leaves 0.
  XQSetFunctionResult(caller, 0);
  auto* partnerPart = dynamic_cast<ZORLogicObjectActorPartner*>(pActorLOB->GetTypedObject());
  ZORActorAgile* partner = AgileOf(*pActorLOB);
  ZORActorAgile* player = AgileOf(*pPlayerLOB);
  ZORRouterActor* router = partner ? partner->GetActorRouter() : nullptr;
  XQ_ASSERT(router);
  if (!partnerPart || !partner || !player || !router) return 1;
  const XQVector3 partnerAt = partner->GetLocalTransform().pos;
  const XQVector3 playerAt = player->GetLocalTransform().pos;
  // 1. Out of the way of a player at a box.
  if (player->IsAtBox()) {
    const float pan = player->m_displayPan * kRadians;
    // A unit vector: a pan of 0 faces +x and a pan of 90 faces -z. Its length of 1 puts the edges
    // of the band one unit before and behind the player.
    const XQVector3 facing(std::cos(pan), 0.0f, -std::sin(pan));
    XQVector3 fromBehind = partnerAt;
    fromBehind -= playerAt;
    fromBehind += facing;
    XQVector3 fromAhead = partnerAt;
    fromAhead -= playerAt;
    fromAhead -= facing;
    const float a = HorizontalDot(fromBehind, facing);
    const float b = HorizontalDot(fromAhead, facing);
    XQVector3 node;
    // Different signs mean the partner stands between the two planes. Half a unit in front of the
    // player gives 1.5 and -0.5, so it has to move; 3 units in front gives 4 and 2, so it may
    // stay.
    if ((a < 0.0f) != (b < 0.0f) &&
        ZORRouting::FindPathNodeOutsidePlayerBand(partnerAt, playerAt, facing, node)) {
      router->SetRouteModifier(ZOR_ROUTE_SPEED_WALK);
      partner->RouteTo(node, kFollowFlags, kBandStopSquared);
      ZORRouting::SetRoutingFlag(*pActorLOB, true);
      XQSetFunctionResult(caller, 1);
    }
    // While the player is at a box the roam counter below does not advance.
    return 1;
  }
  // 2. Now and then towards a roam point near the player.
  ++partnerPart->m_roamCounter;
  // The counter must exceed the threshold, so a threshold of 100 lets the 101st call act. It goes
  // on counting while interaction is stopped, so roaming can begin on the first call after that
  // ends.
  if (partnerPart->m_roamCounter <= partnerPart->m_roamThreshold || partnerPart->m_interactionStopped)
    return 1;
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  // The search radius is a state variable of the actor. Without state variables it is 0.
  const float radius = vars ? vars->GetFloat(pActorLOB->GetName(), "trigger_follow_distance") : 0.0f;
  auto* objects = dynamic_cast<ZORObjectManagerForSets*>(ZORLogicObject::GetZORLogic()->GetObjectManager());
  XQVector3 point;
  // The radius is measured from the player, not from the partner, so the chosen point keeps the
  // partner near the player.
  if (objects && objects->GetRoamPointList().PickRandomWithin(point, radius, playerAt)) {
    router->SetRouteModifier(ZOR_ROUTE_SPEED_WALK);
    partner->SetLookTarget(point, partnerPart->m_roamLookValue);
    partner->RouteTo(point, kFollowFlags, kRoamStopSquared);
    ZORRouting::SetRoutingFlag(*pActorLOB, true);
  }
  // The result is 1 and the counter starts over even when no roam point was found, so the next try
  // comes only after another full wait.
  XQSetFunctionResult(caller, 1);
  partnerPart->m_roamCounter = 0;
  partnerPart->ResetRoaming();
  return 1;
}

int a_stop_routing(XQLogicObject* caller, XQExprCell* params) {
  ZORRouting::StopRouting(caller, PARAM_STR(0));
  return 1;
}

int a_set_path_node_enabled(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  // Parameter 0 switches the node on when it is not zero; parameter 1 names the node.
  ZORPathFinder::Instance().SetNodeEnabled(PARAM_INT(0) != 0, PARAM_STR(1));
  return 1;
}

int a_get_actor_speed(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  // The name is looked up as given, without resolving it through the caller, so aliases are not
  // applied in this row.
  const std::int32_t id = core->FindLogicObjectIdByName(PARAM_STR(0));
  auto* lob = id >= 0
                  ? dynamic_cast<ZORLogicObject*>(core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                  : nullptr;
  XQ_ASSERT(lob);
  // Set before the checks, so an unknown object or one that does not walk reads as speed 0.
  XQSetFunctionResult(caller, 0);
  if (!lob) return 1;
  if (!lob->ContainsAnyType(ZOR_LOBTYPE_WALKING)) {
    XQFatalError(__FILE__, __LINE__, "a_get_actor_speed: %s is not an actor", lob->GetName());
    return 1;
  }
  const auto* router = dynamic_cast<const ZORRouterActor*>(RouterOf(*lob));
  const std::int32_t speed = router ? router->GetRouteModifier() : ZOR_ROUTE_SPEED_UNDEFINED;
  // Just the values from creep to run are passed on. Anything outside that range, including the
  // undefined speed of an object without an actor router, is given as 0.
  XQSetFunctionResult(caller, speed >= ZOR_ROUTE_SPEED_CREEP && speed <= ZOR_ROUTE_SPEED_RUN ? speed : 0);
  return 1;
}

int a_set_player_route_speed(XQLogicObject* /*caller*/, XQExprCell* params) {
  // Passes the script's value on without checking its range; without the game logic nothing
  // happens.
  if (ZORLogic* logic = GameLogic()) logic->SetPlayerRouteSpeed(PARAM_INT(0));
  return 1;
}
