/*
 * Puts the scripted machine and the program's state back to their start before a screen test, and
 * gives tests helpers to read the screen and files. ScreenTest resets, then raises a flag on one
 * shared gtest listener, which dumps the screen at a failed check while the flag is up. FolderTest
 * nests inside that: its SetUp runs ScreenTest's first, then moves into a folder of its own, and
 * its TearDown undoes the two in reverse.
 */
#include "tests/support/fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "console/console.h"
#include "console/keyboard.h"
#include "shell/program_state.h"

void reset_everything(uint8_t found_mode) {
    scripted::reset(found_mode);
    reset_program_state();
}

namespace {

// The screen as it is when a check fails, printed then, not when the test
// ends and the screen has moved on.
class ScreenAtEachFailure : public ::testing::EmptyTestEventListener {
public:
    // The listener stays registered for the whole run, so this keeps failures of plain tests from
    // printing a screen.
    bool screen_test_running = false;

private:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (screen_test_running && result.failed())
            std::fprintf(stderr, "Screen at the failure (%s:%d):\n%s",
                         result.file_name() != nullptr ? result.file_name() : "", result.line_number(),
                         scripted::screen_dump().c_str());
    }
};

// Registers the listener on the first call only; a second Append would print each dump twice.
ScreenAtEachFailure& screen_at_each_failure() {
    // The listeners own what they are given, for the whole run.
    static ScreenAtEachFailure* listener = [] {
        auto* made = new ScreenAtEachFailure;
        ::testing::UnitTest::GetInstance()->listeners().Append(made);
        return made;
    }();
    return *listener;
}

}  // namespace

void ScreenTest::SetUp() {
    reset_everything();
    screen_at_each_failure().screen_test_running = true;
}

void ScreenTest::TearDown() {
    // Checked while the flag is still up, so a failure added here prints the screen too.
    for (KeyCode key : keys_read_untold())
        ADD_FAILURE()
            << "a screen read key " << key
            << ", which no screen of shell/screens.cpp holds: a browser keeps it (register the screen)";
    screen_at_each_failure().screen_test_running = false;
}

std::string row_from(int row, int col, int length) { return scripted::text_at(row, col, length); }

void expect_status_lines_blank() {
    // The high four bits of an attribute are the background: 0x70 >> 4 gives 7, 0x07 >> 4 gives 0.
    for (int row : {22, 23}) {
        EXPECT_EQ(scripted::row_text(row), std::string(80, ' ')) << "row " << row;
        for (int col : {0, 79}) EXPECT_EQ(scripted::cell_attr(row, col) >> 4, colour_black) << "row " << row;
    }
}

namespace {

// The build's own, unless the environment names another (a run under another
// user, or beside the usual one).
std::filesystem::path test_tmp_root() {
    // A variable set but empty counts as unset.
    const char* root = std::getenv("BRINCALDO_TEST_TMP_ROOT");
    return root != nullptr && *root != '\0' ? std::filesystem::path(root)
                                            : std::filesystem::path(TEST_TMP_ROOT);
}

}  // namespace

void FolderTest::SetUp() {
    ScreenTest::SetUp();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterized tests have "/" in their names, which would otherwise make nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    folder = test_tmp_root() / name;
    // Clears what an earlier run left, since TearDown does not delete the folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(folder);
}

void FolderTest::TearDown() {
    std::filesystem::current_path(previous_folder);
    ScreenTest::TearDown();
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

bool highlighted(int row, int col) { return scripted::cell_attr(row, col) == 0x70; }

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}
