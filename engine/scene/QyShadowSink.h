#pragma once
// Where entities hand their shadow casting.

class QyDeferredSection;
struct QyMatrix44;
class QySgNode;

/// The shadows of a frame as the entities reach them: the casters, the
/// entity's world matrix for shadow matrices and the recorded sections
/// offered for shadow copies. The renderer's shadow manager is the one
/// implementation: `Find` answers the one `Find` of the shadow manager
/// answers. Main thread only.
class QyShadowSink {
 public:
  /// The frame's shadows, or null.
  static QyShadowSink* Find();

  /// Lists an entity that casts a shadow this frame.
  virtual void AddCaster(QySgNode* entity) = 0;
  /// The world matrix of an entity that builds shadow matrices.
  virtual void SetEntityWorldMatrix(QyMatrix44* world) = 0;
  /// Offers a recorded section for shadow copies.
  virtual void SubmitShadowSections(const QyDeferredSection& section) = 0;

 protected:
  QyShadowSink() = default;
  ~QyShadowSink() = default;
  QyShadowSink(const QyShadowSink&) = default;
  QyShadowSink& operator=(const QyShadowSink&) = default;
  QyShadowSink(QyShadowSink&&) = default;
  QyShadowSink& operator=(QyShadowSink&&) = default;
  /// Makes `sink` (or none) the one `Find` answers.
  static void SetFound(QyShadowSink* sink);
};
