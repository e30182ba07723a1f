#pragma once
// Helpers shared by the audio classes: flag attributes, icons, debug labels.

#include <cstdint>
#include <string>

#include "engine/common/QyVector3.h"

class QyAttributeList;
class QyClassDesc;

/// Editor icons of the audio classes.
inline constexpr const char* QY_AUDIO_NODE_ICON = "Icons/QyAudioNode.bmp";
inline constexpr const char* QY_DIRECTOR_NODE_ICON = "Icons/QyDirectorNode.bmp";

/// Adds a bit-field attribute of `width` bits at `shift` of a flag word.
void QyAddFlagAttribute(QyAttributeList* attributes, const char* name, std::uint32_t* word,
                        std::int32_t shift, std::uint32_t width = 1, bool readOnly = false);
/// Adds a float attribute, read-only when asked.
void QyAddFloatAttribute(QyAttributeList* attributes, const char* name, float* value, bool readOnly = false);

/// The text after the last '/', '\' or '|', or "NoName" for none.
std::string QyAudioLastNamePart(const char* name);
/// "(%s:%s), %2.2f, %2.2f, %2.2f": class name, name, position.
std::string QyAudioDebugLabel(const QyClassDesc* desc, const std::string& name, const QyVector3& at);
