#pragma once
// The loaded screen file: its main layers and its global event connections.

#include "gui/GString.h"
#include "gui/GuiArray.h"

namespace Gui {

class Gui;
class Layer;

/// A screen file's main layers in file order (owned, with their child
/// layers) and its event connections (four names each). Main thread only.
class ScreenLoader {
 public:
  /// One global event connection of the screen file.
  struct EventConnection {
    GString<char> signalOwner;
    GString<char> signalName;
    GString<char> slotOwner;
    GString<char> slotName;
  };

  explicit ScreenLoader(Gui* gui) : m_pGui(gui) {}
  /// Deletes the main layers, each after its child layers.
  virtual ~ScreenLoader();
  ScreenLoader(const ScreenLoader&) = delete;
  ScreenLoader& operator=(const ScreenLoader&) = delete;

  /// Reads a screen file; false when nothing was read (screen files are not
  /// read yet).
  virtual bool Load(const char* fileName);

  /// Takes a main layer (null is ignored).
  void AddMainLayer(Layer* layer);
  const GuiArray<Layer*>& GetMainLayers() const { return m_mainLayers; }
  void AddEventConnection(const char* signalOwner, const char* signalName, const char* slotOwner,
                          const char* slotName);
  const GuiArray<EventConnection*>& GetEventConnections() const { return m_connections; }

 private:
  Gui* m_pGui;
  GuiArray<Layer*> m_mainLayers;
  GuiArray<EventConnection*> m_connections;
};

}  // namespace Gui
