/*
 * Loads the walk and flight node graphs and turns a start and a goal into points to follow.
 * ParsePathFile fills a graph; a walk query picks a node near each end with line tests, lets the
 * search collect nodes through AddNode, then BuildPath pulls the line tight and SmoothPathCorners
 * rounds it. A flight query ends after the search. The running query's graph, flags and path sit
 * in members that GetCost and AddNode read, so one query must end before the next begins.
 */
#include "game/characters/ZORPathFinder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QySgNode.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/characters/ZORAIUtilities.h"
#include "game/characters/ZORAStarMarker.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPath.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "xq/astar/ASPathFile.h"
#include "xq/astar/SplineRoundedNonUniform.h"
#include "xq/astar/XQLineSegment.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQRandomMersenneTwister.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// The collision bodies a line to a candidate node is tested against.
constexpr std::uint32_t kNodeQueryMask = 0xE0000u;
constexpr std::uint32_t kNodeQueryHits = 10;
// Markup bits of a triangle that never block a line to a node.
constexpr std::int32_t kPassableMarkup = 0x4400;
constexpr std::int32_t kPassableSideMarkup = 0x40000;
constexpr std::uint32_t kSurfaceFlagsTable = 9001;
// A hit this near the line's start (as a share of its length) is clear.
constexpr float kNearStartShare = 0.01f;
// A position this near a node's height is measured at that height.
constexpr float kNodeSnapHeight = 2.0f;
// Fly-block entries: three floats of centre, two radii, from version 1 a
// 32-bit location id.
constexpr std::size_t kFlyEntrySize = 20;
constexpr std::size_t kFlyEntrySizeV1 = 24;
// The corner rounding of walks.
constexpr std::int32_t kWalkCornerSamples = 4;
constexpr float kWalkCornerStep = 0.025f;

XQVector3 Minus(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

constexpr int kTypeAgileActor = 105;

// The logic object whose scene node was hit: the node's framework link, or
// that of the entity owning it; null when neither has one.
const XQLogicObject* HitLogicObject(const QyCollHit& hit) {
  const auto* node = dynamic_cast<const QySgNode*>(hit.m_ptrNode.Get());
  while (node) {
    if (const auto* link = dynamic_cast<const XQInstanceUserData*>(node->GetUserData());
        link && link->m_value)
      return link->m_value;
    // An entity without a link ends the climb here; otherwise the hit would be credited to an
    // object further out.
    if (QyClassDesc::IsKindOf(node->GetClassDesc(), QySgEntityNode::StaticClassDesc())) return nullptr;
    const QyNodePtr owner = node->FindAncestorOfKind(QySgEntityNode::StaticClassDesc());
    node = dynamic_cast<const QySgNode*>(owner.Get());
  }
  return nullptr;
}

struct PendingPosition {
  XQVector3 centre;
  float inner;
  float outer;
  std::uint32_t identifier;
};
// Filled by ReadInterestingPositions during a load and passed to the bird manager once the load's
// outcome is known; ParsePathFile empties it before and after.
std::vector<PendingPosition> g_pendingPositions;

}  // namespace

ZORPathFinder& ZORPathFinder::Instance() {
  static ZORPathFinder pathFinder;
  return pathFinder;
}

ZORPathFinder::ZORPathFinder()
    : m_walkSearch(std::make_unique<AStar::Search>(*this, m_walkGraph, *this)),
      m_flySearch(std::make_unique<AStar::Search>(*this, m_flyGraph, *this)),
      m_ownRandom(std::make_unique<XQRandomMersenneTwister>(5489u)) {}

ZORPathFinder::~ZORPathFinder() = default;

// --- Loading

void ZORPathFinder::LoadWalkPaths(const std::string& fileName, float heightOffset) {
  m_walkPathFile = fileName;
  m_heightOffset = heightOffset;
  ReadPathFile(fileName, m_walkGraph, heightOffset, nullptr);
}

void ZORPathFinder::LoadFlightPaths(const std::string& fileName, ZORBirdManager& birds) {
  m_flightPathFile = fileName;
  birds.SetFlightPathFile(fileName);
  ReadPathFile(fileName, m_flyGraph, 0.0f, &birds);
}

void ZORPathFinder::LoadWalkPathsFromMemory(const std::uint8_t* data, std::size_t size, float heightOffset) {
  m_heightOffset = heightOffset;
  ParsePathFile(data, size, m_walkGraph, heightOffset, nullptr);
}

void ZORPathFinder::LoadFlightPathsFromMemory(const std::uint8_t* data, std::size_t size,
                                              ZORBirdManager& birds) {
  ParsePathFile(data, size, m_flyGraph, 0.0f, &birds);
}

void ZORPathFinder::ReadPathFile(const std::string& fileName, AStar::Connections& graph, float heightOffset,
                                 ZORBirdManager* birds) {
  // Stays empty when there is no platform, no such file or a short read. The parse still runs, so
  // a failed load empties the graph instead of keeping the previous set's nodes.
  std::vector<std::uint8_t> bytes;
  XQPlatform* platform = XQPlatform::GetPlatform();
  const std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (file) {
    file->SetPathAndName(fileName.c_str());
    if (file->Exists() && file->Open(1)) {
      bytes.assign(file->GetSize(), 0);
      const auto size = static_cast<std::uint32_t>(bytes.size());
      if (size != 0 && file->Read(bytes.data(), size) != size) bytes.clear();
      file->Close();
    }
  }
  ParsePathFile(bytes.data(), bytes.size(), graph, heightOffset, birds);
}

void ZORPathFinder::ParsePathFile(const std::uint8_t* data, std::size_t size, AStar::Connections& graph,
                                  float heightOffset, ZORBirdManager* birds) {
  graph.Clear();
  ASPathFile file;
  g_pendingPositions.clear();
  // Must be set before Load, whose trailer callback ends in ReadInterestingPositions and reads
  // this member.
  m_pCurrBirdManager = birds;
  if (data && size != 0) {
    ASPathFile::TrailerCallback trailer;
    if (birds) {
      trailer = [this](const QyByteReader& bytes, std::size_t& index) {
        ReadInterestingPositions(bytes, index);
      };
    }
    // A refused file leaves no node, and its block gives no position.
    if (file.Load(data, size, heightOffset, trailer) == 0) g_pendingPositions.clear();
  }
  if (birds) {
    // The positions belong to the set: a new set's file replaces them.
    birds->ClearInterestingPositions();
    for (const PendingPosition& position : g_pendingPositions)
      birds->AddInterestingPosition(static_cast<std::int32_t>(position.identifier), position.centre,
                                    position.inner, position.outer);
    if (g_pendingPositions.empty())
      birds->AddInterestingPosition(0, XQVector3(0.0f, 0.0f, 0.0f), kDefaultInnerRadius, kDefaultOuterRadius);
  }
  g_pendingPositions.clear();
  m_pCurrBirdManager = nullptr;
  // Runs after a refused load too, and the graph then stays empty. The cast in MarkerOf relies on
  // the entries being ZORAStarMarker objects.
  graph.Build(file, [](const ASPathFile::Node& node, const std::vector<std::int32_t>& links) {
    return std::make_unique<ZORAStarMarker>(node, links);
  });
}

void ZORPathFinder::ReadInterestingPositions(const QyByteReader& data, std::size_t& index) {
  if (!m_pCurrBirdManager) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "pCurrBirdManager");
    return;
  }
  std::size_t at = index;
  const auto first = data.ReadI32LE(at);
  if (!first) return;  // no block: the default position follows
  at += 4;
  std::int32_t count = *first;
  std::int32_t version = 0;
  // Two layouts: a plain count, or -1 followed by version and count. Two entries of version 1 take
  // 12 + 2 * 24 = 60 bytes; in the plain layout they take 4 + 2 * 20 = 44.
  if (count == -1) {
    const auto storedVersion = data.ReadI32LE(at);
    const auto storedCount = data.ReadI32LE(at + 4);
    if (!storedVersion || !storedCount) return;
    version = *storedVersion;
    count = *storedCount;
    at += 8;
  }
  // A negative count, or entries the bytes left cannot hold, add nothing and
  // leave the index where it was: the file is then refused.
  if (count < 0) return;
  const std::size_t entrySize = version >= 1 ? kFlyEntrySizeV1 : kFlyEntrySize;
  // Worked out in 64 bits because the count comes from the file: 200,000,000 entries of 24 bytes
  // are 4,800,000,000, more than 32 bits hold.
  const std::uint64_t need = static_cast<std::uint64_t>(count) * entrySize;
  // The first test keeps the unsigned subtraction from wrapping. Past this line the loop's reads
  // lie inside the data, so the optionals need no check.
  if (at > data.Size() || need > data.Size() - at) return;
  std::vector<PendingPosition> positions;
  positions.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    PendingPosition position{};
    position.centre = XQVector3(*data.ReadF32LE(at), *data.ReadF32LE(at + 4), *data.ReadF32LE(at + 8));
    position.inner = *data.ReadF32LE(at + 12);
    position.outer = *data.ReadF32LE(at + 16);
    if (version >= 1) position.identifier = *data.ReadU32LE(at + 20);
    positions.push_back(position);
    at += entrySize;
  }
  g_pendingPositions = std::move(positions);
  index = at;
}

// --- Nodes

ZORAStarMarker* ZORPathFinder::MarkerOf(const AStar::Connections& graph, std::int32_t id) const {
  // Points that stand for no node carry -1 and get null here, which is how BuildPath tells them
  // apart.
  if (id < 0 || id >= graph.GetNumConnectionLists()) return nullptr;
  return static_cast<ZORAStarMarker*>(graph.GetConnectionList(id));
}

std::uint32_t ZORPathFinder::GetNumNodes() const {
  return static_cast<std::uint32_t>(m_walkGraph.GetNumConnectionLists());
}

ZORAStarMarker* ZORPathFinder::GetNode(std::uint32_t nodeIdx) const {
  XQ_ASSERT(nodeIdx < this->GetNumNodes());
  if (nodeIdx >= GetNumNodes()) return nullptr;
  return MarkerOf(m_walkGraph, static_cast<std::int32_t>(nodeIdx));
}

const char* ZORPathFinder::GetNodeName(std::uint32_t nodeIdx) const {
  const ZORAStarMarker* node = GetNode(nodeIdx);
  return node ? node->GetName() : nullptr;
}

float ZORPathFinder::GetNodeCostScale(std::uint32_t nodeIdx) const {
  const ZORAStarMarker* node = GetNode(nodeIdx);
  if (!node) return 0.0f;
  // A scale of exactly 1 means no override: a node of cost 3 reports 3 with scale 1, and 5 with
  // scale 5. GetCost applies the same rule.
  return node->GetCostScale() == 1.0f ? node->GetCost() : node->GetCostScale();
}

void ZORPathFinder::SetNodeCostScale(std::uint32_t nodeIdx, float costScale) {
  ZORAStarMarker* node = GetNode(nodeIdx);
  // An infinite scale would make the search's sums infinite: ignored.
  if (!node || std::isinf(costScale)) return;
  // Written this way round so that NaN takes the minimum too.
  node->SetCostScale(costScale >= kMinCostScale ? costScale : kMinCostScale);
}

// Changes the price of every walk node with this name, ignoring case. The nodes stay in the graph,
// so FindNearestNode still considers disabled ones.
void ZORPathFinder::SetNodeEnabled(bool enabled, const char* name) {
  if (!name) return;
  for (std::uint32_t i = 0; i < GetNumNodes(); ++i) {
    if (XQStringsEqualNoCase(GetNodeName(i), name))
      SetNodeCostScale(i, enabled ? kEnabledCostScale : kDisabledCostScale);
  }
}

void ZORPathFinder::ClearNodes() {
  m_walkGraph.Clear();
}

// --- Costs

float ZORPathFinder::GetCost(std::int32_t fromId, std::int32_t toId) {
  // An edge is priced by the node it leads to, so its two directions can differ: over a length of
  // 10 it costs 30 towards a node of cost 3, and 10 back to one of cost 1. Outside a query there
  // is no current graph and the result is 0.
  const ZORAStarMarker* from = m_pCurrConnList ? MarkerOf(*m_pCurrConnList, fromId) : nullptr;
  const ZORAStarMarker* to = m_pCurrConnList ? MarkerOf(*m_pCurrConnList, toId) : nullptr;
  if (!from || !to) return 0.0f;
  // The search asks for every edge it looks at: the length written out
  // rather than through the vector's call.
  const XQVector3& a = to->GetPosition();
  const XQVector3& b = from->GetPosition();
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (m_flags & kIgnoreCosts) return distance;
  return distance * (to->GetCostScale() == 1.0f ? to->GetCost() : to->GetCostScale());
}

float ZORPathFinder::GetEstimate(std::int32_t fromId, std::int32_t toId) {
  // Straight distance times the price of the goal node; under kIgnoreCosts the plain distance.
  return GetCost(fromId, toId);
}

// --- Nearest nodes

void ZORPathFinder::FindNearestNodesIn(const XQVector3& position, Gui::GuiArray<DistIndex>& out,
                                       const AStar::Connections& graph, std::int32_t n) const {
  // The list is kept sorted, nearest first, and no longer than n. With n = 3 and distances 5, 2,
  // 9, 4 it grows to 2, 5, 9; then 4 pushes out 9 and leaves 2, 4, 5.
  out.Clear();
  if (n <= 0) return;
  const auto limit = static_cast<std::uint32_t>(n);
  float largest = std::numeric_limits<float>::max();
  for (std::int32_t i = 0; i < graph.GetNumConnectionLists(); ++i) {
    const ZORAStarMarker* node = MarkerOf(graph, i);
    if (!node) continue;
    XQVector3 probe = position;
    // The height is adjusted for each node: a position at 11 is measured level with a node at 10,
    // while one at 13 keeps its full offset.
    if (std::fabs(probe.y - node->GetPosition().y) < kNodeSnapHeight) probe.y = node->GetPosition().y;
    const std::uint32_t count = out.GetCount();
    // Nodes are turned away only once the list is full; until then even the farthest belongs in
    // it. This test spares the distance call.
    if (count >= limit && node->IsCertainlyNotNearer(probe, largest)) continue;
    const float d = node->DistanceFrom(probe);
    if (count >= limit && !(d < largest)) continue;
    // After the last entry not farther (equals keep their order).
    std::uint32_t at = count;
    while (at > 0 && d < out[at - 1].m_distance) --at;
    if (count < limit) {
      out.InsertAt(at, DistIndex{i, d});
    } else {
      // Full: the farthest drops out; the cells keep their places.
      for (std::uint32_t k = count - 1; k > at; --k) out[k] = out[k - 1];
      out[at] = DistIndex{i, d};
    }
    largest = out[out.GetCount() - 1].m_distance;
  }
}

void ZORPathFinder::FindNearestNodes(const XQVector3& position, Gui::GuiArray<DistIndex>& out,
                                     std::int32_t n) const {
  FindNearestNodesIn(position, out, m_walkGraph, n);
}

bool ZORPathFinder::IsHitPassable(const QyCollHit& hit) const {
  if (const XQLogicObject* owner = HitLogicObject(hit)) {
    // The object the player is walking to never blocks the way to it.
    auto* logic = dynamic_cast<ZORLogic*>(XQLogicCore::FindLogicModule());
    const ZORPointInteractMap* map = logic ? logic->GetPointInteractMap() : nullptr;
    if (map && owner->GetName()) {
      for (int which = 0; which < 2; ++which) {
        const char* name = map->GetCurrentTargetName(which);
        if (name && XQStringsEqualNoCase(owner->GetName(), name)) return true;
      }
    }
    // Nor do the other characters, who step aside.
    const auto* positioned =
        dynamic_cast<const XQLogicForChaptersForSetsObjectWithPosition*>(owner->GetTypedObject());
    const XQObject* graphic = positioned ? positioned->GetGraphicObject() : nullptr;
    if (graphic && graphic->m_type == kTypeAgileActor) return true;
  }
  const QyCollTriangle* triangle = hit.m_pTriangle;
  // Stays 0, so no markup, if the hit has no triangle or mesh, the mesh lacks the channel, or the
  // channel is too short for this triangle.
  std::int32_t markup = 0;
  if (triangle && triangle->m_pMesh) {
    const QyCollDataChannel* flags = triangle->m_pMesh->FindEntryById(kSurfaceFlagsTable);
    if (flags && triangle->m_uiIndex < flags->m_aValues.size())
      markup = static_cast<std::int32_t>(flags->m_aValues[triangle->m_uiIndex]);
  }
  if (markup & kPassableMarkup) return true;
  // Tests the bits, not the value, so -0.0 counts as nonzero here, unlike in a plain comparison
  // with 0.
  if (std::bit_cast<std::uint32_t>(hit.m_vLocalPoint.x) != 0) {
    if (markup & kPassableSideMarkup) return true;
    if (triangle) {
      QyVector3 normal = triangle->m_vNormal;
      // The slope has to be judged in world space; with the local normal, a tilted object would be
      // judged as if it stood upright.
      if (const auto* node = dynamic_cast<const QySgNode*>(hit.m_ptrNode.Get()))
        normal = QyVector3::TransformNormal(normal, node->GetWorldMatrix());
      if (!ZORIsSteepOrFlatSurface(XQVector3(normal.x, normal.y, normal.z))) return true;
    }
  }
  return false;
}

// Tests the line against the set's collision bodies. `anyHitBlocks`: the
// second pass's rule (every hit must be passable under flag 0x8); else the
// first pass's verdict, hit by hit.
bool ZORPathFinder::LineIsClear(const XQVector3& from, const XQVector3& to, std::uint32_t flags,
                                bool anyHitBlocks) const {
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  if (!physics) return true;
  QyCollObject_Line line(QyVector3(from.x, from.y, from.z), QyVector3(to.x, to.y, to.z));
  QyCollHit hits[kNodeQueryHits];
  QyCollQuery query;
  query.m_pHits = hits;
  query.m_uiMaxHits = kNodeQueryHits;
  const std::uint32_t options = physics->GetOptions();
  // The path option is on for this one query; the saved options go back right after it, so later
  // queries see the manager unchanged.
  physics->SetOptions(options | QyPhysicsManager::kOptionPathQuery);
  const int found = physics->LineQuery(&line, &query, kNodeQueryMask, 0);
  physics->SetOptions(options);
  if (found == 0 || query.m_uiHitCount == 0) return true;
  const std::uint32_t count = std::min(query.m_uiHitCount, kNodeQueryHits);
  const float length = Minus(to, from).Length();
  bool clear = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const QyCollHit& hit = hits[i];
    // Here the first hit that may not be passed settles the verdict; without kPassableHits that is
    // any hit at all.
    if (anyHitBlocks) {
      if (!(flags & kPassableHits) || !IsHitPassable(hit)) return false;
      clear = true;
      continue;
    }
    if (hit.m_fDistance <= length * kNearStartShare) {
      clear = true;
    } else if (flags & kPassableHits) {
      clear = IsHitPassable(hit);
    }
    if (!clear) break;
  }
  return clear;
}

std::int32_t ZORPathFinder::FindNearestNode(const XQVector3& position, const AStar::Connections& graph,
                                            std::int32_t n, std::uint32_t flags) const {
  // One list reused by every query (main thread only).
  Gui::GuiArray<DistIndex>& candidates = m_candidates;
  FindNearestNodesIn(position, candidates, graph, n);
  if (candidates.GetCount() == 0) return -1;
  // A single candidate leaves nothing to choose, so no line is tested; flight queries take this
  // way out.
  if (n < 2) return candidates[0].m_index;
  // First pass: candidates come nearest first, so the first one with a clear direct line wins.
  for (std::uint32_t c = 0; c < candidates.GetCount(); ++c) {
    const DistIndex& candidate = candidates[c];
    if (LineIsClear(position, MarkerOf(graph, candidate.m_index)->GetPosition(), flags, false))
      return candidate.m_index;
  }
  // Second pass, reached when no direct line was clear: the lines now run level at the position's
  // height, and the nearest node of all is the fallback, so a nonempty list still yields a node.
  std::int32_t bestClear = -1;
  std::int32_t bestAny = -1;
  float bestClearDistance = std::numeric_limits<float>::max();
  float bestAnyDistance = std::numeric_limits<float>::max();
  for (std::uint32_t c = 0; c < candidates.GetCount(); ++c) {
    const DistIndex& candidate = candidates[c];
    const XQVector3& node = MarkerOf(graph, candidate.m_index)->GetPosition();
    const bool clear = LineIsClear(position, XQVector3(node.x, position.y, node.z), flags, true);
    const float dy = node.y - position.y;
    // The height gap is added to the stored distance, which moves nodes on other levels back:
    // distance 3 with a gap of 4 ranks as 5.
    const float distance = std::sqrt(candidate.m_distance * candidate.m_distance + dy * dy);
    if (clear && distance < bestClearDistance) {
      bestClearDistance = distance;
      bestClear = candidate.m_index;
    }
    if (distance < bestAnyDistance) {
      bestAnyDistance = distance;
      bestAny = candidate.m_index;
    }
  }
  return bestClear >= 0 ? bestClear : bestAny;
}

// --- Searches

std::int32_t ZORPathFinder::RandomInteger(std::int32_t low, std::int32_t high) {
  XQRandom* random = m_random ? m_random : m_ownRandom.get();
  return random->IRandom(low, high);
}

void ZORPathFinder::AddNode(std::int32_t id) {
  const ZORAStarMarker* node = m_pCurrConnList ? MarkerOf(*m_pCurrConnList, id) : nullptr;
  // Called back by the running search. Each node goes in front of the earlier ones, so the search
  // has to deliver them goal first.
  if (!node || !m_pPath) return;
  XQVector3 position = node->GetPosition();
  if (m_flags & kRandomOffsets) {
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    const float angle = static_cast<float>(RandomInteger(0, 360)) * kDegrees;
    // The length is drawn in whole thousandths because the generator gives integers: radius 1.5
    // allows 0 to 1500, and a draw of 750 moves the point by 0.75. The cap below keeps the
    // conversion within 32 bits.
    const float reach = std::max(0.0f, node->GetRadius() * 1000.0f);
    const auto most = static_cast<std::int32_t>(std::min(reach, 2.0e9f));
    const float length = static_cast<float>(RandomInteger(0, most)) * 0.001f;
    position.x += std::cos(angle) * length;
    position.z += std::sin(angle) * length;
  }
  m_pPath->AddPointAtStart(position, id, 1);
}

void ZORPathFinder::FindPath(const XQVector3& from, const XQVector3& to, ZORPath& path, std::uint32_t flags) {
  m_pCurrConnList = &m_walkGraph;
  m_flags = flags;
  m_pPath = &path;
  // The goal goes in first because the list grows at its front. The path is not cleared here:
  // points already in it would end up behind the goal, so callers pass an empty one.
  path.AddPointAtStart(to, -1, 1);
  const std::int32_t start = FindNearestNode(from, m_walkGraph, 4, flags);
  const std::int32_t goal = FindNearestNode(to, m_walkGraph, 10, flags);
  // Skipped when both ends share a node or none was found; the path is then just `from` and `to`,
  // a straight line.
  if (start != goal && start >= 0 && goal >= 0) m_walkSearch->FindPath(start, goal);
  path.AddPointAtStart(from, -1, 1);
  // Has to run while m_pCurrConnList is set, since it looks up the points' markers; without them
  // every point would count as fixed.
  BuildPath(path);
  m_flags = 0;
  m_pPath = nullptr;
  m_pCurrConnList = nullptr;
}

void ZORPathFinder::FindFlyPath(const XQVector3& from, const XQVector3& to, ZORPath& path) {
  m_pCurrConnList = &m_flyGraph;
  m_flags = kRandomOffsets;
  m_pPath = &path;
  const std::int32_t start = FindNearestNode(from, m_flyGraph, 1, m_flags);
  const std::int32_t goal = FindNearestNode(to, m_flyGraph, 1, m_flags);
  // Only nodes go in: `from` and `to` are not added, no corner is rounded, and if both ends share
  // a node the path stays as it came in.
  if (start != goal && start >= 0 && goal >= 0) m_flySearch->FindPath(start, goal);
  m_flags = 0;
  m_pPath = nullptr;
  m_pCurrConnList = nullptr;
}

// Pulls the path tight. `anchor` is the last fixed point, `gates` the node areas entered since,
// and `exit` the spot to bend at once the straight line from the anchor misses one of them. In x
// and z, from (0, 0) past a circular node at (10, 0) with radius 2, `exit` is (8, 0); the line to
// a goal at (10, 10) misses that circle, so (8, 0) is output as a corner, followed by the goal.
void ZORPathFinder::BuildPath(ZORPath& path) {
  const std::int32_t numPoints = path.GetNumPoints();
  if (numPoints < 2) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "numPoints>=2");
    return;
  }
  std::vector<XQVector3> output;
  std::vector<const ZORAStarMarker*> gates;
  XQVector3 anchor = path.GetPointPosition(0);
  XQVector3 exit = anchor;
  output.push_back(anchor);
  for (const ZORPathPoint* point = path.GetPoint(1); point; point = point->m_pNextNode) {
    const XQVector3& here = point->m_position;
    const ZORAStarMarker* marker = m_pCurrConnList ? MarkerOf(*m_pCurrConnList, point->m_nodeIndex) : nullptr;
    if (!gates.empty()) {
      const XQLineSegment segment(anchor, here);
      const bool missed = std::any_of(gates.begin(), gates.end(), [&segment](const ZORAStarMarker* gate) {
        return !gate->IntersectsSegment(segment);
      });
      if (missed) {
        // The bend is at the latest exit recorded, whichever gate was missed. The current point is
        // then handled from the new anchor with no gates pending.
        output.push_back(exit);
        anchor = exit;
        gates.clear();
      }
    }
    // A point without a node is kept exactly. The goal of a walk is one, so the output ends on it.
    if (!marker) {
      output.push_back(here);
      anchor = here;
      gates.clear();
    } else if (marker->GetShape() == ZORAStarMarker::kCircular) {
      const float dx = anchor.x - here.x;
      const float dz = anchor.z - here.z;
      const float horizontal = dx * dx + dz * dz;
      // An anchor inside the circle needs no gate, since a line from it starts in the area
      // whatever its direction. The test also keeps the square root below from being zero.
      if (horizontal > marker->GetRadiusSquared()) {
        const float scale = marker->GetRadius() / std::sqrt(horizontal);
        exit = XQVector3(here.x + dx * scale, here.y, here.z + dz * scale);
        gates.push_back(marker);
      }
    } else if (!marker->Contains(anchor)) {
      // When no edge is crossed, the node's own position serves as the place to bend.
      if (!marker->CrossEdges(XQLineSegment(anchor, here), exit)) exit = here;
      gates.push_back(marker);
    }
  }
  SmoothPathCorners(path, output, kWalkCornerSamples, kWalkCornerStep);
}

void ZORPathFinder::SmoothPathCorners(ZORPath& path, const std::vector<XQVector3>& points,
                                      std::int32_t samples, float step) const {
  path.Clear();
  // Two points have no corner between them, so they skip the spline and go in unchanged, both
  // flagged as corners.
  if (points.size() > 2) {
    Spline::RoundedNonUniform spline;
    for (const XQVector3& point : points) spline.AddNode(point);
    spline.BuildSpline();
    std::vector<XQVector3> sampled;
    std::vector<std::int32_t> corners;
    spline.Create(sampled, samples, step, &corners);
    // Runs backwards because each point is put in front; sampled[0], added last, becomes the start
    // and the move point. The node indices are not carried over.
    for (std::size_t i = sampled.size(); i-- > 0;)
      path.AddPointAtStart(sampled[i], -1, i < corners.size() ? corners[i] : 0);
    return;
  }
  for (std::size_t i = points.size(); i-- > 0;) path.AddPointAtStart(points[i], -1, 1);
}
