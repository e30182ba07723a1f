#pragma once
// The script-node manager and its table of script commands.

#include <cstdint>
#include <span>

#include "engine/common/QyString.h"
#include "engine/core/QyManagerBase.h"

class QyScriptCommandBase;

/// The editor icon of the script classes.
#define QY_SCRIPT_ICON "Icons/QyScriptNode.bmp"

/// One entry of the script command table.
struct QyScriptCommand {
  QyString m_strName;
  std::uint32_t m_uiId = 0;
  /// Not owned; may be null.
  QyScriptCommandBase* m_pHandler = nullptr;
};

/// Owns the script nodes: nodes that carry a scene script as text and keep
/// their own running time. The engine stores and shows the text but has no
/// interpreter; the command table names "SendMessage" (2, no handler) and
/// "TiggerEvent" (3, the static `QyScriptCommandTrigger`) and is never
/// consulted. Made by its class registration, which writes it to the
/// pointer `Find` answers; it lives until its class is torn down. Its editor
/// menu offers "Add Script". Main thread only.
class QyScriptManager : public QyManagerBase {
 public:
  /// The first script manager made is the one `Find` answers.
  QyScriptManager();
  ~QyScriptManager() override;

  /// The script manager, or null.
  static QyScriptManager* Find() { return static_cast<QyScriptManager*>(ms_pInstance); }

  QY_DECLARE_MANAGER_CLASS(QyScriptManager);
  /// Registers the manager's class (which makes the manager), then the
  /// definition and runtime script classes.
  static void RegisterFamily();
  /// The icon and the editor menu.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  void Render() override {}
  void Update() override {}
  /// Takes its class's identity and lists the manager, `QyDefScriptNode`
  /// and `QySgScriptNode`; 1.
  int Init() override;

  /// The command table, built on first use.
  static std::span<const QyScriptCommand> GetCommands();

 private:
  static QyManagerBase* ms_pInstance;
};
