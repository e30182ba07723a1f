#pragma once
// The framework's input controller manager.

#include <memory>

#include "xq/containers/XQDoublyLinkedList.h"

class XQController;
class XQInput;

/// Keeps the controllers (device readers) and the named inputs of the game,
/// and updates every controller once per frame. It owns neither: both stay
/// with their creator, who removes a controller before destroying it.
///
/// One manager exists at a time (the platform's). Main thread only.
class XQControllerManager {
 public:
  /// Asserts "!m_init": no other manager exists.
  XQControllerManager();
  /// Frees the lists only.
  virtual ~XQControllerManager();
  XQControllerManager(const XQControllerManager&) = delete;
  XQControllerManager& operator=(const XQControllerManager&) = delete;

  /// `XQController::Update` of every controller in the order they were
  /// added; the inputs are not visited.
  virtual void Update(float seconds);

  /// Appends a controller.
  void AddController(XQController* controller);
  /// Takes the first entry holding `controller` off the list; nothing when
  /// there is none. The controller is not destroyed.
  void RemoveController(XQController* controller);
  /// Appends an input.
  void AddInput(XQInput* input);
  /// The first input whose name equals `name` exactly (case-sensitive), or null.
  XQInput* FindInput(const char* name);

  std::uint32_t GetControllerCount() const { return m_controllers->GetCount(); }
  XQController* GetController(std::uint32_t index) { return m_controllers->At(index); }
  std::uint32_t GetInputCount() const { return m_inputs.GetCount(); }

 private:
  static bool m_init;

  // Held by pointer so that a removal can put a new list in its place.
  std::unique_ptr<XQDoublyLinkedList<XQController*>> m_controllers;
  XQDoublyLinkedList<XQInput*> m_inputs;
};
