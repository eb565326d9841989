#pragma once
// The sound device through OpenAL Soft. Only AudioDevice opens it; nothing outside this module
// sees an OpenAL type.

#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace dm::audio {

// The device of that name, or the system's default when the name is empty. nullptr, with the
// reason in `whyNot`, when none opens.
std::unique_ptr<Backend> OpenOpenAl(const std::string& deviceName, std::string& whyNot);

}  // namespace dm::audio
