/*
 * Builds a screen from an XML file. Load walks the root element in a fixed order: layout size,
 * composite textures and fonts, layers with their controls, event connections, and scripts.
 * LoadLayer and LoadControl call themselves for nested elements, so the trees in the GUI mirror
 * the nesting in the file. The loader keeps the main layers, the child layers it added to the
 * GUI's mouse layer and the connections, and its destructor releases them.
 */
#include "gui/ScreenLoader.h"

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/DataManager.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/GuiScript.h"
#include "gui/GuiScriptTable.h"
#include "gui/Layer.h"
#include "gui/Log.h"
#include "gui/XMLFileLoader.h"

namespace Gui {

namespace {

// Calls `take` with each child of the element's child `list` named `item`,
// in file order.
template <typename Take>
void ForEachItem(const XMLAttribute& element, const char* list, const char* item, Take take) {
  // A missing list counts as an empty one: `take` is not called and nothing is logged.
  const XMLAttribute* holder = element.FindChild(list);
  if (!holder) return;
  const GString<char> wanted(item);
  const GuiArray<XMLAttribute*>& children = holder->GetChildren();
  for (std::uint32_t i = 0; i < children.GetCount(); ++i) {
    if (children[i]->GetName().Equals(wanted)) take(*children[i]);
  }
}

// Calls `take` (name, value) for each Link of the element's child `list`.
template <typename Take>
void ForEachLink(const XMLAttribute& element, const char* list, Take take) {
  // Both strings live only for one link, so whatever `take` calls must copy the text it wants to
  // keep. A link without a Name or Value is still passed on.
  ForEachItem(element, list, "Link", [&take](const XMLAttribute& link) {
    GString<char> name;
    GString<char> value;
    link.GetChildText(name, "Name");
    link.GetChildText(value, "Value");
    take(name.c_str(), value.c_str());
  });
}

// The result tells whether the key is present, not what its text says. Without the key `flag`
// keeps the caller's value, which is how LoadControl supplies its defaults.
bool ReadFlag(const XMLAttribute& element, const char* key, bool& flag) {
  const XMLAttribute* child = element.FindChild(key);
  if (!child) return false;
  child->GetBool(flag);
  return true;
}

template <typename T>
void ReadInt(const XMLAttribute& element, const char* key, T& value) {
  if (const XMLAttribute* child = element.FindChild(key)) child->GetInt(value);
}

}  // namespace

ScreenLoader::~ScreenLoader() {
  // The mouse layer belongs to the GUI and outlives this screen, so each child is taken off it
  // before being deleted; otherwise the mouse layer would keep a dangling pointer. DeleteChildren
  // goes first, for the layers nested deeper.
  if (m_mouseChildLayers.GetCount() > 0) {
    Layer* mouseLayer = m_pGui->GetMouseLayer();
    for (std::uint32_t i = 0; i < m_mouseChildLayers.GetCount(); ++i) {
      Layer* layer = m_mouseChildLayers[i];
      mouseLayer->RemoveChild(layer);
      layer->DeleteChildren();
      delete layer;
    }
  }
  for (std::uint32_t i = 0; i < m_mainLayers.GetCount(); ++i) {
    Layer* layer = m_mainLayers[i];
    layer->DeleteChildren();
    delete layer;
  }
  for (std::uint32_t i = 0; i < m_connections.GetCount(); ++i) delete m_connections[i];
}

void ScreenLoader::BaseName(const GString<char>& name, GString<char>& out) {
  const char* text = name.c_str();
  // The whole name is searched for a backslash before any slash is considered, so a slash counts
  // only where there is no backslash: "a/b\c/d" gives "c/d", not "d". A name ending in its
  // separator gives an empty result.
  for (const char separator : {'\\', '/'}) {
    for (std::uint32_t i = name.Length(); i-- > 0;) {
      if (text[i] == separator) {
        name.Mid(out, i + 1, name.Length());
        return;
      }
    }
  }
  out = name;
}

void ScreenLoader::ReadValueList(GuiArray<GString<char>>& list, const XMLAttribute& element,
                                 const char* name) {
  ForEachItem(element, name, "Value",
              [&list](const XMLAttribute& value) { list.Append(value.GetTextRef()); });
}

bool ScreenLoader::Load(const char* fileName) {
  // Only the pointer is kept, for the log message below, so the caller's text must last until Load
  // returns. The member is set back to an empty string at the end.
  m_fileName = fileName ? fileName : "";
  const XMLFileLoader file(m_fileName);
  const XMLAttribute& root = file.GetRoot();

  // Layout size.
  std::uint32_t width = 1024;
  // Each default stands by itself: a file that gives only a width of 800 is laid out at 800 x 768.
  std::uint32_t height = 768;
  if (const XMLAttribute* key = root.FindChild("GuiWidth")) key->GetUInt32(width);
  if (const XMLAttribute* key = root.FindChild("GuiHeight")) key->GetUInt32(height);
  // The limits are tested before the casts, so each value fits a signed 32-bit integer and
  // SetVirtualSize sees no zero or wrapped size. For example, -1 arrives as 4294967295 and is
  // refused here. A refused size leaves the earlier one in force, and loading goes on.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu ||
      !m_pGui->GetCoordSystem().SetVirtualSize(static_cast<std::int32_t>(width),
                                               static_cast<std::int32_t>(height))) {
    Log("Gui::ScreenLoader: Layout size %u x %u ignored, %s", width, height, m_fileName);
  }

  // Composite textures and fonts.
  DataManager& data = m_pGui->GetDataManager();
  // The list grows with each Load, so the loop starts at the first name this file added and does
  // not load earlier ones again. The stored names keep their folders; only the lookup uses the
  // base name.
  const std::uint32_t firstComposite = m_compositeNames.GetCount();
  ReadValueList(m_compositeNames, root, "CompositeTextures");
  GString<char> base;
  for (std::uint32_t i = firstComposite; i < m_compositeNames.GetCount(); ++i) {
    BaseName(m_compositeNames[i], base);
    LoadCompositeTextureDef(data, base.c_str());
  }
  GuiArray<GString<char>> fonts;
  ReadValueList(fonts, root, "Fonts");
  for (std::uint32_t i = 0; i < fonts.GetCount(); ++i) {
    BaseName(fonts[i], base);
    LoadFontDef(data, base.c_str());
  }
  GString<char> defaultFont;
  root.GetChildText(defaultFont, "DefaultFont");
  data.SetDefaultFont(defaultFont.c_str());

  // Layers.
  ForEachItem(root, "MainLayers", "Layer", [this](const XMLAttribute& element) {
    // Only the outermost layers go into m_mainLayers. LoadLayer hangs nested ones on their parent,
    // and the destructor reaches them through DeleteChildren, so listing them here as well would
    // delete them twice.
    Layer* layer = m_pGui->CreateLayer();
    LoadLayer(layer, element, true);
    AddMainLayer(layer);
  });
  if (const XMLAttribute* mouse = root.FindChild("MouseLayer")) {
    // Only the first Layer under MouseLayer is read; further ones are ignored.
    if (const XMLAttribute* element = mouse->FindChild("Layer")) {
      // The mouse layer is the GUI's; the child layers this file gives it
      // are the screen's, and go with it.
      Layer* mouseLayer = m_pGui->GetMouseLayer();
      // Children already on the mouse layer are not this loader's, so only those from this index
      // on are recorded for deletion. This relies on AddChild appending at the end.
      const std::uint32_t before = mouseLayer->GetChildren().GetCount();
      LoadLayer(mouseLayer, *element, true);
      for (std::uint32_t i = before; i < mouseLayer->GetChildren().GetCount(); ++i)
        m_mouseChildLayers.Append(mouseLayer->GetChildren()[i]);
    }
  }

  // Global events.
  ForEachItem(root, "GlobalEvents", "Event", [this](const XMLAttribute& event) {
    // A name the event leaves out is passed on as empty text; the connection is made all the same.
    GString<char> texts[4];
    event.GetChildText(texts[0], "SignalOwner");
    event.GetChildText(texts[1], "SignalName");
    event.GetChildText(texts[2], "SlotOwner");
    event.GetChildText(texts[3], "SlotName");
    AddEventConnection(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str());
  });

  // Scripts.
  ForEachItem(root, "Scripts", "Script", [this](const XMLAttribute& element) {
    GString<char> name;
    GString<char> text;
    element.GetChildText(name, "Name");
    element.GetChildText(text, "Value");
    auto* script = new GuiScript(name.c_str(), text.c_str());
    // The table takes the script only when AddScript returns true; a refused one is still ours to
    // delete.
    if (!m_pGui->GetScriptTable().AddScript(script)) delete script;
  });
  // Nothing above stops early for an unreadable file: the same steps run on whatever root the
  // reader holds, and the failure is reported only here.
  const bool read = file.WasRead();
  m_fileName = "";
  return read;
}

void ScreenLoader::LoadLayer(Layer* layer, const XMLAttribute& element, bool setName) {
  GString<char> name;
  element.GetChildText(name, "Name");
  if (setName) layer->SetName(name.c_str());
  bool flag = false;
  if (ReadFlag(element, "LayerVisible", flag)) layer->SetVisible(flag);
  if (const XMLAttribute* key = element.FindChild("DeltaAlpha")) {
    // Starts from the layer's own rate, so a value that GetFloat leaves alone is written back
    // unchanged.
    float rate = layer->GetFadeRate();
    key->GetFloat(rate);
    layer->SetFadeRate(rate);
  }
  if (ReadFlag(element, "AlwaysVisible", flag)) layer->SetAlwaysVisible(flag);
  // This flag goes to the root control, the parent of the layer's top controls, and not to the
  // layer itself.
  if (ReadFlag(element, "IgnoreInput", flag)) layer->GetRootControl()->SetIgnoreInput(flag);
  if (ReadFlag(element, "ScalePos", flag)) layer->SetScalePos(flag);
  if (ReadFlag(element, "ScaleSize", flag)) layer->SetScaleSize(flag);
  ForEachLink(element, "SignalsSent",
              [layer](const char* link, const char* value) { layer->AddSignalLink(link, value); });

  const GString<char> layerKey("Layer");
  const GString<char> controlKey("Control");
  const GuiArray<XMLAttribute*>& children = element.GetChildren();
  // Nested layers and controls sit directly among the layer's keys, not in a list of their own.
  // One pass handles both kinds in file order and steps over the keys already read.
  for (std::uint32_t i = 0; i < children.GetCount(); ++i) {
    const XMLAttribute& child = *children[i];
    if (child.GetName().Equals(layerKey)) {
      Layer* inner = m_pGui->CreateLayer();
      // Attached before it is filled, so the parent already holds it while its own content is
      // loaded.
      layer->AddChild(inner);
      LoadLayer(inner, child, true);
    } else if (child.GetName().Equals(controlKey)) {
      LoadControl(layer->GetRootControl(), child);
    }
  }
}

void ScreenLoader::LoadControl(Control* parent, const XMLAttribute& element) {
  GString<char> name;
  GString<char> type;
  element.GetChildText(name, "Name");
  element.GetChildText(type, "Type");
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // GetInt takes a leading zero as octal, so a Width of "010" is 8. The layout size goes through
  // GetUInt32, where "0256" is 256.
  ReadInt(element, "Width", width);
  ReadInt(element, "Height", height);
  ReadInt(element, "PosX", x);
  ReadInt(element, "PosY", y);
  ControlDef definition(m_pGui, name.c_str(), type.c_str(), static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(width), static_cast<float>(height));
  bool ignoreInput = false;
  ReadFlag(element, "IgnoreInput", ignoreInput);
  // Starts from the definition's own default, and SetStatic is called only when the key is
  // present.
  bool isStatic = definition.IsStatic();
  if (ReadFlag(element, "Static", isStatic)) definition.SetStatic(isStatic);
  // Both lists must be filled before CreateChild, since a control reads them from the definition
  // while it is set up. The definition itself ends with this call.
  ReadValueList(definition.GetData(), element, "Data");
  ReadValueList(definition.GetFonts(), element, "Fonts");

  Control* control = parent->CreateChild(definition);
  if (!control) return;  // the factory logged it; its flag, links and children go with it
  control->SetIgnoreInput(ignoreInput);
  ForEachLink(element, "ValueOut",
              [control](const char* link, const char* value) { control->AddValueOutLink(link, value); });
  // ValueIn links are set by name, so a later one replaces an earlier one of the same name;
  // ValueOut and Slots links add up.
  ForEachLink(element, "ValueIn",
              [control](const char* link, const char* value) { control->SetValueInLink(link, value); });
  ForEachLink(element, "Slots",
              [control](const char* link, const char* value) { control->AddSlotLink(link, value); });
  const GString<char> controlKey("Control");
  const GuiArray<XMLAttribute*>& children = element.GetChildren();
  for (std::uint32_t i = 0; i < children.GetCount(); ++i) {
    // Children are built after their parent is complete and before its next sibling, so creation
    // runs depth first.
    if (children[i]->GetName().Equals(controlKey)) LoadControl(control, *children[i]);
  }
}

void ScreenLoader::AddMainLayer(Layer* layer) {
  // From here the destructor deletes the layer, so it must be added only once and not deleted
  // elsewhere.
  if (layer) m_mainLayers.Append(layer);
}

void ScreenLoader::AddEventConnection(const char* signalOwner, const char* signalName, const char* slotOwner,
                                      const char* slotName) {
  // The names point into strings that Load drops right after the call, so the connection needs its
  // own text.
  auto* connection = new EventConnection;
  connection->signalOwner.Assign(signalOwner);
  connection->signalName.Assign(signalName);
  connection->slotOwner.Assign(slotOwner);
  connection->slotName.Assign(slotName);
  m_connections.Append(connection);
}

}  // namespace Gui
