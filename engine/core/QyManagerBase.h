#pragma once
// Base of every engine manager: a node that owns the nodes of its classes and
// receives the engine's lifecycle calls in the order of its priority.

#include <atomic>
#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"

class QyDefNode;
class QyMessageHandlerBase;
class QySgNode;

/// Priority of a manager whose constructor sets none.
inline constexpr std::int32_t QY_MANAGER_DEFAULT_PRIORITY = -600;

/// Bits of a manager's debug-draw selection.
enum : std::uint32_t {
  /// Draw the runtime nodes.
  QY_MANAGER_DEBUG_NODES = 0x10,
  /// Draw the definitions.
  QY_MANAGER_DEBUG_DEFINITIONS = 0x20,
};

/// An engine manager. Its constructor puts it at the head of the
/// application's manager list with the default priority; a derived
/// constructor may set another. The application sorts the list once and then
/// calls Init, PostInit, Update, PostUpdate, debug drawing, PreShutdown and
/// Shutdown over it (see `QyApp`).
///
/// Ownership: managers are made and destroyed by the engine's bootstrap; a
/// manager takes itself off the list when destroyed. Main thread only.
class QyManagerBase : public QyNodeBase {
 public:
  QyManagerBase();
  ~QyManagerBase() override;

  /// A manager is never created by class.
  QyNodeBase* CreateNew() override { return nullptr; }
  QY_DECLARE_MANAGER_CLASS(QyManagerBase);
  /// A manager registers no attributes of its own.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}
  /// Managers ignore messages.
  void HandleMessage(const QyMessage& /*message*/) override {}

  /// Called once, in priority order, after a successful `Init` of every manager.
  virtual int PostInit() { return 1; }
  /// First shutdown pass: empties the classes array, then destroys the
  /// runtime nodes and the definitions.
  virtual void PreShutdown();
  /// Whether the manager takes `node` into its lists; 0 here.
  virtual int AcceptsNode(QyNodeBase* /*node*/) { return 0; }
  /// Brings the manager up; 0 reports failure (the manager then cleans up
  /// whatever it started before returning).
  virtual int Init() { return 1; }
  /// Second shutdown pass: clears the name.
  virtual void Shutdown() { SetName(nullptr); }
  /// Runs after every manager's `Update` in a frame.
  virtual void PostUpdate() {}

  /// `Reset` on every runtime node, then on every definition; returns 1.
  virtual int ResetAll();
  /// `Commit` on every runtime node, then on every definition; returns 1.
  virtual int CommitAll();
  /// The manager's debug drawing (`DebugRenderNodes`).
  void DebugRender() override { DebugRenderNodes(); }
  /// While debug drawing is on (base flag 0x40): `DebugRender` on every
  /// definition when the definitions are selected (0x20), then on every
  /// runtime node when the nodes are selected (0x10).
  virtual void DebugRenderNodes();
  /// A new object of the identity's class (`QyClassDesc::CreateInstance`),
  /// named `name` (the empty text for null); null when the class makes none.
  virtual QyNodeBase* CreateNode(const char* name, const QyClassId* identity);
  /// Takes the node off the runtime list and releases the list's reference;
  /// returns what that release left, or 0 when the node was not listed or its
  /// links do not fit the list (a head with a previous node, a member without
  /// one).
  virtual int RemoveSgNode(QySgNode* node);
  /// The same on the definition list.
  virtual int RemoveDefNode(QyDefNode* node);
  /// The first definition whose name equals `name` ignoring ASCII case (an
  /// unnamed one compares as "NoName"); a null handle for null or no match.
  virtual QyNodePtr FindDefByName(const char* name);
  /// The first definition with the uid, or a null handle.
  virtual QyNodePtr FindDefByUid(std::uint32_t uid);
  /// As `FindDefByName`, on the runtime nodes.
  virtual QyNodePtr FindSgByName(const char* name);
  /// As `FindDefByUid`, on the runtime nodes.
  virtual QyNodePtr FindSgByUid(std::uint32_t uid);
  /// Walks both lists without effect; returns 1.
  virtual int VisitAll();

  /// The manager's place in the lifecycle order; lower values come first.
  std::int32_t GetPriority() const { return m_iPriority; }
  void SetPriority(std::int32_t priority) { m_iPriority = priority; }

  /// Debug-draw selection (`QY_MANAGER_DEBUG_NODES`, `QY_MANAGER_DEBUG_DEFINITIONS`).
  std::uint32_t GetDebugSelection() const { return m_uiDebugSelection; }
  void SetDebugSelection(std::uint32_t selection) { m_uiDebugSelection = selection; }

  /// The descriptors of the node classes the manager creates (not owned).
  QyArray<QyClassDesc*>& GetClasses() { return m_aClasses; }

  /// The next manager of the application's list, or null.
  QyManagerBase* GetNextManager() const { return m_pNextManager; }

  /// The manager's message handlers, in order (not owned: whoever adds a
  /// handler keeps it alive while it is listed).
  QyArray<QyMessageHandlerBase*>& GetMessageHandlers() { return m_aMessageHandlers; }

  // --- Node lists ------------------------------------------------------------
  // Each list is doubly linked through the nodes' own links and holds one
  // reference to each member.

  /// The head of the runtime node list, or null.
  QySgNode* GetFirstSgNode() const { return m_pSgNodes; }
  /// The head of the definition list, or null.
  QyDefNode* GetFirstDefNode() const { return m_pDefNodes; }
  /// Puts the node at the head of the runtime list with one reference;
  /// nothing when it is already listed.
  void AddSgNode(QySgNode* node);
  /// Puts the definition at the head of the definition list with one
  /// reference; nothing when it is already listed.
  void AddDefNode(QyDefNode* node);
  /// Appends the node at the tail of the runtime list with one reference;
  /// nothing when it is already listed.
  void AppendSgNode(QySgNode* node);
  /// The same on the definition list.
  void AppendDefNode(QyDefNode* node);
  /// Takes each runtime node off the list head, destroys it with its
  /// children and releases the list's reference, until the list is empty.
  void DestroySgNodes();
  /// The same on the definition list.
  void DestroyDefNodes();
  /// A count of the changes to the runtime list (each addition, removal and
  /// destruction of it), so that an index kept over the list can tell when
  /// to rebuild.
  std::uint32_t GetSgListVersion() const { return m_uiSgListVersion; }
  /// A count, over all managers, of the changes to what a runtime node
  /// draws, for the same purpose: a runtime node given another definition
  /// (`QySgNode::SetDefinition`) or letting it go, a definition given
  /// another resource or letting it go, a mesh resource's flags, parts or
  /// draw nodes changed.
  static std::uint32_t GetSgDefinitionVersion() {
    return ms_uiSgDefinitionVersion.load(std::memory_order_relaxed);
  }
  static void NoteSgDefinitionChange() { ms_uiSgDefinitionVersion.fetch_add(1, std::memory_order_relaxed); }
  /// The number for the next automatic definition name; the counter then
  /// advances. It starts at 0.
  std::uint32_t TakeDefinitionNumber() { return m_uiDefinitionCounter++; }

 private:
  friend class QyApp;  // keeps the list links

  // The list operations shared by both lists (defined in the source).
  template <typename Node>
  static bool IsListed(const Node* head, const Node* node);
  template <typename Node>
  static void ListAddHead(Node*& head, Node*& tail, Node* node);
  template <typename Node>
  static void ListAppend(Node*& head, Node*& tail, Node* node);
  template <typename Node>
  static int ListRemove(Node*& head, Node*& tail, Node* node);
  template <typename Node>
  static void ListDestroy(Node*& head, Node*& tail);
  template <typename Node>
  static QyNodePtr ListFindByName(Node* head, const char* name);
  template <typename Node>
  static QyNodePtr ListFindByUid(Node* head, std::uint32_t uid);

  QyManagerBase* m_pNextManager = nullptr;
  QyDefNode* m_pDefNodes = nullptr;
  QySgNode* m_pSgNodes = nullptr;
  // The last node of each list, so that appending takes no walk.
  QyDefNode* m_pDefTail = nullptr;
  QySgNode* m_pSgTail = nullptr;
  std::uint32_t m_uiSgListVersion = 0;
  static inline std::atomic<std::uint32_t> ms_uiSgDefinitionVersion{0};
  std::uint32_t m_uiDefinitionCounter = 0;
  QyArray<QyClassDesc*> m_aClasses{16};
  std::int32_t m_iPriority = QY_MANAGER_DEFAULT_PRIORITY;
  std::uint32_t m_uiDebugSelection = 0;
  QyArray<QyMessageHandlerBase*> m_aMessageHandlers{16};
};
