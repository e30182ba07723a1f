/*
 * Keeps a list of builders and turns a definition into a control by handing it to the builder
 * found under the definition's type. The constructor fills the list, AddBuilder extends it, Create
 * only reads it and the destructor deletes what it holds.
 */
#include "gui/ControlFactory.h"

#include "gui/Button.h"
#include "gui/Checkbox.h"
#include "gui/ControlBuilder.h"
#include "gui/DraggableIcon.h"
#include "gui/DraggableReceiverSlot.h"
#include "gui/EditBox.h"
#include "gui/Entry.h"
#include "gui/GuiString.h"
#include "gui/HorizSlider.h"
#include "gui/Image.h"
#include "gui/ListBox.h"
#include "gui/Log.h"
#include "gui/Movie.h"
#include "gui/ProgressBar.h"
#include "gui/ScrollBarV.h"
#include "gui/Text.h"
#include "gui/TextView.h"

namespace Gui {

ControlFactory::ControlFactory() : m_builders(32) {
  // The string is what a definition's type must match; nothing ties it to the class beside it, so
  // the two must be kept in step by hand.
  AddBuilder(new ControlBuilder<Button>("Button"));
  AddBuilder(new ControlBuilder<Checkbox>("Checkbox"));
  AddBuilder(new ControlBuilder<DraggableIcon>("DraggableIcon"));
  AddBuilder(new ControlBuilder<DraggableReceiverSlot>("DraggableReceiverSlot"));
  AddBuilder(new ControlBuilder<EditBox>("EditBox"));
  AddBuilder(new ControlBuilder<Entry>("Entry"));
  AddBuilder(new ControlBuilder<HorizSlider>("HorizSlider"));
  AddBuilder(new ControlBuilder<Image>("Image"));
  AddBuilder(new ControlBuilder<ListBox>("ListBox"));
  AddBuilder(new ControlBuilder<Movie>("Movie"));
  AddBuilder(new ControlBuilder<ProgressBar>("ProgressBar"));
  AddBuilder(new ControlBuilder<ScrollBarV>("ScrollBarV"));
  AddBuilder(new ControlBuilder<Text>("Text"));
  AddBuilder(new ControlBuilder<TextView>("TextView"));
}

ControlFactory::~ControlFactory() {
  // The list holds plain pointers, so a builder must come from new and belong to one factory only.
  for (std::uint32_t i = 0; i < m_builders.GetCount(); ++i) delete m_builders[i];
}

void ControlFactory::AddBuilder(ControlBuilderBase* builder) {
  if (builder) m_builders.InsertSorted(builder);
}

Control* ControlFactory::Create(Gui* gui, const ControlDef& definition) {
  // Set before the builder runs, so that a control made from the definition can read its GUI
  // there.
  definition.SetGui(gui);
  const GString<char>& type = definition.GetType();
  ControlBuilderBase* builder = m_builders.Find(type);
  Control* control = builder ? builder->Create(definition) : nullptr;
  if (!control) Log("Gui::ControlFactory; Factory for control type %s not found\n", type.c_str());
  return control;
}

ControlFactory* ControlFactory::GetDefault() {
  static ControlFactory factory;
  return &factory;
}

}  // namespace Gui
