#pragma once
// The lights of a set, evaluated for the objects they light.

#include <cstdint>

#include "xq/collision/XQCollisionReport.h"

class XQObjectManager;

/// Decides which of the loaded set's lights reach an object. The game makes
/// one at start-up; each logic sub-step begins a light frame, which forgets
/// how many lights were newly admitted. So far it holds its object manager
/// and the collision callback it is given; the set's light records, the
/// light pool and the receivers come with the set's lights. Main thread only.
class XQLightManagerForSets {
 public:
  XQLightManagerForSets() = default;
  virtual ~XQLightManagerForSets() = default;
  XQLightManagerForSets(const XQLightManagerForSets&) = delete;
  XQLightManagerForSets& operator=(const XQLightManagerForSets&) = delete;

  /// Starts a light frame of `seconds`: no light is newly admitted yet.
  virtual void BeginFrame(float seconds);
  /// The object manager that hands the manager its sets (not owned).
  virtual void SetObjectManager(XQObjectManager* objectManager) { m_objectManager = objectManager; }
  XQObjectManager* GetObjectManager() const { return m_objectManager; }
  /// The collision callback of the manager's queries; asserts "aCallback".
  void SetLightCallback(XQCollisionReportCallback aCallback);
  XQCollisionReportCallback GetLightCallback() const { return m_lightCallback; }
  /// Lights newly admitted to a receiver since the last `BeginFrame`.
  std::uint32_t GetNewlyAdmittedCount() const { return m_newlyAdmitted; }

 protected:
  std::uint32_t m_newlyAdmitted = 0;

 private:
  XQObjectManager* m_objectManager = nullptr;
  XQCollisionReportCallback m_lightCallback = nullptr;
};
