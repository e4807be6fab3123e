/*
 * Checks the text helpers, which work on one-byte characters of code page 437 and on std::string.
 * Tables of cases hold the expected results, and the _cp literals turn accented source text into
 * that code page before a helper sees it. The tests share no state, so their order does not
 * matter.
 */
#include "console/text.h"

#include <gtest/gtest.h>

#include "console/cp437_text.h"

namespace {

// The cast keeps codes above 127 positive where char is signed; without it they could not be
// compared with the uint8_t results.
uint8_t code(const char* cp437) { return static_cast<uint8_t>(cp437[0]); }

}  // namespace

TEST(CaseTables, AccentedLettersFollowCodePage437) {
    struct Case {
        const char* from;
        const char* upper;
        const char* lower;
    };
    // Code page 437 has no capital for some letters. So á goes up to a plain A, which comes down
    // again as a, and ÿ stays as it is.
    const Case cases[] = {
        {"ñ"_cp, "Ñ"_cp, "ñ"_cp}, {"Ñ"_cp, "Ñ"_cp, "ñ"_cp}, {"á"_cp, "A"_cp, "á"_cp},
        {"é"_cp, "É"_cp, "é"_cp}, {"É"_cp, "É"_cp, "é"_cp}, {"ü"_cp, "Ü"_cp, "ü"_cp},
        {"ç"_cp, "Ç"_cp, "ç"_cp}, {"ï"_cp, "I"_cp, "ï"_cp}, {"ÿ"_cp, "ÿ"_cp, "ÿ"_cp},
        {"a"_cp, "A"_cp, "a"_cp}, {"A"_cp, "A"_cp, "a"_cp}, {"7"_cp, "7"_cp, "7"_cp},
        {" "_cp, " "_cp, " "_cp}, {"─"_cp, "─"_cp, "─"_cp}, {"ú"_cp, "U"_cp, "ú"_cp},
        {"æ"_cp, "Æ"_cp, "æ"_cp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(char_to_upper(code(c.from)), code(c.upper)) << int(code(c.from));
        EXPECT_EQ(char_to_lower(code(c.from)), code(c.lower)) << int(code(c.from));
    }
}

TEST(CaseTables, EveryCodeOutsideTheLettersStaysItself) {
    for (int c = 0; c < 256; ++c) {
        // The range from 128 to 165 is skipped whole, signs such as the pound included, since the
        // accented letters lie scattered in it.
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 128 && c <= 165);
        if (letter) continue;
        EXPECT_EQ(char_to_upper(static_cast<uint8_t>(c)), c);
        EXPECT_EQ(char_to_lower(static_cast<uint8_t>(c)), c);
    }
}

TEST(StringEdits, DeleteAndOpenGapKeepToTheirBounds) {
    struct Case {
        bool gap;
        std::size_t position, limit;
        const char* result;
    };
    // A gap repeats the character at its position: ABC opened at 1 gives ABBC, and with limit 3
    // the last character falls off, leaving ABB. Position 3 is past the end and changes nothing.
    // Deletions ignore the limit.
    const Case cases[] = {
        {false, 1, 0, "AC"}, {false, 3, 0, "ABC"}, {false, 0, 0, "BC"},  {true, 1, 10, "ABBC"},
        {true, 1, 3, "ABB"}, {true, 3, 10, "ABC"}, {true, 0, 4, "AABC"},
    };
    for (const Case& c : cases) {
        std::string s = "ABC";
        std::string& result =
            c.gap ? string_open_gap(s, c.position, c.limit) : string_delete_at(s, c.position);
        EXPECT_EQ(&result, &s);
        EXPECT_EQ(s, c.result) << c.gap << " " << c.position << " " << c.limit;
    }
}

TEST(StringFind, GivesTheOneBasedPositionOrZero) {
    EXPECT_EQ(string_find_char(">Salida", '>'), 1);
    EXPECT_EQ(string_find_char(">Salida", 'S'), 2);
    EXPECT_EQ(string_find_char(">Salida", 'a'), 3);
    EXPECT_EQ(string_find_char(">Salida", 'x'), 0);
    // A search for the zero byte finds nothing, unlike strchr, which would give the terminator's
    // place.
    EXPECT_EQ(string_find_char(">Salida", '\0'), 0);
    EXPECT_EQ(string_find_char("", '>'), 0);
}

TEST(StringJoin, ConcatenatesEveryPiece) {
    EXPECT_EQ(string_join({""}), "");
    EXPECT_EQ(string_join({"Grabando \"", "partida.brk", "\""}), "Grabando \"partida.brk\"");
}
