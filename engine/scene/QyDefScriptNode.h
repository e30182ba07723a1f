#pragma once
// The definition of a script node.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyDefTransformNode.h"

/// A script definition: a transform definition carrying the script text
/// ("Script", empty by default). The text is stored and shown; nothing runs
/// it. Its instances are `QySgScriptNode`. Main thread only.
class QyDefScriptNode : public QyDefTransformNode {
 public:
  QyDefScriptNode();

  /// The icon and "Script".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefScriptNode);
  int PostCreate() override { return 1; }
  void DebugRender() override {}
  void Render() override {}
  /// A `QySgScriptNode`: the common instancing and the definition's transform.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  const QyString& GetScript() const { return m_strScript; }
  void SetScript(const QyString& script) { m_strScript = script; }

 private:
  QyString m_strScript;
};
