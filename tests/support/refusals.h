// The short low beep that refuses a key, as the tests expect to hear it.
#pragma once

#include <vector>

#include "platform/scripted/scripted.h"

inline const scripted::Tone refusal_tone = {50, 100};

inline std::vector<scripted::Tone> refusals(int count) {
    return std::vector<scripted::Tone>(static_cast<std::size_t>(count), refusal_tone);
}
