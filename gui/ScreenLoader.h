#pragma once
// Reads a screen file into the GUI: layout size, textures and fonts, layers
// of controls, global event connections and scripts.

#include "gui/EventConnection.h"
#include "gui/GString.h"
#include "gui/GuiArray.h"

namespace Gui {

class Control;
class Gui;
class Layer;
class XMLAttribute;

/// The loaded screen file: its main layers in file order (owned, with their
/// child layers), the child layers it gave the GUI's mouse layer (owned, and
/// taken off the mouse layer with the loader), its event connections (four
/// names each) and the composite texture names as written. Keys are looked up among the direct children
/// of their element (the first of a name counts); keys the file leaves out
/// are not applied. Main thread only.
class ScreenLoader {
 public:
  explicit ScreenLoader(Gui* gui) : m_pGui(gui) {}
  /// Deletes the main layers, each after its child layers, and the child
  /// layers it gave the mouse layer.
  ~ScreenLoader();
  ScreenLoader(const ScreenLoader&) = delete;
  ScreenLoader& operator=(const ScreenLoader&) = delete;

  /// Reads the screen file and builds the screen; false when the file could
  /// not be read (logged by the reader; only the layout size is set).
  bool Load(const char* fileName);
  /// Reads a Layer element into a layer (its Name too when `setName`).
  void LoadLayer(Layer* layer, const XMLAttribute& element, bool setName);
  /// Reads a Control element into a new child of `parent`.
  void LoadControl(Control* parent, const XMLAttribute& element);
  /// Appends the text of each "Value" child of the element's child `list`.
  static void ReadValueList(GuiArray<GString<char>>& list, const XMLAttribute& element, const char* listName);
  /// A name's part after its last '\' or, without one, after its last '/'.
  static void BaseName(const GString<char>& name, GString<char>& out);

  /// Takes a main layer (null is ignored).
  void AddMainLayer(Layer* layer);
  const GuiArray<Layer*>& GetMainLayers() const { return m_mainLayers; }
  void AddEventConnection(const char* signalOwner, const char* signalName, const char* slotOwner,
                          const char* slotName);
  const GuiArray<EventConnection*>& GetEventConnections() const { return m_connections; }
  const GuiArray<GString<char>>& GetCompositeTextureNames() const { return m_compositeNames; }

 private:
  Gui* m_pGui;
  GuiArray<Layer*> m_mainLayers;
  GuiArray<EventConnection*> m_connections;
  GuiArray<GString<char>> m_compositeNames;
  // The child layers the file gave the GUI's mouse layer (owned).
  GuiArray<Layer*> m_mouseChildLayers;
  const char* m_fileName = "";
};

}  // namespace Gui
