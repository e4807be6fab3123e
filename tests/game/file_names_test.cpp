#include "game/file_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/game_file.h"
#include "tests/game/game_file_bytes.h"

namespace {

struct NameCase {
    const char* brought;
    const char* kept;  // empty when refused
    Refusal refusal;
};

TEST(FileNames, AFileBroughtInIsKeptUnderANameTheFileMenuReadsOrRefusedWithItsReason) {
    const NameCase cases[] = {
        {"partida.brk", "partida.brk", Refusal::none},
        {"PARTIDA.brk", "PARTIDA.brk", Refusal::none},
        {"ocho1234.brk", "ocho1234.brk", Refusal::none},
        {"a b.c.brk", "a b.c.brk", Refusal::none},
        // ñ and é are the editor's; the extension is taken in any case and kept as .brk.
        {"a\u00f1o\u00e9.BRK", "a\u00f1o\u00e9.brk", Refusal::none},
        {"x.Brk", "x.brk", Refusal::none},
        {"partida", "", Refusal::not_a_game_file},
        {"partida.brk.txt", "", Refusal::not_a_game_file},
        {"partida.br", "", Refusal::not_a_game_file},
        {".brk", "", Refusal::no_name},
        {"nueve1234.brk", "", Refusal::too_long},
        {"partida (1).brk", "", Refusal::too_long},
        // Outside code page 437 (the euro sign; its omega is the capital one, not the
        // small), the PC's control glyphs, its no-break space, a slash and a byte that
        // is no UTF-8.
        {"\u20ac.brk", "", Refusal::untypable},
        {"\u03c9.brk", "", Refusal::untypable},
        {"\u263a.brk", "", Refusal::untypable},
        {"a\u00a0b.brk", "", Refusal::untypable},
        {"a/b.brk", "", Refusal::untypable},
        {"a\xff.brk", "", Refusal::untypable},
        {" a.brk", "", Refusal::blanks},
        {"a .brk", "", Refusal::blanks},
        {"a  b.brk", "", Refusal::blanks},
    };
    for (const NameCase& c : cases) {
        FolderName got = folder_name_of(c.brought);
        EXPECT_EQ(got.name, c.kept) << c.brought;
        EXPECT_EQ(got.refusal, c.refusal) << c.brought;
    }
}

// Checked as Leer reads: the first bytes of a game file, those it lacks as
// zero; anything after them unread.
TEST(FileNames, AFileIsTakenOnlyWhenItsBytesHoldAGameAsLeerWouldLoadIt) {
    std::vector<uint8_t> game = game_file_bytes(125, whole_winning_game);
    std::vector<uint8_t> longer = game;
    longer.resize(200, 'x');
    // Cut after its first moves: the moves the last index names are zero.
    std::vector<uint8_t> cut = game;
    cut.resize(17 + 2 * 3);
    // Move zero alone, cut after it: the bytes it lacks are zero, as they were.
    std::vector<uint8_t> short_game = game_file_bytes(5, {{3, 3, 0, 0}});
    short_game.resize(17 + 2);
    std::vector<uint8_t> text(std::begin("Brincaldo es un juego\n"), std::end("Brincaldo es un juego\n"));
    std::vector<uint8_t> zeros(game_file_size, 0);
    EXPECT_EQ(content_refusal(game), Refusal::none);
    EXPECT_EQ(content_refusal(longer), Refusal::none);
    EXPECT_EQ(content_refusal(text), Refusal::holds_no_game);
    EXPECT_EQ(content_refusal(zeros), Refusal::holds_no_game);
    EXPECT_EQ(content_refusal({}), Refusal::holds_no_game);
    EXPECT_EQ(content_refusal(cut), Refusal::holds_no_game);
    EXPECT_EQ(content_refusal(short_game), Refusal::none);
    EXPECT_EQ(size_refusal(largest_brought_file), Refusal::none);
    EXPECT_EQ(size_refusal(largest_brought_file + 1), Refusal::too_large);
}

TEST(FileNames, EveryRefusalHasItsReason) {
    for (int r = static_cast<int>(Refusal::none) + 1; r <= static_cast<int>(Refusal::holds_no_game); ++r)
        EXPECT_FALSE(refusal_reason(static_cast<Refusal>(r)).empty()) << r;
    EXPECT_EQ(refusal_reason(Refusal::too_long),
              "el nombre, sin .brk, tiene m\xa0s de 8 caracteres y el juego no lo puede leer");
}

}  // namespace
