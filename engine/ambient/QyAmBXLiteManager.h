#pragma once
// The ambient-device manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

#include "engine/core/QyAttribute.h"

/// The icon of the ambient-device classes.
inline constexpr const char* QY_AMBX_ICON = "Icons/QyAmBx.bmp";
/// The colour-editing view of four floats (kind 5), not written out.
inline constexpr std::uint32_t QY_AMBX_COLOUR_VIEW = QyAttrType(QY_DATATYPE_FRGBA, 5, QY_ATTRFLAG_NOCOLLECT);

/// The one switch of all ambient-device output (lights, fans, rumblers), and
/// the owner of the ambient nodes: the connection node, script nodes,
/// object nodes and action nodes. One object, made by the engine's
/// bootstrap at the default manager priority; enabled at construction.
///
/// Its Update decides, before the scene update, which object nodes
/// contribute to the device mixing this frame. Main thread only.
class QyAmBXLiteManager : public QyManagerBase {
 public:
  QyAmBXLiteManager();
  ~QyAmBXLiteManager() override;

  /// The ambient-device manager, or null.
  static QyAmBXLiteManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyAmBXLiteManager);

  /// The icon, the menu title "QyAmBXLite Menu" and its four "Add" items.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Names the manager and lists its eight node classes; 1.
  int Init() override;
  /// The light colour scale back to 1, 1, 1 and the offset to 0, 0, 0; the
  /// nodes are left as they are. 1.
  int Reset() override;
  /// Switches each object node's contribution on or off: off while its
  /// Enabled flag is clear, while an unvisited area holds it (with
  /// "DisableWithArea") or while it lies outside the camera's area (with
  /// "DisableOutsideCameraArea"). Nothing without a current camera.
  void Update() override;
  /// The script nodes' names (grey while playing), then the nodes' own views.
  void DebugRender() override;

  /// 1 while the ambient output is switched on.
  std::uint32_t IsEnabled() const { return m_uiEnabled; }
  /// On allows output again; off first stops every script node (their stop
  /// documents still go out), then sends every device as 0 once and blocks
  /// all output. The value is kept.
  void SetEnabled(std::uint32_t on);

  /// The ambient, point and directional light weights of the mixing.
  void SetLightFactor1(float weight);
  void SetLightFactor2(float weight);
  void SetLightFactor3(float weight);
  void SetLightColourScale(float r, float g, float b);
  void SetLightColourOffset(float r, float g, float b);

 private:
  static QyAmBXLiteManager* ms_pInstance;
  std::uint32_t m_uiEnabled = 1;
};
