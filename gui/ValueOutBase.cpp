/*
 * Ties a named output to its manager from construction to destruction and forwards changes to
 * connected inputs as dirty marks.
 */
#include "gui/ValueOutBase.h"

#include "gui/ValueInBase.h"
#include "gui/ValueManager.h"

namespace Gui {

ValueOutBase::ValueOutBase(ValueManager* manager, const char* owner, const char* name)
    : m_name(name), m_owner(owner), m_pValueManager(manager) {
  if (m_pValueManager) m_pValueManager->AddOutput(this);
}

ValueOutBase::~ValueOutBase() {
  if (m_pValueManager) m_pValueManager->RemoveOutput(this);
  // Inputs point back at this output, so they are told before it is gone.
  for (std::uint32_t i = 0; i < m_inputs.GetCount(); ++i) m_inputs[i]->OnSourceDestroyed();
}

void ValueOutBase::NotifyInputs() {
  for (std::uint32_t i = 0; i < m_inputs.GetCount(); ++i) m_inputs[i]->MarkDirty();
}

}  // namespace Gui
