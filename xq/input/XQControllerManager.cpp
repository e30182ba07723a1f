#include "xq/input/XQControllerManager.h"

#include "xq/input/XQController.h"
#include "xq/input/XQInput.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

bool XQControllerManager::m_init = false;

XQControllerManager::XQControllerManager()
    : m_controllers(std::make_unique<XQDoublyLinkedList<XQController*>>()) {
  XQ_ASSERT(!m_init);
  m_init = true;
}

// Cleared so that a later start-up (tests run it again) can make a new manager.
XQControllerManager::~XQControllerManager() {
  m_init = false;
}

void XQControllerManager::Update(float seconds) {
  const std::uint32_t count = m_controllers->GetCount();
  for (std::uint32_t i = 0; i < count; ++i) m_controllers->At(i)->Update(seconds);
}

void XQControllerManager::AddController(XQController* controller) {
  m_controllers->PushBack(controller);
}

void XQControllerManager::RemoveController(XQController* controller) {
  const std::uint32_t count = m_controllers->GetCount();
  std::uint32_t found = count;
  for (std::uint32_t i = 0; i < count && found == count; ++i) {
    if (m_controllers->At(i) == controller) found = i;
  }
  if (found == count) return;
  // The list has no removal of its own: the others move to a new list in
  // their order, and it takes the old one's place.
  auto rest = std::make_unique<XQDoublyLinkedList<XQController*>>();
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i != found) rest->PushBack(m_controllers->At(i));
  }
  m_controllers = std::move(rest);
}

void XQControllerManager::AddInput(XQInput* input) {
  m_inputs.PushBack(input);
}

XQInput* XQControllerManager::FindInput(const char* name) {
  const std::uint32_t count = m_inputs.GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    XQInput* input = m_inputs.At(i);
    if (XQStringsEqual(input->GetName(), name)) return input;
  }
  return nullptr;
}
