#include "platform/web/file_names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* brought;
    const char* kept;  // empty when refused
    NameRefusal refusal;
};

TEST(FileNames, AFileBroughtInIsKeptUnderANameTheFileMenuReadsOrRefusedWithItsReason) {
    const NameCase cases[] = {
        {"partida.brk", "partida.brk", NameRefusal::none},
        {"PARTIDA.brk", "PARTIDA.brk", NameRefusal::none},
        {"ocho1234.brk", "ocho1234.brk", NameRefusal::none},
        {"a b.c.brk", "a b.c.brk", NameRefusal::none},
        // ñ and é are the editor's; the extension is taken in any case and kept as .brk.
        {"a\u00f1o\u00e9.BRK", "a\u00f1o\u00e9.brk", NameRefusal::none},
        {"x.Brk", "x.brk", NameRefusal::none},
        {"partida", "", NameRefusal::not_a_game_file},
        {"partida.brk.txt", "", NameRefusal::not_a_game_file},
        {"partida.br", "", NameRefusal::not_a_game_file},
        {".brk", "", NameRefusal::no_name},
        {"nueve1234.brk", "", NameRefusal::too_long},
        {"partida (1).brk", "", NameRefusal::too_long},
        // Outside code page 437 (the euro sign; its omega is the capital one, not the
        // small), the PC's control glyphs, its no-break space, a slash and a byte that
        // is no UTF-8.
        {"\u20ac.brk", "", NameRefusal::untypable},
        {"\u03c9.brk", "", NameRefusal::untypable},
        {"\u263a.brk", "", NameRefusal::untypable},
        {"a\u00a0b.brk", "", NameRefusal::untypable},
        {"a/b.brk", "", NameRefusal::untypable},
        {"a\xff.brk", "", NameRefusal::untypable},
        {" a.brk", "", NameRefusal::blanks},
        {"a .brk", "", NameRefusal::blanks},
        {"a  b.brk", "", NameRefusal::blanks},
    };
    for (const NameCase& c : cases) {
        FolderName got = folder_name_of(c.brought);
        EXPECT_EQ(got.name, c.kept) << c.brought;
        EXPECT_EQ(got.refusal, c.refusal) << c.brought;
    }
}

}  // namespace
