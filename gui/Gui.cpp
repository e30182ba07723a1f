/*
 * Builds, drives and tears down the GUI. Each frame ProcessInput deletes queued objects and routes
 * the mouse, Update advances scripts, layers and tooltip, and Render draws them and then clears
 * the coordinate system's change flag. A screen file goes through Load, which replaces the screen
 * loader, and AttachLoadedLayers, which puts the loader's layers under the main root layer. Modal
 * layers, mouse capture and the chained input policy decide together who gets the mouse.
 */
#include "gui/Gui.h"

#include <cstring>

#include "gui/CapturedControl.h"
#include "gui/ControlFactory.h"
#include "gui/DataManager.h"
#include "gui/Entry.h"
#include "gui/GuiScriptManagerGY.h"
#include "gui/GuiScriptTable.h"
#include "gui/GuiSoundCallback.h"
#include "gui/ScreenLoader.h"
#include "gui/ToolTip.h"

namespace Gui {

Gui::Gui() {
  m_pDefaultSoundCallback = std::make_unique<GuiSoundCallback>();
  m_pSoundCallback = m_pDefaultSoundCallback.get();
  m_pCoordSystem = std::make_unique<CoordSystem>();
  m_bDrawing = true;
  // Allocates one cell ahead; the count stays 0, so no layer is modal yet.
  m_modalLayers.Grow(1);
  m_deferred.Grow(1);
  m_pScriptTable = std::make_unique<GuiScriptTable>(this);
  m_pScriptManager = std::make_unique<GuiScriptManagerGY>(this);
  // ProcessInput and Update set this again, so a second GUI built in between does not leave its
  // own manager current.
  GuiScriptManager::SetCurrent(m_pScriptManager.get());
  m_pMouseState = std::make_unique<MouseState>();
  m_pMouseState->Init(m_pCoordSystem.get());
  CreateRootLayers();
  m_pDataManager = std::make_unique<DataManager>(this);
  m_pToolTip = std::make_unique<ToolTip>(this);
  m_pControlFactory = ControlFactory::GetDefault();
  m_pKeyPressSignal = std::make_unique<Signal<MessageGui>>(&m_eventManager, "GUI", "SendNextKeyPress");
  // A request only sets a flag; the next OnKeyPress answers it through the signal above.
  m_pKeyRequestSlot = std::make_unique<MessageSlot<Gui, MessageEmpty>>(
      &m_eventManager, "GUI", "RequestNextKeyPress", this, &Gui::RequestNextKeyPress);
}

Gui::~Gui() {
  // What is still queued goes first, as the next ProcessInput would have
  // deleted it, while everything it may touch still exists.
  DeleteDeferred();
  m_pKeyPressSignal.reset();
  m_pKeyRequestSlot.reset();
  m_pSoundCallback = nullptr;
  m_pDefaultSoundCallback.reset();
  // Must come before the main root layer goes, because the loaded layers are removed from it here.
  DeleteScreenLayers();
  m_pToolTip.reset();
  m_pDragLayer.reset();
  m_pMainRootLayer.reset();
  m_pMouseState.reset();
  m_pMouseLayer.reset();
  m_pDataManager.reset();
  m_pCoordSystem.reset();
  m_pScriptTable.reset();
  m_pScriptManager.reset();
  m_pControlFactory = nullptr;
  m_deferred.Clear();
  m_inputPolicy.SetNext(nullptr);
  m_modalLayers.Clear();
}

void Gui::CreateRootLayers() {
  m_pMainRootLayer.reset(CreateLayer());
  m_pDragLayer.reset(CreateLayer());
  m_pMouseLayer.reset(CreateLayer());
  m_pMouseLayer->GetRootControl()->SetIgnoreInput(true);
}

void Gui::DeleteLoadedLayers() {
  if (!m_pScreenLoader) return;
  const GuiArray<Layer*>& layers = m_pScreenLoader->GetMainLayers();
  // The layers leave the root before the loader goes, so the root keeps no pointers to deleted
  // children.
  for (std::uint32_t i = 0; i < layers.GetCount(); ++i) m_pMainRootLayer->RemoveChild(layers[i]);
  m_pScreenLoader.reset();
}

void Gui::DeleteScreenLayers() {
  DeleteLoadedLayers();
  m_pCurrentScreen = nullptr;
  m_screens.clear();
}

// The old screen is gone even when the new file can't be read, and pointers from an earlier
// FindLayer die with it. The new layers are not under the main root layer until AttachLoadedLayers
// is called.
bool Gui::Load(const char* fileName) {
  DeleteLoadedLayers();
  m_pScreenLoader = std::make_unique<ScreenLoader>(this);
  return m_pScreenLoader->Load(fileName);
}

void Gui::AttachLoadedLayers() {
  if (!m_pScreenLoader) return;
  const GuiArray<Layer*>& layers = m_pScreenLoader->GetMainLayers();
  for (std::uint32_t i = 0; i < layers.GetCount(); ++i) m_pMainRootLayer->AddChild(layers[i]);
}

// Searches each main layer and then its subtree before the next main layer, so with duplicate
// names the first in that order wins.
Layer* Gui::FindLayer(const char* name) {
  if (!m_pScreenLoader) return nullptr;
  const GString<char> wanted(name);
  const GuiArray<Layer*>& layers = m_pScreenLoader->GetMainLayers();
  for (std::uint32_t i = 0; i < layers.GetCount(); ++i) {
    if (layers[i]->GetKeyName().Equals(wanted)) return layers[i];
    if (Layer* found = layers[i]->FindChild(wanted)) return found;
  }
  return nullptr;
}

void Gui::ConnectGlobalEvents() {
  if (!m_pScreenLoader) return;
  const GuiArray<EventConnection*>& connections = m_pScreenLoader->GetEventConnections();
  for (std::uint32_t i = 0; i < connections.GetCount(); ++i) {
    const EventConnection& c = *connections[i];
    m_eventManager.ConnectSignal(c.signalOwner.c_str(), c.signalName.c_str(), c.slotOwner.c_str(),
                                 c.slotName.c_str());
  }
}

void Gui::ConnectLinks(Layer* layer) {
  if (layer) layer->RecursivelyConnectLinks(m_valueManager, m_eventManager);
}

void Gui::ConnectRootLinks() {
  ConnectLinks(m_pMouseLayer.get());
}

void Gui::SetInputPolicy(InputPolicy* policy) {
  // This also happens when the same policy is set again, so setting it once a frame gives it one
  // BeginFrame a frame.
  if (InputPolicy* chained = m_inputPolicy.GetNext()) chained->BeginFrame();
  m_inputPolicy.SetNext(policy);
}

void Gui::DeleteDeferred() {
  const std::uint32_t count = m_deferred.GetCount();
  if (count == 0) return;
  std::vector<Deferred> queued;
  queued.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) queued.push_back(m_deferred[i]);
  // The queue is copied and emptied before anything is destroyed, since a destructor may call
  // DeleteLater. What it adds waits for the next call instead of changing the array during the
  // loop. Duplicates are not filtered, so an object may be queued only once.
  m_deferred.Clear();
  for (const Deferred& entry : queued) entry.destroy(entry.object);
}

void Gui::ProcessInput() {
  GuiScriptManager::SetCurrent(m_pScriptManager.get());
  // Runs before the mouse is handled, so a control that queues itself in a handler stays alive
  // until the next frame.
  DeleteDeferred();
  HandleMouse();
}

bool Gui::HandleMouse() {
  MouseState& mouse = *m_pMouseState;
  Control* before = m_inputPolicy.GetHovered();
  bool result;
  if (mouse.IsActive()) {
    // The modal layer added last takes the hit test alone; the main root layer is tested when
    // there is none.
    Layer* root =
        m_modalLayers.GetCount() > 0 ? m_modalLayers[m_modalLayers.GetCount() - 1] : m_pMainRootLayer.get();
    Control* under = nullptr;
    // A captured control gets the move wherever the mouse is, and no hit test is made.
    if (Control* captured = CapturedControl::Get()) {
      captured->OnMouseMove(mouse);
      under = captured;
    } else {
      root->HitTest(mouse, under, false);
    }
    // Set before the dispatch, so the policies already see the new hovered control.
    m_inputPolicy.SetHovered(under);
    InputPolicy::Dispatch(&m_inputPolicy, mouse);
    const auto x = static_cast<float>(mouse.GetX());
    const auto y = static_cast<float>(mouse.GetY());
    // Both roots follow the mouse, which carries a dragged control and the pointer's layer along.
    m_pDragLayer->GetRootControl()->SetPosition(x, y);
    m_pMouseLayer->GetRootControl()->SetPosition(x, y);
    m_pMouseLayer->Fade(true);
    // Read again rather than taken from `under`, because a policy may have changed it during the
    // dispatch.
    if (m_inputPolicy.GetHovered() != before) m_pToolTip->SetControl(m_inputPolicy.GetHovered());
    result = true;
  } else {
    m_pToolTip->SetControl(nullptr);
    m_inputPolicy.SetHovered(nullptr);
    m_pMouseLayer->Fade(false);
    result = false;
  }
  // Cleared last and on both paths, after everything above has read the mouse state.
  mouse.ClearUpdated();
  return result;
}

void Gui::Update(float seconds) {
  GuiScriptManager::SetCurrent(m_pScriptManager.get());
  m_pScriptManager->Update(seconds);
  m_lastFrameTime = seconds;
  // Read here but not cleared: Render needs the same flag later in the frame.
  const bool changed = m_pCoordSystem->HasChanged();
  m_pMainRootLayer->Update(seconds, nullptr, changed);
  m_pDragLayer->Update(seconds, nullptr, changed);
  m_pMouseLayer->Update(seconds, nullptr, changed);
  m_pToolTip->Update(seconds, *m_pMouseState);
}

void Gui::Render() {
  // A SetDrawing(false) therefore lasts no longer than the next Render.
  m_bDrawing = true;
  const bool changed = m_pCoordSystem->HasChanged();
  m_pMainRootLayer->Render(changed);
  m_pDragLayer->Render(changed);
  m_pMouseLayer->Render(changed);
  m_pToolTip->Render();
  // Cleared once every layer has seen it; clearing it in Update would hide a size change from
  // Render.
  m_pCoordSystem->ClearChanged();
}

bool Gui::OnKeyPress(std::int32_t keyCode) {
  Control* focused = m_inputPolicy.GetFocused();
  // The result is the focused control's alone: with no focus it is false, even if the key then
  // answers a request.
  const bool result = focused ? focused->HandleKey(keyCode) : false;
  if (m_bKeyRequested) {
    // Cleared first, so a handler may ask for the key after this one.
    m_bKeyRequested = false;
    MessageGui message(keyCode);
    m_pKeyPressSignal->Send(message);
  }
  return result;
}

void Gui::AddModal(Layer* layer) {
  if (!layer) return;
  // A layer already in the list keeps its place, so adding it again does not bring it to the top.
  if (m_modalLayers.IndexOf(layer) < 0) m_modalLayers.Append(layer);
  if (Control* captured = CapturedControl::Get()) {
    // Released so that the captured control can't go on taking the mouse past the modal layer, and
    // before OnMouseExit, so the handler finds no capture.
    CapturedControl::Set(nullptr);
    captured->OnMouseExit();
  }
}

void Gui::RemoveModal(Layer* layer) {
  // The layer may be anywhere in the list; the last one left, or else the main root layer, gets
  // the next hit test.
  m_modalLayers.Remove(layer);
}

Control* Gui::GetControlUnderMouse() {
  // Looks past modal layers and capture, unlike HandleMouse.
  return m_pMainRootLayer->FindControlAt(*m_pMouseState);
}

void Gui::AttachToDragLayer(Control* control) {
  m_pDragLayer->GetRootControl()->AddChild(control);
}

void Gui::ClearDragLayer() {
  m_pDragLayer->GetRootControl()->ForgetChildren();
}

void Gui::SetSoundCallback(GuiSoundCallback* callback) {
  m_pSoundCallback = callback ? callback : m_pDefaultSoundCallback.get();
}

void Gui::SetControlFactory(ControlFactory* factory) {
  m_pControlFactory = factory ? factory : ControlFactory::GetDefault();
}

void Gui::AddScreen(std::unique_ptr<Layer> screen) {
  if (!screen) return;
  for (std::unique_ptr<Layer>& held : m_screens) {
    if (std::strcmp(held->GetName(), screen->GetName()) != 0) continue;
    // Must precede the move, which deletes the old layer and empties `screen`. The replacement
    // keeps the old one's position in the list.
    if (m_pCurrentScreen == held.get()) m_pCurrentScreen = screen.get();
    held = std::move(screen);
    return;
  }
  m_screens.push_back(std::move(screen));
}

Layer* Gui::FindScreen(const char* name) const {
  if (!name) return nullptr;
  for (const std::unique_ptr<Layer>& screen : m_screens) {
    if (std::strcmp(screen->GetName(), name) == 0) return screen.get();
  }
  return nullptr;
}

}  // namespace Gui
