#include "shell/program.h"

#include "console/keyboard.h"
#include "tests/support/fixture.h"

namespace {

using Program = ScreenTest;

std::string repeated(const char* piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

TEST_F(Program, StartsWithTheTitleLineAndTheMenuBarFrame) {
    EXPECT_THROW(program_main(), scripted::ScriptExhausted);
    EXPECT_EQ(scripted::row_text(0), std::string(10, ' ') +
                                         "Brincaldo   [ v 1.1 ]          Equipo Brincaldo, Marzo 1998" +
                                         std::string(11, ' '));
    EXPECT_EQ(scripted::cell_attr(0, 10), 0x04);
    EXPECT_EQ(scripted::row_text(1), "┌" + repeated("─", 78) + "┐");
    EXPECT_EQ(scripted::row_text(2).substr(0, 3), "│");
    EXPECT_EQ(scripted::row_text(3), "└" + repeated("─", 78) + "┘");
    EXPECT_EQ(scripted::cell_attr(1, 0), 0x02);
}

TEST_F(Program, QuittingGivesBackTheModeItFound) {
    reset_everything(7);
    scripted::keys({'n', 's'});
    EXPECT_EQ(program_main(), 0);
    EXPECT_EQ(scripted::video_mode(), 7);
    EXPECT_EQ(scripted::hardware_log().back(), "cursor 6 7");
}
