#pragma once
// The speech line: subtitles of the spoken lines.

/// The line of subtitles under the game. So far it holds whether its GUI
/// links are connected and whether it is hidden with the game's interface;
/// the lines and their timing come with the interface. Owned by the game
/// logic. Main thread only.
class ZORSpeechLine {
 public:
  ZORSpeechLine() = default;
  virtual ~ZORSpeechLine() = default;
  ZORSpeechLine(const ZORSpeechLine&) = delete;
  ZORSpeechLine& operator=(const ZORSpeechLine&) = delete;

  /// Connects the GUI links of the speech-line layer.
  virtual void ConnectLinks() { m_bLinksConnected = true; }
  /// The layer is not drawn while `hidden`.
  virtual void SetHidden(bool hidden) { m_bHidden = hidden; }
  bool AreLinksConnected() const { return m_bLinksConnected; }
  bool IsHidden() const { return m_bHidden; }

 private:
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
};
