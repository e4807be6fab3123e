/*
 * Builds a throwaway folder of lamps, each a subfolder with its brightness file, and checks what
 * the Caps Lock lamp reader makes of it. The fixture writes the lamps, and lit() runs a whole
 * round of open, ask and close, while one test keeps its lamps open across changes. The opened
 * lamps are plain file descriptors, so the tests close them by hand.
 */
#include "platform/terminal/caps_lock_leds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

void close_all(const CapsLockLeds& leds) {
    for (int file : leds.brightness_files) close(file);
}

namespace fs = std::filesystem;

// A folder laid out as /sys/class/leds is, with lamps added by name.
class LedFolder : public testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder.
    fs::path folder = fs::path(TEST_TMP_ROOT) / ("leds-" + std::to_string(getpid()));

    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void set_lamp(const std::string& name, const std::string& brightness) {
        fs::create_directories(folder / name);
        // The stream is a temporary, closed at the end of the statement, so the value is in the
        // file before the next read. An existing file is emptied and rewritten in place, which
        // lets a descriptor opened earlier see the new value.
        std::ofstream(folder / name / "brightness") << brightness;
    }
    bool lit() {
        CapsLockLeds leds = open_caps_lock_leds(folder.string());
        bool any = any_caps_lock_led_lit(leds);
        close_all(leds);
        return any;
    }
};

}  // namespace

TEST_F(LedFolder, AnyCapsLockLampLitMeansOnAndOnlyCapsLockLampsCount) {
    set_lamp("input3::capslock", "0\n");
    set_lamp("input3::numlock", "1\n");
    set_lamp("input3::scrolllock", "1\n");
    EXPECT_FALSE(lit());
    set_lamp("input7::capslock", "1\n");
    EXPECT_TRUE(lit()) << "a second keyboard's lamp";
}

TEST_F(LedFolder, AnOpenLampIsReadAfreshEachTime) {
    set_lamp("input3::capslock", "0\n");
    CapsLockLeds leds = open_caps_lock_leds(folder.string());
    EXPECT_FALSE(any_caps_lock_led_lit(leds));
    set_lamp("input3::capslock", "1\n");
    EXPECT_TRUE(any_caps_lock_led_lit(leds));
    set_lamp("input3::capslock", "0\n");
    EXPECT_FALSE(any_caps_lock_led_lit(leds));
    close_all(leds);
}

TEST_F(LedFolder, MissingFoldersFilesAndValuesMeanOff) {
    EXPECT_FALSE(lit()) << "an empty folder";
    fs::create_directories(folder / "input3::capslock");
    EXPECT_FALSE(lit()) << "a lamp without its brightness file";
    set_lamp("input4::capslock", "");
    EXPECT_FALSE(lit()) << "an empty brightness file";
    CapsLockLeds none = open_caps_lock_leds((folder / "missing").string());
    EXPECT_TRUE(none.brightness_files.empty());
}
