/*
 * Checks which parts of a hint line hint_keys takes for keys: key names in capitals, and single
 * letters used as labels. Each expected entry gives the column where the name starts, its length
 * and the key codes it stands for.
 */
#include "console/hint_keys.h"

#include <gtest/gtest.h>

#include "console/cp437_text.h"

namespace {

// Columns count from 0 in code page 437 bytes: in the question's line, ESC is at 15 only because
// the accented letter before it takes one byte, not two.
struct HintCase {
    const char* line;
    std::vector<HintKey> expected;
};

TEST(HintKeys, FindsEachKeyNameWithItsColumnAndKeys) {
    // CURSOR stands for all four arrows at once. A letter label likewise yields two codes, its
    // small and its capital form.
    const KeyCode arrows[] = {key_up, key_down, key_left, key_right};
    const HintCase cases[] = {
        {"CURSOR: elige casilla.  ESPACIO: acepta.  P: pausa.",
         {{0, 6, {arrows, arrows + 4}}, {24, 7, {key_space}}, {42, 1, {'p', 'P'}}}},
        {"ENTER: acepta. ESC: anula. ARRIBA, ABAJO, REPAG, AVPAG: mueve",
         {{0, 5, {key_enter}},
          {15, 3, {key_esc}},
          {27, 6, {key_up}},
          {35, 5, {key_down}},
          {42, 5, {key_page_up}},
          {49, 5, {key_page_down}}}},
        // The question's letters are labels; the "S" of "Sí" is no key.
        {"ENTER, s: Sí.  ESC, n: No"_cp,
         {{0, 5, {key_enter}}, {7, 1, {'s', 'S'}}, {15, 3, {key_esc}}, {20, 1, {'n', 'N'}}}},
        {"Pulsa ESPACIO para continuar: ", {{6, 7, {key_space}}}},
        {"Puedes usar CURSOR, RETROCESO, SUPRIMIR",
         {{12, 6, {arrows, arrows + 4}}, {20, 9, {key_backspace}}, {31, 8, {key_del}}}},
        {"INICIO: menor. FIN: mayor. F4: original. F5: borra",
         {{0, 6, {key_home}}, {15, 3, {key_end}}, {27, 2, {key_f4}}, {41, 2, {key_f5}}}},
        // Words in capitals that name no key, and a letter that is no label.
        {"Movimiento cero: hay que retirar una pieza. A la vez", {}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(hint_keys(c.line), c.expected);
    }
}

}  // namespace
