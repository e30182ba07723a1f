/*
 * Turns a spoken line into GUI output values and a timed layer. Say checks the speaker, picks the
 * colour, formats text and prefix into fixed buffers, publishes them and starts the countdown.
 * Update then runs the countdown and walks the state from kShowing through kEnding to kIdle, at
 * most one transition per call. A static pointer to the logic gives Say the object lookup, the
 * state variables and the line-number mode.
 */
#include "game/interface/ZORSpeechLine.h"

#include <cmath>
#include <cstring>
#include <string>

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "gui/Gui.h"
#include "gui/GuiString.h"
#include "gui/Layer.h"
#include "gui/ValueOut.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

// Doubles as the mark that a speech line lives: the constructor asserts it is null before taking
// it.
ZORLogic* ZORSpeechLine::ms_ptrLogicModule = nullptr;

namespace {

constexpr const char* kSpeechLineOwner = "speech";
constexpr const char* kCaptionSpeaker = "sfx_subtitle";
constexpr Gui::GuiColour kWhite{255, 255, 255, 255};
constexpr Gui::GuiColour kYellow{255, 255, 0, 255};
constexpr Gui::GuiColour kGrey{108, 108, 108, 255};

std::u16string Widened(const char* text) {
  std::u16string wide;
  // Goes through unsigned char because a signed char would be sign-extended: byte 0xE9 must become
  // 0x00E9, not 0xFFE9. Each byte gives one character, so multi-byte sequences are not decoded. A
  // null text gives an empty string.
  for (const char* c = text; c && *c; ++c) wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
  return wide;
}

std::u16string Decimal(std::int32_t value) {
  return Widened(std::to_string(value).c_str());
}

// For the messages: the text as UTF-8.
std::string Narrow(const char16_t* text) {
  Gui::GString<char> narrow;
  Gui::ToNarrow(text, narrow);
  return narrow.c_str() ? narrow.c_str() : "";
}

// Copies `from` into the buffer, cut to fit; false when it was cut.
bool CopyBounded(char16_t* to, std::size_t capacity, const std::u16string& from) {
  // Strictly less, because the terminator needs a place: with a capacity of 8, seven characters
  // fit whole and eight are cut to seven. The capacity must be at least 1, or the subtraction
  // wraps round.
  const std::size_t count = from.size() < capacity ? from.size() : capacity - 1;
  from.copy(to, count);
  to[count] = u'\0';
  return count == from.size();
}

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

}  // namespace

// The outputs are created even without a GUI, on a null value manager, so the getters and Say can
// use them with no null checks.
ZORSpeechLine::ZORSpeechLine(ZORLogic* logic, Gui::Gui* gui) : m_pGui(gui) {
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  m_pColour = std::make_unique<Gui::ValueOut<Gui::GuiColour>>(values, kSpeechLineOwner, "colour");
  m_pTextOut = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(values, kSpeechLineOwner, "text");
  m_pPrefixColour = std::make_unique<Gui::ValueOut<Gui::GuiColour>>(values, kSpeechLineOwner, "prefixColour");
  m_pPrefixOut = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(values, kSpeechLineOwner, "prefix");
  m_pColour->Set(kWhite);
  m_pPrefixColour->Set(kYellow);
  XQ_ASSERT(!ms_ptrLogicModule);
  XQ_ASSERT(logic);
  if (gui) {
    m_pLayer = gui->FindLayer("SPEECHL_Root_Layer");
    if (!m_pLayer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pLayer");
    if (m_pLayer) m_pLayer->SetVisible(false);
  }
  // Taken last: a construction cut short by a report leaves it free.
  if (!ms_ptrLogicModule) {
    ms_ptrLogicModule = logic;
    m_ownsInstance = true;
  }
}

ZORSpeechLine::~ZORSpeechLine() {
  if (m_pLayer) m_pLayer->Fade(false);
  // A second instance that got past the assert does not own the pointer, and must not cut the
  // first one off from its logic.
  if (m_ownsInstance) ms_ptrLogicModule = nullptr;
}

void ZORSpeechLine::ConnectLinks() {
  ZORInterfaceView::ConnectLinks();
  if (m_pGui && m_pLayer) m_pGui->ConnectLinks(m_pLayer);
}

void ZORSpeechLine::SetHidden(bool hidden) {
  ZORInterfaceView::SetHidden(hidden);
  // Touches neither the state nor the time, so a hidden line goes on counting down in Update.
  if (m_pLayer) m_pLayer->SetEnabled(!hidden);
}

const Gui::GuiColour& ZORSpeechLine::GetColour() const {
  return m_pColour->GetValue();
}

const Gui::GString<char16_t>& ZORSpeechLine::GetShownText() const {
  return m_pTextOut->GetValue();
}

const Gui::GString<char16_t>& ZORSpeechLine::GetShownPrefix() const {
  return m_pPrefixOut->GetValue();
}

// The checks on the speaker all return before the first write, so a refused call leaves the line
// on show with its text, colour and time.
bool ZORSpeechLine::Say(const char* objectName, const char16_t* text, std::int32_t lineNumber, float time) {
  XQ_ASSERT(text);
  if (!text) return false;
  if (!objectName || objectName[0] == '\0') {
    XQFatalError(__FILE__, __LINE__, "No object specified to say line '%s' (line number %d)",
                 Narrow(text).c_str(), lineNumber);
    return false;
  }
  ZORLogic* logic = ms_ptrLogicModule;
  const bool lineNumbers = logic && logic->AreSubtitleLineNumbersShown();
  std::u16string prefix;
  std::u16string body;
  if (std::strcmp(objectName, kCaptionSpeaker) != 0) {
    XQLogicCore* core = logic ? logic->GetCore() : nullptr;
    // A missing logic or core is treated as an unknown speaker. Past this check the logic is known
    // to be non-null, which the next lines rely on.
    if (!core || core->FindLogicObjectIdByName(objectName) < 0) {
      XQFatalError(__FILE__, __LINE__,
                   "Cannot display subtitle '%s' for object '%s' because object is not in the Section",
                   Narrow(text).c_str(), objectName);
      return false;
    }
    XQStateVariables* variables = logic->GetStateVariables();
    std::int32_t numElements = 0;
    std::int32_t type = 0;
    if (!variables || !variables->FindVariable(objectName, "subtitle_colour", numElements, type, nullptr)) {
      XQFatalError(__FILE__, __LINE__, "Failed to get subtitle colour for object '%s' saying '%s'",
                   objectName, Narrow(text).c_str());
      return false;
    }
    XQ_ASSERT(numElements == 4);
    XQ_ASSERT(type == XQ_NDT_INTEGER);
    // The array is read only when it has exactly four integers, as all four are indexed below.
    // Otherwise, if the asserts return, the previous colour stays.
    const std::int32_t* ptrColourArray = (numElements == 4 && type == XQ_NDT_INTEGER)
                                             ? variables->GetIntegerArray(objectName, "subtitle_colour")
                                             : nullptr;
    XQ_ASSERT(ptrColourArray);
    if (ptrColourArray) {
      // Each element keeps its low 8 bits.
      m_pColour->Set(Gui::GuiColour{static_cast<std::uint8_t>(ptrColourArray[0] & 0xff),
                                    static_cast<std::uint8_t>(ptrColourArray[1] & 0xff),
                                    static_cast<std::uint8_t>(ptrColourArray[2] & 0xff),
                                    static_cast<std::uint8_t>(ptrColourArray[3] & 0xff)});
    }
    if (lineNumbers) prefix = u"(" + Decimal(lineNumber) + u") " + Widened(objectName);
    body = text;
  } else {
    m_pColour->Set(kGrey);
    if (lineNumbers) prefix = u"(" + Decimal(lineNumber) + u")";
    body = u"<<" + std::u16string(text) + u">";
  }
  // An empty prefix is copied and published too, which clears the one left by an earlier line.
  if (!CopyBounded(m_prefix, kPrefixSize, prefix)) {
    XQFatalError(__FILE__, __LINE__,
                 "Ran over prefix internal buffer formatting speech line '%s' said by '%s'",
                 Narrow(text).c_str(), objectName);
  }
  if (!CopyBounded(m_text, kTextSize, body)) {
    XQFatalError(__FILE__, __LINE__, "Ran over internal buffer formatting speech line '%s' said by '%s'",
                 Narrow(text).c_str(), objectName);
  }
  // Counts blanks in the text as given, not in the wrapped or cut copy. "a b c" has two, so it
  // gets 0.6 + 2 * 0.25 = 1.1 seconds. A clearly negative time takes the other branch: -1 gives
  // -0.75, and the next Update ends the line.
  if (std::fabs(time) < 0.01f) {
    std::int32_t blanks = 0;
    for (const char16_t* c = text; *c; ++c) blanks += IsWhiteSpace(*c) ? 1 : 0;
    m_timeLeft = 0.6f + 0.25f * static_cast<float>(blanks);
  } else {
    m_timeLeft = time + 0.25f;
  }
  m_pTextOut->Set(Gui::GString<char16_t>(m_text));
  m_pPrefixOut->Set(Gui::GString<char16_t>(m_prefix));
  if (m_pLayer) m_pLayer->Fade(true);
  // Set whatever the state was, so a line that was in kEnding starts afresh and its fade-out is
  // dropped.
  m_state = kShowing;
  return true;
}

// The time is reduced in every state and keeps falling below zero when idle, so only m_state tells
// whether a line is on.
void ZORSpeechLine::Update(float dt, bool skip) {
  m_timeLeft -= dt;
  switch (m_state) {
    case kShowing:
      if (skip || m_timeLeft <= 0.0f) m_state = kEnding;
      break;
    case kEnding:
      if (m_pLayer) m_pLayer->Fade(false);
      // Empties the buffer only; the published text is left for the layer to show while it fades.
      m_text[0] = u'\0';
      m_state = kIdle;
      break;
    case kIdle:
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
      break;
  }
}
