#include "shell/program_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "game/game.h"
#include "game/game_file.h"
#include "game/play.h"
#include "game/replay.h"
#include "platform/scripted/scripted.h"
#include "shell/options_menu.h"
#include "shell/program.h"
#include "shell/submenus.h"
#include "tests/support/fixture.h"

namespace {

// What one operation shows, run on a machine just switched on until it waits
// for a key: the screen with its colours, the cursor, the tones, the mode and
// cursor-shape changes.
std::string look(const char* what, const std::vector<KeyCode>& keys, void (*operation)()) {
    scripted::reset();
    for (KeyCode key : keys) scripted::key(key);
    try {
        operation();
    } catch (const scripted::ScriptExhausted&) {
    }
    std::string seen = std::string("== ") + what + "\n" + scripted::screen_dump();
    for (int row = 0; row < screen_rows; ++row) {
        char attributes[2 * screen_cols + 2] = {};
        for (int col = 0; col < screen_cols; ++col)
            std::snprintf(attributes + 2 * col, 3, "%02x", scripted::cell_attr(row, col));
        seen += std::string(attributes) + "\n";
    }
    seen += "cursor " + std::to_string(scripted::cursor_row()) + "," +
            std::to_string(scripted::cursor_col()) + (scripted::cursor_visible() ? " shown" : " hidden") +
            "\ntones";
    for (scripted::Tone tone : scripted::tones()) seen.append(" ").append(std::to_string(tone.hz));
    seen += "\nhardware";
    for (const std::string& change : scripted::hardware_log()) seen.append(" ").append(change);
    return seen + "\nmode " + std::to_string(scripted::video_mode()) + "\n";
}

// Every piece of program state, as the user meets it.
std::string what_the_state_shows() {
    // The console's colours, cursor and window, as the first writes meet them.
    std::string seen = look("console", {}, [] {
        console_put_string("x");
        console_goto(screen_cols, screen_rows);
        console_put_string("y");
    });
    seen += look("the mode given back at the end", {}, screen_close);
    // The board, the cursor, the moves, the clock, the counters and the best of the day.
    seen += look("the game", {}, [] { game_continue(); });
    // A refused key sounds only with sound on; the lapse shows in its editor.
    seen += look("the options", {'x', 'l'}, options_menu);
    // The directory and the extension beside their items, the name in its editor.
    seen += look("the file settings", {'l'}, file_menu);
    return seen;
}

// A session that changes every piece of state, on a machine found in mode 7,
// left waiting at an error in red; empty, or what did not go as planned.
std::string play_a_session_that_changes_everything() {
    scripted::reset(7);
    scripted::keys({'j', 'e', key_enter, key_up, key_up, key_space, key_enter});
    scripted::pass_ms(65000);
    scripted::keys({key_esc, 'o', 's', 's', 'l', key_right, key_enter, key_esc, 'f', 'd'});
    scripted::type("nada/");
    scripted::keys({key_enter, 'e', key_f5});
    scripted::type("xy");
    scripted::keys({key_enter, 'l'});
    scripted::type("juego");
    scripted::key(key_enter);
    try {
        program_main();
        return "the session ended the program\n";
    } catch (const scripted::ScriptExhausted&) {
    }
    bool changed = console_attribute() != 0x07 && saved_video_mode == 7 && sound_on == 1 &&
                   replay_lapse == 10 && game.record.last == 1 && game.best_today == 2 &&
                   game.elapsed_seconds == 65 && game_directory == "nada/" && game_file_name == "juego" &&
                   game_extension == "xy";
    return changed ? "" : "the session left some piece of state as it found it\n" + scripted::screen_dump();
}

// Where the two differ, line by line from the first difference.
std::string first_difference(const std::string& fresh, const std::string& after_reset) {
    std::size_t at = 0;
    while (at < fresh.size() && at < after_reset.size() && fresh[at] == after_reset[at]) ++at;
    std::size_t line_start = fresh.rfind('\n', at);
    line_start = line_start == std::string::npos ? 0 : line_start + 1;
    std::size_t title = fresh.rfind("== ", line_start);
    std::string look_title =
        title == std::string::npos ? "" : fresh.substr(title, fresh.find('\n', title) - title);
    return look_title + "\na fresh start shows:\n" + fresh.substr(line_start, 400) + "\nafter the reset:\n" +
           after_reset.substr(line_start, 400) + "\n";
}

// Exits 0, or 1 with what went wrong on standard error.
[[noreturn]] void compare_a_reset_with_a_fresh_start() {
    std::string fresh = what_the_state_shows();
    std::string complaints = play_a_session_that_changes_everything();
    reset_everything();
    std::string after_reset = what_the_state_shows();
    if (after_reset != fresh) complaints += first_difference(fresh, after_reset);
    std::fputs(complaints.c_str(), stderr);
    std::exit(complaints.empty() ? 0 : 1);
}

}  // namespace

// A piece of state that the reset leaves out shows in one of the looks, after
// a session that changed it. The check runs in a process started for it
// alone, whose first looks meet the state as a fresh start has it.
TEST(ProgramState, AResetLeavesEveryPieceOfStateAsAFreshStartHasIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(compare_a_reset_with_a_fresh_start(), testing::ExitedWithCode(0), "");
}
