#pragma once
// The speech menu's view on the GUI.

/// The GUI side of the speech menu: the strip of topics on the layer
/// "TALK_Root_Layer". So far it holds whether its GUI links are connected
/// and whether it is hidden with the game's interface; the topics come with
/// the speech menu. Owned by the game logic. Main thread only.
class ZORSpeechUI {
 public:
  ZORSpeechUI() = default;
  virtual ~ZORSpeechUI() = default;
  ZORSpeechUI(const ZORSpeechUI&) = delete;
  ZORSpeechUI& operator=(const ZORSpeechUI&) = delete;

  /// Connects the GUI links of the speech layer.
  virtual void ConnectLinks() { m_bLinksConnected = true; }
  /// The layer is not drawn while `hidden`.
  virtual void SetHidden(bool hidden) { m_bHidden = hidden; }
  bool AreLinksConnected() const { return m_bLinksConnected; }
  bool IsHidden() const { return m_bHidden; }

 private:
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
};
