#pragma once
// The base of movie definitions: settings and the nodes triggered when a
// movie starts and stops.

#include "engine/common/QyString.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyMovieSettings.h"

/// A movie definition's shared part: the settings its nodes copy when they
/// open, and two runtime nodes named by the definition: the start node,
/// triggered when a node starts playing, and the stop node, stop-triggered
/// when it stops. Each is looked up by exact name among every manager's
/// runtime nodes on first use and then kept (counted). No attributes.
/// Main thread only.
class QyDefMovieNodeBase : public QyDefNode {
 public:
  QyDefMovieNodeBase();

  QY_DECLARE_CLASS(QyDefMovieNodeBase);

  /// Releases the two kept nodes and empties both names, then the base.
  void OnRelease() override;
  void DebugRender() override {}
  /// A `QySgMovieNode` made by the common instancing.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// The name of the node to trigger when a movie starts.
  virtual void SetStartNodeName(const char* name);
  /// The name of the node to stop-trigger when a movie stops.
  virtual void SetStopNodeName(const char* name);

  /// The kept start node, else the runtime node with the start name (then
  /// kept), else none.
  QyNodePtr GetStartNode();
  /// The same for the stop node.
  QyNodePtr GetStopNode();

  QyMovieSettings& GetSettings() { return m_Settings; }
  const QyMovieSettings& GetSettings() const { return m_Settings; }

 private:
  static QyNodePtr FindKept(QyNodePtr& kept, const QyString& name);

  QyMovieSettings m_Settings;
  QyNodePtr m_ptrStartNode;
  QyString m_strStartNode;
  QyNodePtr m_ptrStopNode;
  QyString m_strStopNode;
};
