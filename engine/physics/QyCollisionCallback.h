#pragma once
// What a collision query calls for every contact a mesh test produces.

class QyCollHit;
struct QyCollQuery;

/// Called by the mesh tests once for every contact record they produce.
/// It may set the query's stop flag to end the test early. A callback must
/// not start another query.
class QyCollisionCallback {
 public:
  virtual ~QyCollisionCallback() = default;
  virtual void OnHit(QyCollQuery* query, QyCollHit* hit) = 0;
};
