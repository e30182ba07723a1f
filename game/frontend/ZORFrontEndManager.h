#pragma once
// The front end's manager: menus, options and the screens of the game.

class QySgAmBxLiteNode;

/// The front end of the game. So far it holds the options screen's ambient
/// switch and keeps it in step with the ambient output; the screens come
/// with the front end. Main thread only.
class ZORFrontEndManager {
 public:
  /// Re-evaluates the ambient output after the connection was tried: it
  /// stays on only when it was on and `connection` reports a working
  /// connection, else it is switched off. The options screen's switch shows
  /// the result, which is returned.
  static bool SyncAmbientSwitch(const QySgAmBxLiteNode* connection);
  /// What the options screen's ambient switch shows.
  static bool GetAmbientSwitch() { return ms_bAmbientSwitch; }

 private:
  static bool ms_bAmbientSwitch;
};
