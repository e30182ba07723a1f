#include "engine/effects/QySgFilter.h"

#include <gtest/gtest.h>

#include "engine/core/QyNodePtr.h"
#include "engine/effects/QyDefFilter.h"
#include "engine/effects/QyDefFilterColour.h"
#include "tests/support/HeadlessEngine.h"

namespace {

TEST(QySgFilterTest, BlendsToTheColourOfANamedPreset) {
  HeadlessEngine engine;
  QyNodePtr definition(new QyDefFilter);
  auto* filter = static_cast<QyDefFilter*>(definition.Get());
  for (const auto& [name, red] : {std::pair{"None", 1.0f}, std::pair{"PureRed", 0.5f}}) {
    QyNodePtr preset(new QyDefFilterColour);
    auto* colour = static_cast<QyDefFilterColour*>(preset.Get());
    colour->SetName(name);
    colour->SetFilterColour({red, 0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(filter->AddChild(colour));
  }
  QyNodePtr instance;
  filter->CreateInstance(instance, 0, "QySgFilter", nullptr);
  auto* node = static_cast<QySgFilter*>(instance.Get());
  EXPECT_TRUE(node->BlendToPreset("PureRed", 0.5f));
  EXPECT_EQ(node->GetTargetColour().r, 0.5f);
  EXPECT_EQ(node->GetBlendTime(), 0.5f);
  EXPECT_TRUE(node->BlendToPreset("None", 0.0f));
  EXPECT_EQ(node->GetTargetColour().r, 1.0f);
  EXPECT_FALSE(node->BlendToPreset("Sepia", 0.0f));
  EXPECT_EQ(node->GetTargetColour().r, 1.0f);
  filter->Detach();  // the presets and the filter hold each other
}

}  // namespace
