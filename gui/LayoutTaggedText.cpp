/*
 * Cuts marked-up text into segments token by token, tracking a line number and a pixel x. Valid
 * tags, line breaks and wraps start a segment; words and blanks append to the current one. A stack
 * of open tags and a list of link targets let a link carry on over a new line.
 */
#include "gui/LayoutTaggedText.h"

#include <utility>

#include "engine/common/QyFloatToInt.h"
#include "gui/GuiFont.h"
#include "gui/TextTag.h"

namespace Gui {

TaggedTextLayout LayoutTaggedText(std::vector<std::unique_ptr<TextObject>>& segments,
                                  std::u16string_view text, const GuiFont& font,
                                  const TextParameters& parameters, std::int32_t boxWidth) {
  TaggedTextLayout result;
  std::uint32_t count = 0;
  // Takes stored segments before growing the store. They sit behind their own pointers, so
  // `segment` stays valid when the vector reallocates.
  const auto start = [&](std::int32_t line, std::int32_t x) -> TextObject& {
    if (count == segments.size()) segments.push_back(std::make_unique<TextObject>());
    TextObject& segment = *segments[count++];
    segment.Reset(line, x);
    return segment;
  };
  // The open tags, innermost last; the link of the innermost open link.
  std::vector<TextTag::Type> open;
  std::u16string_view openLink;
  std::int32_t linkId = 0;
  std::int32_t line = 0;
  std::int64_t x = 0;
  TextObject* segment = &start(0, 0);
  const auto continueLink = [&] {
    if (!open.empty() && open.back() == TextTag::LINK) {
      segment->linkTarget.assign(openLink);
      segment->linkId = linkId;
    }
  };

  TextTag tag;
  std::u16string_view token;
  std::size_t position = 0;
  std::vector<std::u16string_view> links;
  for (TextToken kind; (kind = ReadTextToken(text, position, token)) != TextToken::END;) {
    if (kind == TextToken::TAG) {
      if (!ParseTextTag(token, tag)) continue;
      segment = &start(line, static_cast<std::int32_t>(x));
      if (tag.type == TextTag::END) {
        // `links` has one entry per open link tag, so it shrinks only when the closed tag is a
        // link.
        if (!open.empty()) {
          if (open.back() == TextTag::LINK) links.pop_back();
          open.pop_back();
        }
        openLink = links.empty() ? std::u16string_view() : links.back();
        continue;
      }
      open.push_back(tag.type);
      if (tag.type == TextTag::LINK) {
        links.push_back(tag.values[0]);
        openLink = tag.values[0];
        segment->linkTarget.assign(openLink);
        segment->linkId = ++linkId;
        result.hasLinks = true;
      } else {
        segment->hasMarkupColour = true;
        segment->markupColour = tag.GetColour();
      }
      continue;
    }
    if (kind == TextToken::LINE_BREAK) {
      segment = &start(++line, 0);
      x = 0;
      continueLink();
      continue;
    }
    const std::int64_t width = QyFloatToInt(font.MeasureText(parameters, token));
    const bool blank = token == u" ";
    // With 80 pixels used, a 30 pixel word wraps in a box of 100. A word wider than the box stays
    // on a still empty line, as wrapping would only leave that line blank.
    if (boxWidth != 0 && x + width > boxWidth && !(x == 0 && segment->text.empty())) {
      segment = &start(++line, 0);
      x = 0;
      continueLink();
      if (blank) continue;
    }
    if (blank && x == 0) continue;
    segment->text.append(token);
    x += width;
  }

  if (count == 2 && segments[0]->text.empty()) {
    std::swap(segments[0], segments[1]);
    --segments[0]->line;
    count = 1;
  }
  result.count = count;
  return result;
}

}  // namespace Gui
