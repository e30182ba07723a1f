#include "engine/physics/QyCollObject_Mesh.h"

#include "engine/common/QyBounds.h"
#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QyCollObject_Mesh::QyCollObject_Mesh() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyCollObject_Mesh, QyNodeBase, "QCMN", 208, QyPhysicsManager::Find())

int QyCollObject_Mesh::Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) {
  return other->CollideWithMesh(this, hits, query);
}

int QyCollObject_Mesh::CollideWithMesh(QyCollObject_Mesh* /*mesh*/, QyCollHit* /*hits*/,
                                       QyCollQuery* /*query*/) {
  return 0;
}

int QyCollObject_Mesh::CollideWithSphere(QyCollObject_Sphere* /*sphere*/, QyCollHit* /*hits*/,
                                         QyCollQuery* /*query*/) {
  return 0;
}

int QyCollObject_Mesh::CollideWithFourthKind(QyCollObject_Base* /*shape*/, QyCollHit* /*hits*/,
                                             QyCollQuery* /*query*/) {
  return 0;
}

int QyCollObject_Mesh::CollideWithLine(QyCollObject_Line* /*line*/, QyCollHit* /*hits*/,
                                       QyCollQuery* /*query*/) {
  return 0;
}

int QyCollObject_Mesh::PushPointOut(QyVector3& /*point*/, float /*unused*/) {
  return 0;
}

void QyCollObject_Mesh::SetPosition(const QyVector3& /*position*/, const QyMatrix44& /*orientation*/) {}

void QyCollObject_Mesh::GetBounds(QyVector3& min, QyVector3& max) const {
  min = QyVector3(QyBounds::EMPTY, QyBounds::EMPTY, QyBounds::EMPTY);
  max = QyVector3(-QyBounds::EMPTY, -QyBounds::EMPTY, -QyBounds::EMPTY);
}

void QyCollObject_Mesh::GetInertiaTensor(QyMatrix44& out) const {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.m[r][c] = r == c ? 1.0f : 0.0f;
}
