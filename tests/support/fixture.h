// Test support: a freshly started machine and program state for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scripted/scripted.h"

// Resets the scripted machine and every global of the program.
void reset_everything(uint8_t found_mode = 3);

// A test on a freshly switched-on machine; the screen dump is printed at each
// check that fails, so the failure shows what the user saw at that moment.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Runs an operation until it wants more keys than the script holds, so that
// the screen can be read where the user would be waiting.
template <typename Operation>
void run_until_waiting(Operation operation) {
    EXPECT_THROW(operation(), scripted::ScriptExhausted);
}

// Both status lines blank on black, as every waiting prompt and menu leaves them.
void expect_status_lines_blank();

// Text of a screen row from a column, as UTF-8.
std::string row_from(int row, int col, int length);

// A cell in the colours of a menu's selected item: black on light grey.
bool highlighted(int row, int col);

std::string blanks(int count);
// The piece (a UTF-8 text) times over.
std::string repeated(std::string_view piece, int times);

// A ScreenTest run in a fresh folder of its own under the build's temporary
// root (or BRINCALDO_TEST_TMP_ROOT when set): game files are real files, and
// short relative names keep the messages that quote them within one status line.
class FolderTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path folder;

private:
    std::filesystem::path previous_folder;
};

std::vector<uint8_t> read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// The names in a folder, sorted, as UTF-8.
std::vector<std::string> folder_entries(const std::filesystem::path& folder);
