#pragma once
// The projectors that render nodes push while they draw and that drawn
// sections are offered to.

class QyDeferredSection;
class QySgNode;

/// The projectors in force while a node's subtree draws, and the copies of
/// recorded sections that they project onto. The renderer's projector
/// manager is the one implementation: `Find` answers the one `Find` of the
/// projector manager answers. Main thread only.
class QyProjectorStack {
 public:
  /// The projector stack in force, or null.
  static QyProjectorStack* Find();

  /// Pushes the node's projectors before its subtree draws.
  virtual void PushProjectors(QySgNode* node) = 0;
  /// Pops what `PushProjectors` pushed for the node.
  virtual void PopProjectors(QySgNode* node) = 0;
  /// Offers a recorded section to the projectors in force.
  virtual void SubmitProjectedSections(const QyDeferredSection& section) = 0;

 protected:
  QyProjectorStack() = default;
  ~QyProjectorStack() = default;
  QyProjectorStack(const QyProjectorStack&) = default;
  QyProjectorStack& operator=(const QyProjectorStack&) = default;
  QyProjectorStack(QyProjectorStack&&) = default;
  QyProjectorStack& operator=(QyProjectorStack&&) = default;
  /// Makes `stack` (or none) the one `Find` answers.
  static void SetFound(QyProjectorStack* stack);
};
