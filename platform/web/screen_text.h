// The screen as text for assistive technology: each row as the page keeps it,
// visually hidden, beside the canvas.
#pragma once

#include <string>

#include "platform/platform.h"

// A row of video memory as UTF-8: its characters as they show, the line
// drawing of frames and grids as blanks, no blanks at its end.
std::string screen_row_text(const VideoCell* row);
