/*
 * Keeps a value input's two memberships in step with its lifetime: the manager's register, entered
 * at construction, and the source's input list, left on disconnecting or destruction so that
 * neither holds a dangling pointer.
 */
#include "gui/ValueInBase.h"

#include "gui/Log.h"
#include "gui/ValueManager.h"
#include "gui/ValueOutBase.h"

namespace Gui {

ValueInBase::ValueInBase(ValueManager* manager, const char* owner, const char* name)
    : m_name(name), m_owner(owner), m_pValueManager(manager) {
  // Both names are already set here, ready for the manager to file the input under.
  if (m_pValueManager) m_pValueManager->AddInput(this);
}

ValueInBase::~ValueInBase() {
  if (m_pSource) m_pSource->RemoveInput(this);
  m_pSource = nullptr;
  if (m_pValueManager) m_pValueManager->RemoveInput(this);
}

void ValueInBase::LogIncompatibleSource(const ValueOutBase* output) const {
  Log("Gui::ValueManager; Incompatible Event Types, Tring to connect %s to %s",
      output ? output->GetName().c_str() : "", m_name.c_str());
}

void ValueInBase::Disconnect() {
  if (!m_pSource) return;
  m_pSource->RemoveInput(this);
  m_pSource = nullptr;
}

}  // namespace Gui
