#include "engine/render/QyShader.h"

#include "engine/render/QyDeviceState.h"

void QyShader::Bind(QyDefMaterialNode* /*material*/) {
  QyDeviceState& state = QyDeviceState::Get();
  state.SetDeclaration(m_hDeclaration);
  state.SetVertexShader(m_hVertexShader);
  state.SetPixelShader(m_hPixelShader);
}

int QyShader::Build(const QyDeferredSection* /*section*/, QyDefMaterialNode* /*material*/) {
  // No source generator serves a key yet: the shader binds no device objects.
  return 0;
}
