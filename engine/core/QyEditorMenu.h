#pragma once
// The menu of entries with which an editor creates nodes of a class or
// manager.

/// An editor menu. Every class descriptor holds one, which the class's
/// attribute registration may fill; the engine's own classes leave theirs
/// empty for now.
class QyEditorMenu {
 public:
  QyEditorMenu() = default;
  QyEditorMenu(const QyEditorMenu&) = delete;
  QyEditorMenu& operator=(const QyEditorMenu&) = delete;
};
