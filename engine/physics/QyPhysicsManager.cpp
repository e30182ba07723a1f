/*
 * Keeps a list of rigid bodies and answers queries by testing one shape against the selected
 * bodies in turn. RayQuery fills a shared line and passes it to LineQuery, which gathers raw hits
 * in a static buffer, chooses among them by the query's flags and copies the choice into the
 * caller's records. The debug dump goes the same way to describe what lies under the cursor. The
 * buffer, the line and the current body are shared state, so one query has to end before the next
 * begins.
 */
#include "engine/physics/QyPhysicsManager.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyDefCollisionHeader.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsDebugView.h"
#include "engine/physics/QySgRigidBodyNode.h"

QyPhysicsManager* QyPhysicsManager::ms_pInstance = nullptr;

namespace {

// The raw hits of one query. A test may start while fewer than
// kHitBufferSize records are held and writes at most kMaxHitsPerTest, so the
// buffer has that much room beyond; what lands past kHitBufferSize is let go.
constexpr std::uint32_t kHitRoom = QyPhysicsManager::kHitBufferSize + QyPhysicsManager::kMaxHitsPerTest;

// Set by the first query. Without it, Shutdown would construct all 1152 records (1024 + 128) just
// to release them.
bool g_bHitBufferMade = false;

// A name without any leading path: what follows the last '/', '\\' or '|';
// "NoName" for none.
const char* ShortName(const QyNodeBase* node) {
  const char* name = node ? node->GetName() : nullptr;
  if (!name) return "NoName";
  const char* shortName = name;
  // "Level/Props|Barrel:1" restarts after the '/' and again after the '|', leaving "Barrel:1". A
  // name that ends in a separator gives an empty string.
  for (const char* c = name; *c; ++c) {
    if (*c == '/' || *c == '\\' || *c == '|') shortName = c + 1;
  }
  return shortName;
}

std::string Describe(const char* label, const QyNodeBase* node) {
  char text[512];
  // A very long name is cut at 511 characters, and the address at the end is then lost.
  std::snprintf(text, sizeof text, "%s Uid: %s (%p)", label, ShortName(node), static_cast<const void*>(node));
  return text;
}

}  // namespace

QyCollHit* QyPhysicsManager::GetHitBuffer() {
  // Lives until the program ends, so node references left in it outlast a query and have to be let
  // go in Shutdown.
  static QyCollHit buffer[kHitRoom];
  return buffer;
}

QyCollObject_Line& QyPhysicsManager::GetQueryLine() {
  static QyCollObject_Line line;
  return line;
}

QyPhysicsManager::QyPhysicsManager() {
  // A second manager made while the first is registered does not replace it. Once the first is
  // destroyed, the next one made takes the place.
  if (!ms_pInstance) ms_pInstance = this;
}

QyPhysicsManager::~QyPhysicsManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyPhysicsManager::Init() {
  SetName("QyPhysicsManager");
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefCollisionNode::StaticClassDesc());
  classes.Add(QyDefCollisionHeader::StaticClassDesc());
  classes.Add(QySgRigidBodyNode::StaticClassDesc());
  classes.Add(QyCollObject_Mesh::StaticClassDesc());
  return 1;
}

void QyPhysicsManager::Shutdown() {
  QyCollObject_Mesh::FreeCollector();
  if (g_bHitBufferMade) {
    QyCollHit* buffer = GetHitBuffer();
    // No count survives a query, and an earlier, larger one may have left nodes beyond the latest
    // hits, so the whole buffer is walked.
    for (std::uint32_t i = 0; i < kHitRoom; ++i) buffer[i].m_ptrNode.Release();
  }
  m_pCurrentBody = nullptr;
  QyManagerBase::Shutdown();
}

int QyPhysicsManager::RemoveSgNode(QySgNode* node) {
  // The body list holds plain pointers, so a body has to leave it before the node goes away.
  if (auto* body = dynamic_cast<QySgRigidBodyNode*>(node)) RemoveRigidBody(body);
  return QyManagerBase::RemoveSgNode(node);
}

void QyPhysicsManager::AddRigidBody(QySgRigidBodyNode* body) {
  m_aBodies.Add(body);
}

void QyPhysicsManager::RemoveRigidBody(QySgRigidBodyNode* body) {
  const std::uint32_t before = m_aBodies.GetCount();
  m_aBodies.RemoveSwap(body);
  // The count drops only if the body was listed; removing an unlisted one from an empty list
  // leaves the storage alone.
  if (m_aBodies.GetCount() < before && m_aBodies.IsEmpty()) m_aBodies.FreeStorage();
  // Cleared even for an unlisted body, so that the pointer does not outlive it.
  if (m_pCurrentBody == body) m_pCurrentBody = nullptr;
}

QySgRigidBodyNode* QyPhysicsManager::CreateSphereBody(const QyVector3& position, float mass, float radius) {
  auto* body = new QySgRigidBodyNode;
  body->Setup(position, QyVector3(0.0f, 0.0f, 0.0f),
              new QyCollObject_Sphere(radius, QyVector3(0.0f, 0.0f, 0.0f)), mass, 0.7f, 0.7f);
  AddRigidBody(body);
  return body;
}

int QyPhysicsManager::LineQuery(QyCollObject_Base* shape, QyCollQuery* query, std::uint32_t mask,
                                std::uint32_t /*unused*/) {
  // 1.
  query->m_uiHitCount = 0;
  QyCollHit* buffer = GetHitBuffer();
  g_bHitBufferMade = true;
  std::uint32_t count = 0;

  // 2. Each selected body's shape, tested in the body's space.
  for (std::uint32_t i = 0; i < m_aBodies.GetCount() && count < kHitBufferSize; ++i) {
    QySgRigidBodyNode* body = m_aBodies[i];
    QyCollObject_Base* target = body->GetShape();
    // All mask bits are needed: flags 0xB0000 fail mask 0xC0000, since only 0x80000 is common to
    // both. Mask 0 passes any flags.
    if (!target || (mask & body->GetBodyFlags()) != mask) continue;
    // Must be set before Collide, because the sphere and mesh tests use the current body to move
    // the query shape into its space.
    m_pCurrentBody = body;
    // Several bodies can share one shape, so it names its body only during the test and is reset
    // right after.
    target->SetOwnerBody(body);
    std::uint32_t written = static_cast<std::uint32_t>(shape->Collide(target, buffer + count, query));
    // The loop starts a test with at most 1023 records held, so this limit keeps the count at or
    // below 1151, within the 1152 available.
    if (written > kMaxHitsPerTest) written = kMaxHitsPerTest;
    for (std::uint32_t k = 0; k < written; ++k) buffer[count + k].m_pBody = body;
    count += written;
    target->SetOwnerBody(nullptr);
  }
  // What a last test wrote past the buffer's size is dropped.
  if (count > kHitBufferSize) {
    // With 1020 held and 10 more written, records 1024 to 1029 let go of their nodes and the count
    // returns to 1024.
    for (std::uint32_t k = kHitBufferSize; k < count; ++k) buffer[k].m_ptrNode.Release();
    count = kHitBufferSize;
  }
  // On a miss the caller's records keep their old contents; only the zero count and the result
  // tell.
  if (count == 0) return 0;

  // 3. The selection.
  if (query->m_uiFlags & QY_COLLQUERY_FIRST) {
    // First means list order, not distance, and this flag wins when nearest is set too.
    query->m_pHits[0] = buffer[0];
    query->m_uiHitCount = 1;
  } else if (query->m_uiFlags & QY_COLLQUERY_NEAREST) {
    std::uint32_t nearest = 0;
    float best = 3.4028235e37f;
    for (std::uint32_t k = 0; k < count; ++k) {
      // Strictly less, so the earlier hit wins a tie: distances 19, 13, 13 choose index 1.
      if (buffer[k].m_fDistance < best) {
        best = buffer[k].m_fDistance;
        nearest = k;
      }
    }
    query->m_pHits[0] = buffer[nearest];
    query->m_uiHitCount = 1;
  } else {
    // Three hits with a maximum of 2 keep the first two in list order. A maximum of 0 keeps none,
    // and the query then returns 0 despite its raw hits.
    const std::uint32_t kept = count < query->m_uiMaxHits ? count : query->m_uiMaxHits;
    for (std::uint32_t k = 0; k < kept; ++k) query->m_pHits[k] = buffer[k];
    query->m_uiHitCount = kept;
  }

  // 4. The query shape always comes first.
  for (std::uint32_t k = 0; k < query->m_uiHitCount; ++k) {
    QyCollHit& hit = query->m_pHits[k];
    // Only hits that name the query shape second are turned round. Shapes and points swap
    // together, so each point stays with its shape.
    if (hit.m_pSecondShape != shape) continue;
    std::swap(hit.m_pFirstShape, hit.m_pSecondShape);
    std::swap(hit.m_vFirstPoint, hit.m_vSecondPoint);
  }
  // 5.
  return query->m_uiHitCount != 0 ? 1 : 0;
}

int QyPhysicsManager::RayQuery(const QyVector3& origin, const QyVector3& direction, float length,
                               QyCollQuery* query, std::uint32_t mask, std::uint32_t unused) {
  // The direction goes in as given; DescribeRayHit normalises its own before calling.
  QyCollObject_Line& line = GetQueryLine();
  line.m_vOrigin = origin;
  line.m_vDirection = direction;
  line.m_fLength = length;
  return LineQuery(&line, query, mask, unused);
}

void QyPhysicsManager::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER)) return;
  // 1. Every body with a shape.
  for (std::uint32_t i = 0; i < m_aBodies.GetCount(); ++i) {
    if (m_aBodies[i]->GetShape()) m_aBodies[i]->DebugRender();
  }
  // 2-3. What lies under the cursor.
  QyVector3 origin, direction;
  if (!m_pDebugView || !m_pDebugView->GetPickRay(origin, direction)) return;
  const std::vector<std::string> lines = DescribeRayHit(origin, direction);
  // On a miss the view is not called at all, not even with an empty list.
  if (!lines.empty()) m_pDebugView->DrawLines(lines);
}

std::vector<std::string> QyPhysicsManager::DescribeRayHit(const QyVector3& origin,
                                                          const QyVector3& direction) {
  QyVector3 unit = direction;
  unit.Normalise();
  QyCollQuery query;
  query.m_uiFlags = QY_COLLQUERY_NEAREST;
  query.m_uiMaxHits = 1;
  std::vector<std::string> lines;
  // Mask 0 lets the dump find bodies whatever their flags, including those not enabled.
  if (!RayQuery(origin, unit, 1000.0f, &query, 0, 0)) return lines;
  const QyCollHit& hit = query.m_pHits[0];
  // LineQuery has put the query line first, so the second shape is the body's.
  const QyCollObject_Base* shape = hit.m_pSecondShape;
  const QySgRigidBodyNode* body = hit.m_pBody;
  if (const QyNodeBase* definition = shape ? shape->GetOwner() : nullptr)
    lines.push_back(Describe("Def Collision", definition));
  else
    lines.push_back(Describe("Res Collision", shape));
  lines.push_back(Describe("Sg Collision", body));
  if (!body) return lines;
  if (const QyNodeBase* attached = body->GetAttachedNode()) lines.push_back(Describe("Entity", attached));
  if (const QyNodeBase* parent = body->GetParent()) lines.push_back(Describe("Parent Entity", parent));
  // The flags: Enabled, Interactable and Movable keep their line when
  // clear; Collidable and Logic take one only when set.
  const std::uint32_t flags = body->GetBodyFlags();
  // Enabled, Movable and Logic alone give "Flags: ", "Enabled", "", "Movable", "Logic": the empty
  // line stands for Interactable, while Collidable leaves no gap.
  lines.emplace_back("Flags: ");
  lines.emplace_back(flags & QY_BODY_ENABLED ? "Enabled" : "");
  if (flags & QY_BODY_COLLIDABLE) lines.emplace_back("Collidable");
  lines.emplace_back(flags & QY_BODY_INTERACTABLE ? "Interactable" : "");
  lines.emplace_back(flags & QY_BODY_MOVABLE ? "Movable" : "");
  if (flags & QY_BODY_LOGIC) lines.emplace_back("Logic");
  return lines;
}
