#pragma once
// What the in-game interface's views on GUI layers have in common.

/// A view of the in-game interface on a GUI layer (the speech line, the
/// inventory view, the speech view): the application connects the layer's
/// GUI links once the game starts, and hides the layer while the game's
/// interface is hidden. So far the view holds both states; the layers come
/// with the views. Main thread only.
class ZORInterfaceView {
 public:
  ZORInterfaceView() = default;
  virtual ~ZORInterfaceView() = default;
  ZORInterfaceView(const ZORInterfaceView&) = delete;
  ZORInterfaceView& operator=(const ZORInterfaceView&) = delete;

  /// Connects the GUI links of the view's layer.
  virtual void ConnectLinks() { m_bLinksConnected = true; }
  /// The layer is not drawn while `hidden`.
  virtual void SetHidden(bool hidden) { m_bHidden = hidden; }
  bool AreLinksConnected() const { return m_bLinksConnected; }
  bool IsHidden() const { return m_bHidden; }

 private:
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
};
