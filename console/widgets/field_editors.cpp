#include "console/widgets/field_editors.h"

#include <algorithm>
#include <array>

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/text.h"
#include "platform/platform.h"

namespace {

constexpr int indicator_column = 71;
constexpr Rect indicator_separator = {status_row_first, 70, status_row_second, 70};

constexpr KeyCode first_typed_char = 32;
constexpr KeyCode last_typed_char = 254;  // 255 is refused, as on the PC

constexpr KeyCode text_editing_keys[] = {key_enter, key_esc,       key_left, key_right, key_home, key_end,
                                         key_ins,   key_backspace, key_del,  key_f4,    key_f5};
constexpr std::size_t text_key_count =
    std::size(text_editing_keys) + (last_typed_char - first_typed_char + 1) + 1;

constexpr std::array<KeyCode, text_key_count> text_keys = [] {
    std::array<KeyCode, text_key_count> set{};
    std::size_t i = 0;
    for (KeyCode key : text_editing_keys) set[i++] = key;
    for (KeyCode c = first_typed_char; c <= last_typed_char; ++c) set[i++] = c;
    set[i] = 0;
    return set;
}();

constexpr KeyCode number_keys[] = {key_enter, key_esc,  key_left, key_right, key_up,
                                   key_down,  key_home, key_end,  key_f4,    0};

// The text being edited and the cursor in it, 0-based.
struct WorkingText {
    std::string text;
    int p = 0;
    bool insert = true;
};

int text_length(const WorkingText& work) { return static_cast<int>(work.text.size()); }

bool char_under_cursor(const WorkingText& work) { return work.p < text_length(work); }

void type_char(WorkingText& work, char c, int max_length) {
    auto p = static_cast<std::size_t>(work.p);
    if (char_under_cursor(work)) {
        if (work.insert) string_open_gap(work.text, p, static_cast<std::size_t>(max_length));
        work.text[p] = c;
    } else {
        work.text += c;
    }
    work.p = std::min(work.p + 1, max_length - 1);
}

// Acts on one key of the set; true when the key ends the editor.
bool apply_text_key(WorkingText& work, KeyCode key, std::string_view initial, int max_length) {
    switch (key) {
        case key_enter:
            return true;
        case key_esc:
            work.text = initial;
            return true;
        case key_f4:
            work.text = initial;
            work.p = 0;
            break;
        case key_f5:
            work.text.clear();
            work.p = 0;
            break;
        case key_home:
            work.p = 0;
            break;
        case key_end:
            work.p = std::min(text_length(work), max_length - 1);
            break;
        case key_left:
            if (work.p > 0) --work.p;
            break;
        case key_right:
            if (char_under_cursor(work) && work.p + 1 < max_length) ++work.p;
            break;
        case key_ins:
            work.insert = !work.insert;
            show_insert_state(work.insert);
            break;
        case key_backspace:
            if (work.p > 0) --work.p;
            string_delete_at(work.text, static_cast<std::size_t>(work.p));
            break;
        case key_del:
            string_delete_at(work.text, static_cast<std::size_t>(work.p));
            break;
        default:
            type_char(work, static_cast<char>(key), max_length);
            break;
    }
    return false;
}

void draw_text_field(const std::string& text, const Field& field) {
    console_set_background(field.background);
    console_set_foreground(field.foreground);
    fill_rect(field.background, {field.row, field.column, field.row, field.column + field.width - 1});
    put_text_at(field.row, field.column, text);
}

// Arithmetic in 32 bits, so that a step of 10 past the 16-bit range is clamped rather than wrapped.
int32_t apply_number_key(int32_t n, KeyCode key, int16_t value, int16_t lower, int16_t upper) {
    switch (key) {
        case key_esc:
        case key_f4:
            return value;
        case key_home:
            return lower;
        case key_end:
            return upper;
        case key_up:
            return n + 1;
        case key_down:
            return n - 1;
        case key_right:
            return n + 10;
        case key_left:
            return n - 10;
        default:
            return n;
    }
}

// The upper bound first, so that reversed bounds give the lower one.
int32_t clamp_number(int32_t n, int16_t lower, int16_t upper) {
    if (n > upper) n = upper;
    if (n < lower) n = lower;
    return n;
}

}  // namespace

bool show_insert_state(int insert) {
    console_set_background(colour_green);
    console_set_foreground(colour_black);
    put_text_at(status_row_first, indicator_column, insert ? "Insertar " : "Sustituir");
    return true;
}

bool show_caps_state(int on) {
    console_set_background(on ? colour_red : colour_green);
    console_set_foreground(colour_black);
    put_text_at(status_row_second, indicator_column, on ? "MAYUSCULA" : "minúscula"_cp);
    return true;
}

std::string edit_text(std::string_view initial, const Field& field) {
    const int max_length = field.width;
    initial = initial.substr(0, static_cast<std::size_t>(max_length));
    show_hints("Escribe y edita el texto. Puedes usar CURSOR, RETROCESO, SUPRIMIR",
               "ENTER: acepta. ESC: anula. F4: original. F5: borra");
    draw_separator(line_single, indicator_separator, colour_green, colour_black);
    WorkingText work{std::string(initial)};
    show_insert_state(work.insert);
    bool caps_shown = caps_lock_active();
    show_caps_state(caps_shown);
    set_cursor_visible(1);
    draw_text_field(work.text, field);
    for (;;) {
        console_goto(field.column + work.p + 1, field.row + 1);
        // Caps Lock gives no key: the lamp is followed between keys.
        key_wait_watching_caps_lock();
        KeyCode key = poll_key_in_set(text_keys.data());
        if (key == 0) {
            if (caps_lock_active() != caps_shown) {
                caps_shown = !caps_shown;
                show_caps_state(caps_shown);
            }
            continue;
        }
        bool ended = apply_text_key(work, key, initial, max_length);
        draw_text_field(work.text, field);
        if (ended) break;
    }
    clear_status_lines(colour_black);
    return work.text;
}

int16_t edit_number(int16_t value, int16_t lower, int16_t upper, const Field& field) {
    show_hints("ARRIBA: +1. ABAJO: -1. DERECHA: +10. IZQUIERDA: -10. F4: original",
               "ENTER: acepta. ESC: anula. INICIO: menor. FIN: mayor");
    console_set_background(field.background);
    console_set_foreground(field.foreground);
    int32_t n = value;
    for (;;) {
        console_goto(field.column + 1, field.row + 1);
        set_cursor_visible(0);
        if (n >= 1)
            put_unsigned(static_cast<uint32_t>(n), field.width);
        else
            put_signed(n, field.width);
        KeyCode key = wait_key_in_set(number_keys);
        n = clamp_number(apply_number_key(n, key, value, lower, upper), lower, upper);
        if (key == key_enter || key == key_esc) break;
    }
    clear_status_lines(colour_black);
    return static_cast<int16_t>(n);
}
