#pragma once
// The engine's area manager.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySceneLinks.h"
#include "engine/core/QySgNode.h"

/// Priority of the area manager.
inline constexpr std::int32_t QY_AREA_MANAGER_PRIORITY = -940;

/// Owns the area definitions and nodes; finds the area containing a point.
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. Unlike the other managers it names itself
/// "QyAreaManager" and lists its classes when constructed; its Init gives it
/// its class's identity.
///
/// So far it answers the area lookups of the data-package loader and the
/// project builder.
/// Main thread only.
class QyAreaManager : public QyManagerBase, public QyAreaLinks {
 public:
  QyAreaManager();
  ~QyAreaManager() override;

  /// The area manager, or null.
  static QyAreaManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyAreaManager);

  /// Takes the class's identity; 1.
  int Init() override;

  /// The first area definition in the definition list whose bounding box
  /// contains the point (both ends included); definitions with base flag
  /// 0x10000000 are skipped. A null handle when none contains it.
  QyNodePtr FindDefAreaAtPoint(const QyVector3& point) final;
  /// The first runtime area node in the runtime list whose definition's
  /// bounding box contains the point (both ends included); nodes with base
  /// flag 0x10000000 and nodes without an area definition are skipped. A null
  /// handle when none contains it.
  QyNodePtr FindAreaAtPoint(const QyVector3& point) final;

 private:
  static QyAreaManager* ms_pInstance;
};
