#pragma once
// One entry of a manager's or node class's editor menu tree.

#include <cstdint>
#include <memory>

#include "engine/common/QyArray.h"
#include "engine/common/QyString.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyNodePtr.h"

class QyNodeBase;

/// What an editor menu entry is made from: its label, the message that the
/// entry sends (flag, handler index and message index within the handler),
/// the message's parameter (in the managers' menus the four-character tag of
/// the node class the entry creates) and a node the message also goes to.
struct QyEditorMenuItemDesc {
  const char* label = nullptr;
  bool flag = false;
  uint32_t handlerIndex = 0;
  uint32_t messageIndex = 0;
  uint32_t parameter = 0;
  QyNodeBase* target = nullptr;
};

/// A labelled entry with an optional creation message, an optional target
/// node (counted) and child entries, which it owns. Main thread only.
class QyEditorMenuItem {
 public:
  /// Empty label, no creation message, no target, room for 16 children.
  QyEditorMenuItem();
  /// Frees the creation message, releases the target and frees every child,
  /// recursively.
  ~QyEditorMenuItem();
  QyEditorMenuItem(const QyEditorMenuItem&) = delete;
  QyEditorMenuItem& operator=(const QyEditorMenuItem&) = delete;

  /// Appends a child made from the description (label, creation message and
  /// target) and returns it.
  QyEditorMenuItem* AddItem(const QyEditorMenuItemDesc& description);

  /// Chooses the entry: its creation message goes to `owner` (the node whose
  /// menu is shown), when given, and then to the entry's target, when it has
  /// one, each through `HandleMessage`. Nothing for an entry without a
  /// message. The message and the target are taken before the first
  /// delivery, so a receiver may change or destroy the menu.
  void Dispatch(QyNodeBase* owner) const;

  const QyString& GetLabel() const { return m_label; }
  void SetLabel(const char* text) { m_label.AssignText(text); }
  /// The message the entry sends, or null before one is made. Its packed
  /// word holds the handler index, the message index and the flag; its
  /// parameter word the description's parameter.
  const QyMessage* GetCreationMessage() const { return m_pCreation.get(); }
  /// The parameter of the creation message (0 without one).
  uint32_t GetParameter() const { return m_pCreation ? m_pCreation->GetParameter() : 0; }
  /// The node the message goes to after the owner, or null.
  QyNodeBase* GetTarget() const { return m_ptrTarget.Get(); }
  const QyArray<QyEditorMenuItem*>& GetChildren() const { return m_aChildren; }

 private:
  void SetCreation(const QyEditorMenuItemDesc& description);

  QyString m_label;
  std::unique_ptr<QyMessage> m_pCreation;
  QyNodePtr m_ptrTarget;
  QyArray<QyEditorMenuItem*> m_aChildren{16, kQyArrayOwnsElements};
};
