#pragma once
// The inventory's view on the GUI.

/// The GUI side of the inventory: the strip of items. So far it holds
/// whether its GUI links are connected and whether it is hidden with the
/// game's interface; the items come with the inventory. Owned by the game
/// logic. Main thread only.
class ZORInventoryUI {
 public:
  ZORInventoryUI() = default;
  virtual ~ZORInventoryUI() = default;
  ZORInventoryUI(const ZORInventoryUI&) = delete;
  ZORInventoryUI& operator=(const ZORInventoryUI&) = delete;

  /// Connects the GUI links of the inventory layer.
  virtual void ConnectLinks() { m_bLinksConnected = true; }
  /// The layer is not drawn while `hidden`.
  virtual void SetHidden(bool hidden) { m_bHidden = hidden; }
  bool AreLinksConnected() const { return m_bLinksConnected; }
  bool IsHidden() const { return m_bHidden; }

 private:
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
};
