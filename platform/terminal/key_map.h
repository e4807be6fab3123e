// What the terminal reports for a key, turned into what a PC keyboard gives.
#pragma once

#include <cstdint>

#include "platform/pc_key.h"

// status and value as wget_wch returns them: KEY_CODE_YES with a curses key
// code, or OK with a typed character.
PcKey pc_key_from_curses(int status, uint32_t value);
// A typed character (Unicode): its CP437 byte, or the PC's byte for a control character.
PcKey pc_key_from_character(uint32_t character);
