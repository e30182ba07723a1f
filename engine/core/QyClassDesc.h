#pragma once
// The descriptor of an engine class: its identity, manager and prototype.

class QyDummyBaseClass;
class QyManagerBase;
class QyNodeBase;

/// One engine class's descriptor: the manager that owns the class's objects
/// and the prototype object the descriptor holds. The class registrations
/// fill it; a class without a registration has none (its objects answer a
/// null descriptor).
///
/// Ownership: the descriptor owns its prototype until `Teardown`.
class QyClassDesc {
 public:
  QyClassDesc() = default;
  QyClassDesc(const QyClassDesc&) = delete;
  QyClassDesc& operator=(const QyClassDesc&) = delete;

  /// The manager that owns the class's objects, or null.
  QyManagerBase* GetManager() const { return m_pManager; }

  /// Ends the descriptor's hold on its objects: the release-hook object gets
  /// `OnRelease` and is forgotten, the delete object is destroyed and
  /// forgotten, and the manager is forgotten. Null is ignored.
  static void Teardown(QyClassDesc* desc);

 private:
  QyNodeBase* m_pReleaseHookObject = nullptr;
  QyDummyBaseClass* m_pDeleteObject = nullptr;
  QyManagerBase* m_pManager = nullptr;
};
