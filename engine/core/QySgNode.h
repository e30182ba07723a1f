#pragma once
// The runtime node of the scene graph.

#include <cstdint>
#include <memory>

#include "engine/common/QyArray.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"

class QyClassDesc;
class QyDefNode;
class QySgNodeValidateBase;
class QyAnimatorChannels;
class QySgTransformNode;
class QyLightSetup;

/// Time frames: bits 0-2 of the scene-graph flags choose how a node's time
/// is made (`QySgNode::GetTime`).
enum : std::uint32_t {
  /// The node's local time.
  QY_TIMEFRAME_LOCAL = 0,
  /// The clock's global time.
  QY_TIMEFRAME_GLOBAL = 1,
  /// The parent's node time; 0 without a parent.
  QY_TIMEFRAME_PARENT = 2,
  /// Local time + the parent's node time (local time alone without a parent).
  QY_TIMEFRAME_PARENT_PLUS_LOCAL = 3,
  /// Local time + global time.
  QY_TIMEFRAME_GLOBAL_PLUS_LOCAL = 4,
  /// Local time + (the parent's node time + global time); local time +
  /// global time without a parent.
  QY_TIMEFRAME_GLOBAL_PLUS_PARENT_PLUS_LOCAL = 5,
  /// The scene-graph flag bits holding the time frame.
  QY_SGFLAG_TIMEFRAME_MASK = 0x7,
};

/// Bit 28 of an update mask picks the second render queue; it is not a flag
/// the nodes must carry.
inline constexpr std::uint32_t QY_UPDATEMASK_SECOND_QUEUE = 0x10000000;

/// The message type of the editor's callback messages (the high half of the
/// packed word) and their codes (the message index).
enum : std::uint32_t {
  QY_MESSAGE_TYPE_CALLBACK = 4,
  QY_CALLBACK_PREVIEW = 2,
  QY_CALLBACK_STOP = 3,
  QY_CALLBACK_GOTO_DEFINITION = 4,
  QY_CALLBACK_COMMIT_BASE_FLAGS = 5,
  QY_CALLBACK_COMMIT_TRANSFORM = 6,
  QY_CALLBACK_COMMIT_FULL_STATE = 7,
  QY_CALLBACK_TRIGGER = 9,
  QY_CALLBACK_STOP_TRIGGER = 10,
  QY_CALLBACK_SYNCHRONISE_INSTANCES = 18,
  QY_CALLBACK_RESET = 19,
};

/// A runtime scene-graph node: every object of a running scene derives from
/// it. Usually an instance of a definition (`QyDefNode`), which holds the
/// shared data and draws on the node's behalf.
///
/// Links: parent, first child, previous and next sibling, definition and
/// four hook nodes are counted handles, so a parent and its children, and
/// neighbouring siblings, reference each other; a subtree never frees itself
/// by releases alone: `Destroy` and `Detach` break the links. The owning
/// manager keeps the node in its runtime list through the next and previous
/// node links (one reference).
///
/// Walks: `UpdateTree`, `UpdateTreeOfClass`, `RenderTree` and
/// `PropagateChange` cover a node and its following siblings. They follow
/// sibling links in a loop, so long sibling lists cost no stack; they recurse
/// only into children. A derived class changes what happens at one node by
/// overriding `UpdateNode`, `UpdateNodeOfClass` or `RenderNode`, which every
/// walk calls for each node it reaches.
///
/// Main thread only, apart from the interlocked reference counts.
class QySgNode : public QyNodeBase {
 public:
  /// A node with the identity of its class's descriptor: reset flags
  /// 0x40080381, local time scale 1, time frame "LOCAL", no links.
  QySgNode();
  /// Releases every link still held (none on a loaded node, whose links are
  /// only forgotten) and frees the lights and projectors lists.
  ~QySgNode() override;

  /// Declares the headings, actions and time attributes of a scene-graph
  /// node: "Goto Definition", the commit actions, "LocalTime",
  /// "LocalTimeScale", "TimeFrame", `m_uiSgFlags`, "Trigger", "StopTrigger"
  /// and "Reset".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgNode);

  // --- Overrides of the node base -------------------------------------------------

  /// Takes the node out of its parent's child list (its former neighbours
  /// are linked to each other) and clears its parent and sibling links; with
  /// `withChildren`, destroys every child the same way, first to last.
  /// Returns the reference count after the call.
  int Destroy(int withChildren) override;
  /// Detaches every child, first to last, then `Destroy` (1); when references
  /// remain, the class's manager takes the node off its runtime list.
  /// Returns the count `Destroy` left.
  int Detach() override;
  /// Leaves the definition's instance list and drops the definition link,
  /// then the node base's hook.
  void OnRelease() override;
  /// Empties the lights and projectors lists, local time 0, base flags = the
  /// reset flags with the first update due; returns 1.
  int Reset() override;
  int Commit() override { return 1; }
  /// Reset flags = the base flags without debug drawing (0x40); returns 1.
  int CommitBaseFlags() override;
  /// Drawing through the definition: for a node with a transform and a
  /// definition, fills the shared render state from the node's world matrix
  /// and the current camera, lets the definition draw with this node as its
  /// current instance, then clears the current node and instance.
  void Render() override;
  /// Passes this node to the notify target's `EditorNotify`, when one is set.
  void EditorNotify(QyNodeBase* other) override;
  /// Passes this node to the goto target's `GotoDefinition`, when one is set.
  void GotoDefinition(QyNodeBase* other) override;
  /// Callback messages (type 4, flagged, no handler): code 4 "Goto
  /// Definition" on the definition, 5-7 the commits, 9 `Trigger`, 10
  /// `StopTrigger`, 19 `Reset`; other codes are ignored. Every other message
  /// goes to the node base.
  void HandleMessage(const QyMessage& message) override;

  // --- Own virtual operations -------------------------------------------------------

  /// Update and render hooks: the caller hands over one reference in `node`;
  /// the base lets it go.
  virtual void OnPreUpdate(QyNodePtr node);
  virtual void OnPostUpdate(QyNodePtr node);
  virtual void OnPreRender(QyNodePtr node);
  virtual void OnPostRender(QyNodePtr node);

  /// Refreshes the world matrices (`UpdateWorldMatrix`, `SyncWorldMatrix`)
  /// of this node and its whole subtree; with a non-zero flag also of the
  /// node's following siblings and their subtrees.
  virtual void PropagateChange(int flag);
  /// The parent link takes the new node (a reference added); the old parent
  /// is released. Only the tree operations call it.
  virtual void SetParent(QySgNode* parent);

  /// The render walk over this node and its following siblings: at each, debug
  /// drawing when the node's flag 0x40 is set; then, when its base flags are
  /// non-zero and hold every bit of `mask`, the begin hooks, the pre-render
  /// hook, `Render`, the post-render hook, the shown bit cleared for a node
  /// with flag 0x1000, the children's walk, the end hooks.
  ///
  /// The walk holds a reference to the node it starts at; further along, the
  /// tree's own links keep each node alive, and a reference is taken only for
  /// a node with a render hook, debug drawing or a class of its own
  /// `RenderNode`, since hooks and debug drawing may change the tree. `Render`
  /// and the begin and end hooks draw: they must not take nodes out of the
  /// tree being walked. Of the begin and end hooks, only those the node's
  /// class overrides are called (read from the class's virtual table at the
  /// node's first walk).
  virtual void RenderTree(std::uint32_t mask);
  /// The update walk over this node and its following siblings: a node whose
  /// base flags are non-zero and hold every bit of `mask` (bit 28 aside)
  /// empties its lights and projectors lists, joins a render queue when it
  /// has a transform (the second queue when `mask` has bit 28), updates its
  /// children, then runs its pre-update hook, `FirstUpdate` once when due,
  /// `Update` and its post-update hook. A node that fails the test is skipped
  /// with its subtree; its following siblings are still visited.
  virtual void UpdateTree(std::uint32_t mask);
  /// As `UpdateTree`, but children are walked only below nodes whose class
  /// tag differs from `classTag`, and a node's `Update` runs only when bit 8
  /// is set in the filter's answer for it (without a filter, in the mask).
  virtual void UpdateTreeOfClass(std::uint32_t mask, QySgNodeValidateBase* filter, std::uint32_t classTag);

  /// The node's transform node: null here (transform nodes answer themselves).
  virtual QySgTransformNode* GetTransformNode() { return nullptr; }
  /// Takes `root` as one of the node's scene roots when the node is a window
  /// (the data-package loader hands a window its scenes this way); false
  /// here: the node is no window.
  virtual bool AdoptSceneRoot(QySgNode* /*root*/) { return false; }
  /// The node's animator channel tables when it is an animator, else null.
  virtual QyAnimatorChannels* GetAnimatorChannels() { return nullptr; }
  /// The local matrix for writing; null for a node without one.
  virtual QyMatrix44* GetLocalMatrixForWrite() { return nullptr; }
  /// The world matrix for writing; null for a node without one.
  virtual QyMatrix44* GetWorldMatrixForWrite() { return nullptr; }
  /// The local matrix; the identity for a node without one.
  virtual const QyMatrix44& GetLocalMatrix() const;
  /// The world matrix; the identity for a node without one.
  virtual const QyMatrix44& GetWorldMatrix() const;

  /// Render hooks around a node's drawing; the renderer's node classes hand
  /// their lights and projectors on here.
  virtual void BeginRenderOuter() {}
  virtual void EndRenderOuter() {}
  virtual void BeginRenderInner() {}
  virtual void EndRenderInner() {}
  /// Copies the node's light set-up into `setup`; nothing here (entity nodes
  /// hand theirs on).
  virtual void GetLightSetup(QyLightSetup& /*setup*/) {}
  /// Per-frame lighting blend; nothing here.
  virtual void UpdateLighting() {}
  /// Whether the point lies in the node; 0 here.
  virtual int ContainsPoint(const QyVector3& /*point*/) { return 0; }

  // --- Tree ------------------------------------------------------------------------------

  /// Appends `child` as the last child and makes this node its parent.
  /// Refused (false, nothing changed) for a null child, a child that already
  /// has a parent, and this node itself or one of its ancestors.
  bool AddChild(QySgNode* child);
  /// Inserts `child` before the current first child and makes this node its
  /// parent; refused as `AddChild` refuses.
  bool AddChildFirst(QySgNode* child);

  QySgNode* GetParent() const { return static_cast<QySgNode*>(m_ptrParent.Get()); }
  QySgNode* GetFirstChild() const { return static_cast<QySgNode*>(m_ptrFirstChild.Get()); }
  QySgNode* GetPrevSibling() const { return static_cast<QySgNode*>(m_ptrPrevSibling.Get()); }
  QySgNode* GetNextSibling() const { return static_cast<QySgNode*>(m_ptrNextSibling.Get()); }
  /// A stamp of the child list, drawn afresh from one counter of all nodes
  /// when the node is made and whenever a child is added or taken out: while
  /// it is unchanged, the same node has the same children in the same order,
  /// and no two nodes ever share a stamp. Links written by a file's loader
  /// do not change it (a loaded node's stamp is new anyway).
  std::uint64_t GetChildListStamp() const { return m_uiChildListStamp; }

  /// `node` itself or the first of its following siblings whose class is
  /// `desc` or derives from it (a counted handle), or none.
  static QyNodePtr FindSiblingOfClass(QySgNode* node, const QyClassDesc* desc);
  /// The nearest ancestor (parent, grandparent, ...) whose class is `desc` or
  /// derives from it; a null handle when there is none.
  QyNodePtr FindAncestorOfKind(const QyClassDesc* desc) const;

  /// The definition this node is an instance of, or null.
  QyDefNode* GetDefinition() const;
  /// Releases the old definition and holds the new one (null clears it).
  void SetDefinition(QyDefNode* definition);

  // --- Hooks and targets -------------------------------------------------------------------

  /// The hook nodes; each getter hands the caller a reference of its own.
  QyNodePtr GetPreUpdateHook() const { return m_pCold ? m_pCold->m_ptrPreUpdateHook : QyNodePtr(); }
  QyNodePtr GetPostUpdateHook() const { return m_pCold ? m_pCold->m_ptrPostUpdateHook : QyNodePtr(); }
  QyNodePtr GetPreRenderHook() const { return m_pCold ? m_pCold->m_ptrPreRenderHook : QyNodePtr(); }
  QyNodePtr GetPostRenderHook() const { return m_pCold ? m_pCold->m_ptrPostRenderHook : QyNodePtr(); }
  void SetPreUpdateHook(QySgNode* hook) {
    if (hook || m_pCold) Cold().m_ptrPreUpdateHook.Reset(hook);
  }
  void SetPostUpdateHook(QySgNode* hook) {
    if (hook || m_pCold) Cold().m_ptrPostUpdateHook.Reset(hook);
  }
  void SetPreRenderHook(QySgNode* hook) {
    if (hook || m_pCold) Cold().m_ptrPreRenderHook.Reset(hook);
    SetRenderBit(kRenderBitPreHook, hook != nullptr);
  }
  void SetPostRenderHook(QySgNode* hook) {
    if (hook || m_pCold) Cold().m_ptrPostRenderHook.Reset(hook);
    SetRenderBit(kRenderBitPostHook, hook != nullptr);
  }
  /// The objects told of `EditorNotify` and `GotoDefinition` (not counted:
  /// whoever sets them keeps them alive or clears them).
  void SetNotifyTarget(QyNodeBase* target) {
    if (target || m_pCold) Cold().m_pNotifyTarget = target;
  }
  void SetGotoTarget(QyNodeBase* target) {
    if (target || m_pCold) Cold().m_pGotoTarget = target;
  }

  // --- Time -------------------------------------------------------------------------------------

  float GetLocalTime() const { return m_fLocalTime; }
  void SetLocalTime(float time) { m_fLocalTime = time; }
  float GetLocalTimeScale() const { return m_fLocalTimeScale; }
  void SetLocalTimeScale(float scale) { m_fLocalTimeScale = scale; }
  /// The node time by the time frame; time frames 6 and 7 give 0. Global time
  /// is the clock manager's whole seconds plus its fraction (0 without a
  /// clock manager).
  float GetTime() const;
  /// The current frame's delta (`QyGetSceneDelta`) times the local time scale.
  float GetLocalDelta() const;
  std::uint32_t GetTimeFrame() const { return m_uiSgFlags & QY_SGFLAG_TIMEFRAME_MASK; }
  void SetTimeFrame(std::uint32_t frame) {
    m_uiSgFlags = (m_uiSgFlags & ~QY_SGFLAG_TIMEFRAME_MASK) | (frame & QY_SGFLAG_TIMEFRAME_MASK);
  }

  // --- Fields ------------------------------------------------------------------------------------

  /// The base flags `Reset` restores.
  std::uint32_t GetResetFlags() const { return m_uiResetFlags; }
  void SetResetFlags(std::uint32_t flags) { m_uiResetFlags = flags; }
  /// Scene-graph flags (`m_uiSgFlags`): bits 0-2 are the time frame.
  std::uint32_t GetSgFlags() const { return m_uiSgFlags; }
  void SetSgFlags(std::uint32_t flags) { m_uiSgFlags = flags; }
  /// Positions of the light and projector managers' stacks when the node
  /// began drawing (written by the renderer; neither stack holds more than
  /// 128 entries).
  std::uint32_t GetLightStackMark() const { return m_uiLightStackMark; }
  void SetLightStackMark(std::uint32_t mark) { m_uiLightStackMark = static_cast<std::uint16_t>(mark); }
  std::uint32_t GetProjectorStackMark() const { return m_uiProjectorStackMark; }
  void SetProjectorStackMark(std::uint32_t mark) {
    m_uiProjectorStackMark = static_cast<std::uint16_t>(mark);
  }
  /// The lights and projectors reaching the node this frame (neither owned
  /// nor counted); the update walk empties them before the node's subtree
  /// fills them again, keeping their storage.
  QyArray<QySgNode*>& GetLights() { return Cold().m_aLights; }
  QyArray<QySgNode*>& GetProjectors() { return Cold().m_aProjectors; }
  /// The same lists when the node has ever had them, else null (none reach
  /// it): reading them makes nothing, so a node no light or projector
  /// reaches keeps its cold state unmade.
  const QyArray<QySgNode*>* FindLights() const { return m_pCold ? &m_pCold->m_aLights : nullptr; }
  const QyArray<QySgNode*>* FindProjectors() const { return m_pCold ? &m_pCold->m_aProjectors : nullptr; }

  /// The next and previous node of the manager's runtime list, or null.
  QySgNode* GetNextNode() const { return m_pNextNode; }
  QySgNode* GetPreviousNode() const { return m_pPrevNode; }

 protected:
  /// One node of the update walk, with its subtree (see `UpdateTree`).
  virtual void UpdateNode(std::uint32_t mask);
  /// One node of the class-restricted update walk (see `UpdateTreeOfClass`).
  virtual void UpdateNodeOfClass(std::uint32_t mask, QySgNodeValidateBase* filter, std::uint32_t classTag);
  /// One node of the render walk, with its subtree (see `RenderTree`).
  virtual void RenderNode(std::uint32_t mask);

  /// Empties the lights and projectors lists, keeping their storage.
  void EmptyLightLists();

 private:
  friend class QyManagerBase;  // keeps the list links

  // The render bits of a node (`m_uiRenderBits`): which render hooks are set
  // and, once its first render walk has read them from the class's virtual
  // table, which render-walk operations its class overrides.
  enum RenderBit : std::uint8_t {
    kRenderBitPreHook = 1u << 0,
    kRenderBitPostHook = 1u << 1,
    kRenderBitOpsKnown = 1u << 2,
    kRenderBitRenderNode = 1u << 3,
    kRenderBitBeginOuter = 1u << 4,
    kRenderBitBeginInner = 1u << 5,
    kRenderBitEndInner = 1u << 6,
    kRenderBitEndOuter = 1u << 7,
  };
  void SetRenderBit(std::uint8_t bit, bool on) {
    m_uiRenderBits = static_cast<std::uint8_t>(on ? (m_uiRenderBits | bit) : (m_uiRenderBits & ~bit));
  }
  // The render bits with the class's operations known: read from the virtual
  // table on the first call and kept.
  std::uint8_t KnownRenderBits();
  // One node of the render walk with its subtree, calling only the begin and
  // end hooks named in `bits`.
  void RenderOwnNode(std::uint32_t mask, std::uint8_t bits);

  // True when `node` is this node or one of its ancestors.
  bool IsSelfOrAncestor(const QySgNode* node) const;
  // The shared refusal of the two child insertions.
  bool CanAdopt(const QySgNode* child) const;
  // The steps the two update walks share: the flag test, the emptied light
  // lists and the render queue (false: the node is skipped); the pre-update
  // hook and the first update; the post-update hook.
  bool BeginNodeUpdate(std::uint32_t mask);
  void RunPreUpdate();
  void RunPostUpdate();

  // What few nodes use: hooks, targets and the light and projector lists. It
  // lies outside the node, made on first need (setting a hook or target,
  // adding to a list through `GetLights` or `GetProjectors`) and kept until
  // the node goes, so that the walks, which visit every node, read fewer
  // cache lines per node. The walks only read it: a node that has none keeps
  // it unmade, and the stack marks every drawn node writes live in the node.
  struct ColdState {
    QyNodePtr m_ptrPreRenderHook;
    QyNodePtr m_ptrPostRenderHook;
    QyNodePtr m_ptrPreUpdateHook;
    QyNodePtr m_ptrPostUpdateHook;
    QyNodeBase* m_pNotifyTarget = nullptr;
    QyNodeBase* m_pGotoTarget = nullptr;
    QyArray<QySgNode*> m_aLights{16};
    QyArray<QySgNode*> m_aProjectors{16};
  };
  ColdState& Cold() { return m_pCold ? *m_pCold : MakeCold(); }
  ColdState& MakeCold();

  // The fields the walks read at every node come first, next to the node
  // base's flags: the render bits, the child and sibling links and the cold
  // state's pointer.
  std::uint32_t m_uiResetFlags = QY_BASEFLAG_DEFAULT;
  std::uint8_t m_uiRenderBits = 0;  // `RenderBit`s
  QyNodePtr m_ptrFirstChild;
  QyNodePtr m_ptrNextSibling;
  std::unique_ptr<ColdState> m_pCold;
  QyNodePtr m_ptrDefinition;
  QyNodePtr m_ptrParent;
  QyNodePtr m_ptrPrevSibling;
  QySgNode* m_pNextNode = nullptr;
  QySgNode* m_pPrevNode = nullptr;
  float m_fLocalTimeScale = 1.0f;
  float m_fLocalTime = 0.0f;
  std::uint32_t m_uiSgFlags = 0;
  // Written and read by every drawn node: kept here, in room the node has
  // before its stamp, rather than in the cold state.
  std::uint16_t m_uiLightStackMark = 0;
  std::uint16_t m_uiProjectorStackMark = 0;
  std::uint64_t m_uiChildListStamp;
};

/// The delta of the current frame in seconds (the renderer's frame delta).
float QyGetSceneDelta();

/// Forgets a link without giving back its reference: a loaded object's
/// destructor leaves its links alone. (The handle's reference is kept on the
/// target by adding one before the handle lets its own go.)
void QyForgetLink(QyNodePtr& link);
