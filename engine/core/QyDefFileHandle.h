#pragma once
// A request to load one data package.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"

/// What `QyFileManager::LoadFile` asks `QyFileManager::OnThreadCallback` to
/// load: only ever a local object of the caller, never counted or listed.
class QyDefFileHandle : public QyDefNode {
 public:
  QyDefFileHandle() = default;

  /// The package name, without its extension.
  QyString m_strName;
  /// ORed into the package's load flags; bit 2 (`QY_LOAD_INSTANCE_SCENES`)
  /// asks for its scene definitions to be instanced.
  std::uint32_t m_uiFlags = 0;
  /// The window that receives the scene instances as scene roots, or null.
  QyNodePtr m_ptrWindow;
  /// The node under which the scene instances are hung when no window is
  /// given, or null.
  QyNodePtr m_ptrParent;
  /// Receives the last scene instance made, when not null (not owned).
  QyNodePtr* m_pInstance = nullptr;
  /// The loaded package, or null.
  QyNodePtr m_ptrResult;
};
