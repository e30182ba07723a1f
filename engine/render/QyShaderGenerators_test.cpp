/*
 * Checks that the shader text generated for a key converts both as a vertex and as a pixel shader.
 * The tests pass keys to ConvertFailure, which takes the text from Source and returns an empty
 * string on success, so a failed expectation prints the converter's messages together with the
 * text.
 */
#include "engine/render/QyShaderGenerators.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/QyDeviceState.h"
#include "engine/render/QyMaterialManager.h"
#include "engine/render/QyShader.h"
#include "engine/render/QyShaderManager.h"
#include "engine/render/QyShaderSource.h"
#include "engine/render/QyTextureManager.h"
#include "platform/headless/HeadlessGpuDevice.h"
#include "platform/shader/ShaderConverter.h"

namespace {

QyShaderKey Key(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
  return QyShaderKey{{w0, w1, w2, w3}};
}

class QyShaderGeneratorsTest : public ::testing::Test {
 protected:
  // The device is registered before the managers start. The destructor goes the other way,
  // materials before textures and the device last.
  QyShaderGeneratorsTest() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 8;
    parameters.backBufferHeight = 8;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    textures.Init();
    textures.PostInit();
    materials.Init();
  }
  ~QyShaderGeneratorsTest() override {
    materials.PreShutdown();
    materials.Shutdown();
    textures.UnbindAll();
    textures.PreShutdown();
    QyDeviceState::Get().SetDevice(nullptr);
  }

  // The source of `key`, or "" when there is none.
  std::string Source(const QyShaderKey& key) {
    QyShader shader(key, 0);
    const char* text = shader.GetSource();
    // The text is copied into the result while the shader is still alive, as the pointer may lead
    // into it.
    return text ? text : "";
  }

  // Converts both stages of `key`'s source; the first failure's messages.
  std::string ConvertFailure(const QyShaderKey& key) {
    const std::string text = Source(key);
    // Missing text needs a message of its own, since an empty result means success.
    if (text.empty()) return "no source";
    for (const auto& [stage, entry] : {std::pair{platform::GpuShaderStage::Vertex, "VS_main"},
                                       std::pair{platform::GpuShaderStage::Pixel, "PS_main"}}) {
      platform::ShaderConversion conversion;
      std::string errors;
      if (!platform::ShaderConverter::Convert(stage, text, entry, conversion, errors)) {
        return std::string(entry) + ": " + errors + "\n" + text;
      }
    }
    return "";
  }

  platform::HeadlessGpuDevice device;
  QyTextureManager textures;
  QyShaderManager shaders;
  QyMaterialManager materials;
};

TEST_F(QyShaderGeneratorsTest, EveryTableEntryOfModelsOneToThreeConverts) {
  // Keys that fill most pieces: stages of several kinds and modes, lights
  // of every kind, deformers, skinning and prelighting.
  const QyShaderKey shapes[] = {
      Key(0, 0x1, 0, 0x1111),
      Key((1u << 17) | (1u << 20) | (1u << 26) | 0x1000, 0xCD2A1, 0x00410, 0x42131),
      Key((2u << 17) | (1u << 23) | (4u << 29), 0xB9654321, 0x3210, 0x7721131),
      Key((3u << 20) | 0x1000, 0xCD, 0x12, 0x2131),
  };
  for (std::uint32_t model = 1; model <= 3; ++model) {
    // The keys are the same for each model, so the model is passed through the material manager.
    materials.m_uiShaderModel = model;
    for (std::uint32_t list = 0; list < 2; ++list) {
      // List 0 is tried with indices 1 to 10 and list 1 with 1 to 9.
      for (std::uint32_t index = 1; index <= 10 - list; ++index) {
        for (const QyShaderKey& shape : shapes) {
          QyShaderKey key = shape;
          // The shapes leave bits 0 to 4 clear for this value: list 1 with index 9 gives 0x13.
          key.m_auiWords[0] |= (index << 1) | list;
          EXPECT_EQ(ConvertFailure(key), "") << "model " << model << " list " << list << " index " << index;
        }
      }
    }
  }
}

TEST_F(QyShaderGeneratorsTest, EveryWarmUpKeyConverts) {
  // No model is set here, so the rows convert under the one the fixture starts with.
  for (std::uint32_t row = 0; row < QyShaderManager::WARM_UP_KEYS; ++row) {
    EXPECT_EQ(ConvertFailure(QyShaderManager::GetWarmUpKey(row)), "") << "row " << row;
  }
}

}  // namespace
