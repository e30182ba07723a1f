/*
 * Runs a test's script from the application's update and logs the game hooks to a vector the
 * caller must keep alive.
 */
#include "tests/support/ScriptedApp.h"

#include "engine/core/QyManagerBase.h"
#include "platform/Platform.h"

void ScriptedApp::Update() {
  // Counts from 0: with a limit of 100, the script sees passes 0 to 99.
  const int pass = m_iPasses++;
  if (pass >= maxPasses) {
    m_bRanAway = true;
    if (GetInstance()) GetInstance()->queue().PostQuit(0);
    return;
  }
  if (onPass) onPass(pass);
}

int ScriptedApp::GameInit() {
  m_pLog->push_back("GameInit");
  return gameInitResult;
}

int ScriptedApp::GameShutdown() {
  m_pLog->push_back("GameShutdown");
  return 1;
}

int ScriptedApp::OnManagerInitFailed(QyManagerBase* manager) {
  const char* name = manager->QyNodeBase::GetName();
  m_pLog->push_back(std::string("OnManagerInitFailed(") + (name ? name : "") + ")");
  return acceptFailedManagers;
}
