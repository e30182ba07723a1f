#pragma once
// The ramp manager.

#include <cstdint>

#include "engine/core/QyAttribute.h"
#include "engine/core/QyManagerBase.h"

/// The editor icon of every class of the ramp manager.
#define QY_RAMP_ICON "Icons/QyRampNode.bmp"

/// The type word of a boolean attribute of the ramp classes: bit 0 of its own
/// 32-bit word.
inline constexpr std::uint32_t QY_RAMP_BOOL_TYPE = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG);

/// Owns the ramps (values that change over time) and the set-attribute nodes. One static object, made by the
/// engine's bootstrap; the first one made is the one `Find` answers. The prototype its class registration
/// makes is no manager (it is taken off the manager list). Its Init names it "QyRampManager", gives it the
/// class identity of `QyRampManager` and lists its classes. Its editor menu offers the node classes to add.
///
/// Its nodes are not destroyed before shutdown; it draws and updates nothing itself. Main thread only.
class QyRampManager : public QyManagerBase {
 public:
  QyRampManager();
  ~QyRampManager() override;

  /// The ramp manager, or null.
  static QyRampManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyRampManager);

  /// The editor menu: "Fixed Function Ramps" (linear, sine-wave and random
  /// ramps), "User Set Function Ramps" (the three control-point ramps) and
  /// "Other Value Setting Nodes" (the set-attribute node), each entry's
  /// message carrying the class tag of the node to add.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Names the manager and lists its classes; 1.
  int Init() override;
  /// 1.
  int PostInit() override { return 1; }
  /// Nothing: the manager's nodes stay until shutdown.
  void PreShutdown() override {}

 private:
  static QyRampManager* ms_pInstance;
};
