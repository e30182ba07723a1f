// The sample's post effect: an old television's picture over the set.

#include <string>

#include "tests/support/ProjectTestWorld.h"
#include "tests/support/SampleInstallBuilder.h"

SampleInstallBuilder& SampleInstallBuilder::AddPostEffect() {
  // Enabled, updated and drawn: the flags a definition passes on.
  const std::string shown = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000181"));
  m_postEffectProject = ProjectElement("DeQMSX:QXTV", TextElement("Name", kPostEffect) + shown) +
                        ProjectElement("I-QMSX:QXTv", TextElement("Name", kPostEffectInstance) +
                                                          TextElement("Definition", kPostEffect) + shown);
  WriteSectorProject();
  return *this;
}
