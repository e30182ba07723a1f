#include "gui/ScreenLoader.h"

#include "gui/Layer.h"

namespace Gui {

ScreenLoader::~ScreenLoader() {
  for (std::uint32_t i = 0; i < m_mainLayers.GetCount(); ++i) {
    Layer* layer = m_mainLayers[i];
    layer->DeleteChildren();
    delete layer;
  }
  for (std::uint32_t i = 0; i < m_connections.GetCount(); ++i) delete m_connections[i];
}

bool ScreenLoader::Load(const char* /*fileName*/) {
  return false;
}

void ScreenLoader::AddMainLayer(Layer* layer) {
  if (layer) m_mainLayers.Append(layer);
}

void ScreenLoader::AddEventConnection(const char* signalOwner, const char* signalName, const char* slotOwner,
                                      const char* slotName) {
  auto* connection = new EventConnection;
  connection->signalOwner.Assign(signalOwner);
  connection->signalName.Assign(signalName);
  connection->slotOwner.Assign(slotOwner);
  connection->slotName.Assign(slotName);
  m_connections.Append(connection);
}

}  // namespace Gui
