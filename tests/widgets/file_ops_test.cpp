/*
 * Checks that add_extension only ever appends: a dot already in the name is kept, and an empty
 * extension adds no dot.
 */
#include "console/widgets/file_ops.h"

#include <gtest/gtest.h>

TEST(AddExtension, JoinsADotAndTheExtensionUnlessItIsEmpty) {
    struct Case {
        const char* name;
        const char* extension;
        const char* joined;
    };
    for (const Case& c : {Case{"PARTIDA", "brk", "PARTIDA.brk"}, Case{"PARTIDA", "", "PARTIDA"},
                          Case{"A.B", "brk", "A.B.brk"}, Case{"juegos/X", "b", "juegos/X.b"}})
        EXPECT_EQ(add_extension(c.name, c.extension), c.joined) << c.name << " + " << c.extension;
}
