#include "console/widgets/field_editors.h"

#include <algorithm>
#include <array>

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/text.h"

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
struct TextField {
    std::string text;
    int p = 0;
    bool insert = true;
};

int text_length(const TextField& field) { return static_cast<int>(field.text.size()); }

bool char_under_cursor(const TextField& field) { return field.p < text_length(field); }

void type_char(TextField& field, char c, int max_length) {
    auto p = static_cast<std::size_t>(field.p);
    if (char_under_cursor(field)) {
        if (field.insert) string_open_gap(field.text, p, static_cast<std::size_t>(max_length));
        field.text[p] = c;
    } else {
        field.text += c;
    }
    field.p = std::min(field.p + 1, max_length - 1);
}

// Acts on one key of the set; true when the key ends the editor.
bool apply_text_key(TextField& field, KeyCode key, std::string_view initial, int max_length) {
    switch (key) {
        case key_enter:
            return true;
        case key_esc:
            field.text = initial;
            return true;
        case key_f4:
            field.text = initial;
            field.p = 0;
            break;
        case key_f5:
            field.text.clear();
            field.p = 0;
            break;
        case key_home:
            field.p = 0;
            break;
        case key_end:
            field.p = std::min(text_length(field), max_length - 1);
            break;
        case key_left:
            if (field.p > 0) --field.p;
            break;
        case key_right:
            if (char_under_cursor(field) && field.p + 1 < max_length) ++field.p;
            break;
        case key_ins:
            field.insert = !field.insert;
            show_insert_state(field.insert);
            break;
        case key_backspace:
            if (field.p > 0) --field.p;
            string_delete_at(field.text, static_cast<std::size_t>(field.p));
            break;
        case key_del:
            string_delete_at(field.text, static_cast<std::size_t>(field.p));
            break;
        default:
            type_char(field, static_cast<char>(key), max_length);
            break;
    }
    return false;
}

void draw_text_field(const std::string& text, int max_length, int row, int column, TextColour background,
                     TextColour foreground) {
    console_set_background(background);
    console_set_foreground(foreground);
    fill_rect(background, {row, column, row, column + max_length - 1});
    put_text_at(row, column, text);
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

std::string edit_text(std::string_view initial, int max_length, int row, int column, TextColour background,
                      TextColour foreground) {
    initial = initial.substr(0, static_cast<std::size_t>(max_length));
    show_hints("Escribe y edita el texto. Puedes usar CURSOR, RETROCESO, SUPRIMIR",
               "ENTER: acepta. ESC: anula. F4: original. F5: borra");
    draw_separator(line_single, indicator_separator, colour_green, colour_black);
    TextField field{std::string(initial)};
    show_insert_state(field.insert);
    bool caps_shown = caps_lock_active();
    show_caps_state(caps_shown);
    set_cursor_visible(1);
    draw_text_field(field.text, max_length, row, column, background, foreground);
    for (;;) {
        console_goto(column + field.p + 1, row + 1);
        KeyCode key = poll_key_in_set(text_keys.data());
        if (key == 0) {
            // Caps Lock gives no key: the lamp is followed between keys.
            if (caps_lock_active() != caps_shown) {
                caps_shown = !caps_shown;
                show_caps_state(caps_shown);
            }
            continue;
        }
        bool ended = apply_text_key(field, key, initial, max_length);
        draw_text_field(field.text, max_length, row, column, background, foreground);
        if (ended) break;
    }
    clear_status_lines(colour_black);
    return field.text;
}

int16_t edit_number(int16_t value, int width, int16_t lower, int16_t upper, int row, int column,
                    TextColour background, TextColour foreground) {
    show_hints("ARRIBA: +1. ABAJO: -1. DERECHA: +10. IZQUIERDA: -10. F4: original",
               "ENTER: acepta. ESC: anula. INICIO: menor. FIN: mayor");
    console_set_background(background);
    console_set_foreground(foreground);
    int32_t n = value;
    for (;;) {
        console_goto(column + 1, row + 1);
        set_cursor_visible(0);
        if (n >= 1)
            put_unsigned(static_cast<uint32_t>(n), width);
        else
            put_signed(n, width);
        KeyCode key = wait_key_in_set(number_keys);
        n = clamp_number(apply_number_key(n, key, value, lower, upper), lower, upper);
        if (key == key_enter || key == key_esc) break;
    }
    clear_status_lines(colour_black);
    return static_cast<int16_t>(n);
}
