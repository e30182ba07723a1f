#pragma once
// A collision mesh.

#include "engine/physics/QyCollObject_Base.h"

/// The triangle-mesh shape of the collision interface, the resource of a
/// collision definition.
///
/// So far it takes its part in the double dispatch; its stored image (the
/// vertices, triangles and box tree that its line and sphere tests walk)
/// comes with the mesh tests, and until then it holds no triangles and is
/// met by nothing. Main thread only.
class QyCollObject_Mesh : public QyCollObject_Base {
 public:
  /// An object with the identity of its class's descriptor.
  QyCollObject_Mesh();

  QY_DECLARE_CLASS(QyCollObject_Mesh);

  /// `other`'s `CollideWithMesh` with this mesh.
  int Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) override;
  /// Meshes never meet meshes: 0.
  int CollideWithMesh(QyCollObject_Mesh* mesh, QyCollHit* hits, QyCollQuery* query) override;
  /// The sphere test over the mesh's triangles: none yet, 0.
  int CollideWithSphere(QyCollObject_Sphere* sphere, QyCollHit* hits, QyCollQuery* query) override;
  /// Never reached: 0.
  int CollideWithFourthKind(QyCollObject_Base* shape, QyCollHit* hits, QyCollQuery* query) override;
  /// The line test over the mesh's triangles: none yet, 0.
  int CollideWithLine(QyCollObject_Line* line, QyCollHit* hits, QyCollQuery* query) override;
  /// 0: a mesh has no inside.
  int PushPointOut(QyVector3& point, float unused) override;
  /// The mesh keeps no placement of its own yet: ignored.
  void SetPosition(const QyVector3& position, const QyMatrix44& orientation) override;
  /// An empty box while the mesh holds no vertices.
  void GetBounds(QyVector3& min, QyVector3& max) const override;
  /// The identity.
  void GetInertiaTensor(QyMatrix44& out) const override;
};
