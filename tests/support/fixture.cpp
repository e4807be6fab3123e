#include "tests/support/fixture.h"

#include "console/console.h"
#include "shell/program_state.h"

void reset_everything(uint8_t found_mode) {
    scripted::reset(found_mode);
    reset_program_state();
}

void ScreenTest::SetUp() { reset_everything(); }

void ScreenTest::TearDown() {
    if (HasFailure()) std::fprintf(stderr, "Screen at the failure:\n%s", scripted::screen_dump().c_str());
}

std::string row_from(int row, int col, int length) { return scripted::text_at(row, col, length); }

void expect_status_lines_blank() {
    for (int row : {22, 23}) {
        EXPECT_EQ(scripted::row_text(row), std::string(80, ' ')) << "row " << row;
        for (int col : {0, 79}) EXPECT_EQ(scripted::cell_attr(row, col) >> 4, colour_black) << "row " << row;
    }
}
