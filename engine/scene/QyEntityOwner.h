#pragma once
// The manager that owns the entity classes.

class QyManagerBase;

/// The manager that the scene's entity classes (entities, locators, their
/// resources and chunk headers) register under: the entity manager, which
/// also lists the renderer's entity classes (cube environments, reflectors,
/// render targets) and so sits with the renderer. `Find` answers the one the
/// entity manager's `Find` answers. Main thread only.
class QyEntityOwner {
 public:
  /// The manager of the entity classes, or null.
  static QyManagerBase* Find();

 protected:
  QyEntityOwner() = default;
  ~QyEntityOwner() = default;
  QyEntityOwner(const QyEntityOwner&) = default;
  QyEntityOwner& operator=(const QyEntityOwner&) = default;
  QyEntityOwner(QyEntityOwner&&) = default;
  QyEntityOwner& operator=(QyEntityOwner&&) = default;
  /// Makes `manager` (or none) the one `Find` answers.
  static void SetFound(QyManagerBase* manager);
};
