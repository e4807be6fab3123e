#include "console/hint_keys.h"

#include <gtest/gtest.h>

#include <ostream>

#include "console/cp437_text.h"

// Where a failure shows a name found, gtest prints it so.
void PrintTo(const HintKey& name, std::ostream* out) {
    *out << "{column " << name.column << ", width " << name.width << ", " << name.keys.size() << " keys}";
}

namespace {

struct HintCase {
    HintLine line;
    const char* text;
    std::vector<HintKey> expected;
};

// The names come from the key records, where the pieces put them: a letter
// before a comma names its key as well as one before a colon, and a word of
// the text that spells a key's name is no key.
TEST(HintKeys, EachKeyNameLiesWhereItsPieceWritesIt) {
    const KeyCode arrows[] = {key_up, key_down, key_left, key_right};
    const HintCase cases[] = {
        {{{named_key::cursor, ": elige casilla.  "},
          {named_key::space, ": acepta.  "},
          {named_key::letter('p'), ": pausa.  "},
          {named_key::esc, ": menú principal"_cp}},
         "CURSOR: elige casilla.  ESPACIO: acepta.  P: pausa.  ESC: menú principal"_cp,
         {{0, 6, {arrows, arrows + 4}}, {24, 7, {key_space}}, {42, 1, {'p', 'P'}}, {53, 3, {key_esc}}}},
        {{{named_key::enter, ", "},
          {named_key::letter_as_typed('s'), ": Sí.  "_cp},
          {named_key::esc, ", "},
          {named_key::letter_as_typed('n'), ": No"}},
         "ENTER, s: Sí.  ESC, n: No"_cp,
         {{0, 5, {key_enter}}, {7, 1, {'s', 'S'}}, {15, 3, {key_esc}}, {20, 1, {'n', 'N'}}}},
        {{{named_key::letter('p'), ", "}, {named_key::function(2), ": pausa"}},
         "P, F2: pausa",
         {{0, 1, {'p', 'P'}}, {3, 2, {key_function(2)}}}},
        {"Movimiento cero: ESC o A: anula", "Movimiento cero: ESC o A: anula", {}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hint_text(c.line), c.text);
        EXPECT_EQ(hint_keys(c.line), c.expected);
    }
}

}  // namespace
