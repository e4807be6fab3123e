// Plays the first moves of a game on the scripted machine and writes what the
// screen then shows, as text and as an SVG picture in the VGA colours: the
// picture of the README, made again with `cmake --build build --target screenshot`.
//
// Usage: brincaldo_screenshot PICTURE.svg SCREEN.txt
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "console/keyboard.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"
#include "platform/vga_palette.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tools/picture_game.h"

namespace {

// Row 24 is never written: the picture is the 80x24 window the game needs.
constexpr int picture_rows = 24;
constexpr int cell_width = 9;  // the VGA text font's cell
constexpr int cell_height = 16;
constexpr int text_baseline = 12;

// A PC colour 0-15 as SVG writes it: #rrggbb.
std::string svg_colour(int pc_colour) {
    const Rgb& rgb = vga_palette[pc_colour];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

// The box-drawing codes 179 to 218 by their arms up, down, left and right:
// 0 none, 1 a single line, 2 a double one. Drawn as lines, they meet whatever
// the font.
constexpr uint8_t first_box_code = 179;
constexpr const char* box_arms[] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",
};
constexpr int box_code_count = sizeof box_arms / sizeof box_arms[0];

// The picture's moves, then the peg on D6 chosen and its first hole marked,
// so that the picture shows a choice in progress.
void play_first_moves() {
    script_picture_moves();
    picture_keys({key_up, key_right, key_right, key_space});
}

void run_program_until_it_waits() {
    try {
        program_main();
    } catch (const scripted::ScriptExhausted&) {
    }
}

std::string glyph(int row, int col) { return scripted::text_at(row, col, 1); }

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

int foreground(int row, int col) { return scripted::cell_attr(row, col) & attr_foreground_mask; }
int background(int row, int col) {
    return (scripted::cell_attr(row, col) & attr_background_mask) >> attr_background_shift;
}
bool is_blank(int row, int col) { return scripted::cell_char(row, col) == ' '; }
bool is_box(int row, int col) {
    int code = scripted::cell_char(row, col);
    return code >= first_box_code && code < first_box_code + box_code_count;
}

std::string screen_text() {
    std::string out;
    for (int row = 0; row < picture_rows; ++row) {
        std::string line = scripted::row_text(row);
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

// One rectangle per run of a background colour other than black.
void draw_backgrounds(std::ostringstream& svg, int row) {
    for (int col = 0, end; col < screen_cols; col = end) {
        for (end = col; end < screen_cols && background(row, end) == background(row, col);) ++end;
        if (background(row, col) == 0) continue;
        svg << "<rect x=\"" << col * cell_width << "\" y=\"" << row * cell_height << "\" width=\""
            << (end - col) * cell_width << "\" height=\"" << cell_height << "\" fill=\""
            << svg_colour(background(row, col)) << "\"/>\n";
    }
}

// One text per run of characters of a foreground colour, stretched over
// exactly its cells.
void draw_texts(std::ostringstream& svg, int row) {
    for (int col = 0, end; col < screen_cols; col = end) {
        end = col + 1;
        if (is_box(row, col) || is_blank(row, col)) continue;
        std::string text = glyph(row, col);
        int last = col;
        for (; end < screen_cols && !is_box(row, end) && foreground(row, end) == foreground(row, col);
             ++end) {
            text += glyph(row, end);
            if (!is_blank(row, end)) last = end;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        svg << "<text x=\"" << col * cell_width << "\" y=\"" << row * cell_height + text_baseline
            << "\" textLength=\"" << (last - col + 1) * cell_width
            << "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" << svg_colour(foreground(row, col)) << "\">"
            << xml_escaped(text) << "</text>\n";
    }
}

// A line from the middle of a cell to one of its edges; a double arm is two
// lines beside each other.
void draw_box_arms(std::ostringstream& svg, int row, int col) {
    const char* arms = box_arms[scripted::cell_char(row, col) - first_box_code];
    double middle_x = col * cell_width + cell_width / 2.0;
    double middle_y = row * cell_height + cell_height / 2.0;
    const double edges[4] = {row * 1.0 * cell_height, (row + 1) * 1.0 * cell_height, col * 1.0 * cell_width,
                             (col + 1) * 1.0 * cell_width};
    for (int arm = 0; arm < 4; ++arm) {
        int lines = arms[arm] - '0';
        bool vertical = arm < 2;
        // Arms start a little past the middle, so that a corner is closed.
        double overlap = arm % 2 == 0 ? 1.5 : -1.5;
        for (int line = 0; line < lines; ++line) {
            double offset = lines == 1 ? 0.0 : (line == 0 ? -1.5 : 1.5);
            double x1 = vertical ? middle_x + offset : middle_x + overlap;
            double y1 = vertical ? middle_y + overlap : middle_y + offset;
            double x2 = vertical ? x1 : edges[arm];
            double y2 = vertical ? edges[arm] : y1;
            svg << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2
                << "\" stroke=\"" << svg_colour(foreground(row, col)) << "\"/>\n";
        }
    }
}

std::string screen_svg() {
    std::ostringstream svg;
    int width = screen_cols * cell_width;
    int height = picture_rows * cell_height;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"" << svg_colour(0) << "\"/>\n"
        << "<g font-family=\"DejaVu Sans Mono, Consolas, monospace\" font-size=\"14\" "
           "xml:space=\"preserve\" shape-rendering=\"crispEdges\">\n";
    for (int row = 0; row < picture_rows; ++row) draw_backgrounds(svg, row);
    for (int row = 0; row < picture_rows; ++row) {
        draw_texts(svg, row);
        for (int col = 0; col < screen_cols; ++col)
            if (is_box(row, col)) draw_box_arms(svg, row, col);
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
}

bool write_file(const char* path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary);
    file << contents;
    file.close();
    if (file) return true;
    std::fprintf(stderr, "brincaldo_screenshot: cannot write %s\n", path);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: brincaldo_screenshot PICTURE.svg SCREEN.txt\n", stderr);
        return 2;
    }
    scripted::reset();
    reset_program_state();
    play_first_moves();
    run_program_until_it_waits();
    bool written = write_file(argv[1], screen_svg());
    written = write_file(argv[2], screen_text()) && written;
    return written ? 0 : 1;
}
