#include "platform/web/screen_text.h"

#include "platform/cp437.h"

std::string screen_row_text(const VideoCell* row) {
    std::string text;
    std::size_t kept = 0;  // the length up to the last character that is not a blank
    for (int col = 0; col < screen_cols; ++col) {
        uint8_t code = row[col].ch;
        if (cp437_shows_blank(code) || cp437_draws_line(code)) {
            text += ' ';
            continue;
        }
        append_utf8(text, cp437_glyphs[code]);
        kept = text.size();
    }
    text.resize(kept);
    return text;
}
