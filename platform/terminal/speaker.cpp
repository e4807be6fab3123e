// The speaker: the PC speaker itself on a Linux virtual console, the terminal's
// bell elsewhere (see terminal.cpp).
#include <cstdint>

#include "platform/platform.h"
#include "platform/terminal/terminal_session.h"

void tone_start(uint16_t hz) {
    if (!terminal::active()) return;
    terminal::present();
    terminal::tone_on(hz);
}

void tone_stop() { terminal::tone_off(); }
