/*
 * Checks that files opened by code page 437 names stand in the folder under UTF-8 names, and that
 * a read tells both how many bytes it took and whether it failed. The open file is owned by a
 * unique_ptr, which is moved into file_close.
 */
#include "platform/files.h"

#include "console/cp437_text.h"
#include "tests/support/fixture.h"

namespace {

using Files = FolderTest;

}  // namespace

TEST_F(Files, NamesInCodePage437AreFilesWithTheirUtf8Names) {
    std::unique_ptr<OpenFile> file = file_open("AÑO.brk"_cp, "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->name, "AÑO.brk"_cp);
    EXPECT_TRUE(file_close(std::move(file)));
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"AÑO.brk"});
    EXPECT_NE(file_open("AÑO.brk"_cp, "rb"), nullptr);
    EXPECT_EQ(file_open("ANO.brk", "rb"), nullptr);
}

TEST_F(Files, AReadTakesWhatTheFileHoldsAndSaysWhenItFails) {
    write_bytes("CORTO.brk", {1, 2, 3});
    std::unique_ptr<OpenFile> file = file_open("CORTO.brk", "rb");
    ASSERT_NE(file, nullptr);
    uint8_t bytes[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    FileRead read = file_read(*file, bytes);
    EXPECT_EQ(read.count, 3u);
    EXPECT_FALSE(read.failed);
    // The fourth byte is still 9: a short read leaves the rest of the buffer as it was.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{1, 2, 3, 9}));
    EXPECT_TRUE(file_close(std::move(file)));

    // A regular file whose first bytes cannot be read.
    file = file_open("/proc/self/mem", "rb");
    ASSERT_NE(file, nullptr);
    // The read starts at address 0 of this process, which is not mapped, so it fails although the
    // open succeeded.
    read = file_read(*file, bytes);
    EXPECT_EQ(read.count, 0u);
    EXPECT_TRUE(read.failed);
    file_close(std::move(file));
}
