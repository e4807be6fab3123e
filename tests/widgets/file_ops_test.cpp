/*
 * Checks the file helpers against files in the test's folder, made with write_bytes and read back
 * with read_bytes. A helper that asks or warns is tried in two passes: first with no key queued,
 * to read the message it waits with, then after a reset with the answer queued, to see what it
 * returns. An open that succeeds gives an OpenFile, which the test hands over to file_close.
 */
#include "console/widgets/file_ops.h"

#include "console/console.h"
#include "console/cp437_text.h"
#include "console/keyboard.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"

namespace {

using FileOps = FolderTest;

}  // namespace

TEST(AddExtension, JoinsADotAndTheExtensionUnlessItIsEmpty) {
    struct Case {
        const char* name;
        const char* extension;
        const char* joined;
    };
    // A dot already in the name does not count as an extension: "A.B" with "brk" gives "A.B.brk".
    for (const Case& c : {Case{"PARTIDA", "brk", "PARTIDA.brk"}, Case{"PARTIDA", "", "PARTIDA"},
                          Case{"A.B", "brk", "A.B.brk"}, Case{"juegos/X", "b", "juegos/X.b"}})
        EXPECT_EQ(add_extension(c.name, c.extension), c.joined) << c.name << " + " << c.extension;
}

TEST_F(FileOps, AMissingFileIsAbsentAndReadingItShowsTheMessageAndGivesNothing) {
    EXPECT_FALSE(file_exists("NADA.brk"));
    run_until_waiting([] { open_for_reading("NADA.brk", 1); });
    EXPECT_EQ(hint_line(0), "El fichero \"NADA.brk\" no se puede leer");
    EXPECT_EQ(scripted::cell_attr(22, 0) >> 4, colour_red);

    reset_everything();
    scripted::key(key_space);
    EXPECT_EQ(open_for_reading("NADA.brk", 1), nullptr);
    expect_status_lines_blank();
}

TEST_F(FileOps, NamesInCodePage437AreFilesWithTheirUtf8Names) {
    std::unique_ptr<OpenFile> file = file_open("AÑO.brk"_cp, "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->name, "AÑO.brk"_cp);
    EXPECT_TRUE(file_close(std::move(file)));
    // The folder lists the name in UTF-8, while file->name above keeps the code page's bytes.
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"AÑO.brk"});
    EXPECT_TRUE(file_exists("AÑO.brk"_cp));
    EXPECT_FALSE(file_exists("ANO.brk"));
}

TEST_F(FileOps, WritingANewNameAsksNothing) {
    std::unique_ptr<OpenFile> file = open_for_writing("NUEVO.brk", 1);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fputs("x", file->stream), 1);
    EXPECT_TRUE(file_close(std::move(file)));
    EXPECT_EQ(read_bytes("NUEVO.brk"), std::vector<uint8_t>{'x'});
    expect_status_lines_blank();
}

TEST_F(FileOps, WritingOverAFileAsksFirstAndNoLeavesItUntouched) {
    write_bytes("VIEJO.brk", {'v', 'i', 'e', 'j', 'o'});
    run_until_waiting([] { open_for_writing("VIEJO.brk", 1); });
    EXPECT_EQ(hint_line(0), "El fichero \"VIEJO.brk\" ya existe. ¿Grabo sobre él?");

    reset_everything();
    scripted::key('n');
    EXPECT_EQ(open_for_writing("VIEJO.brk", 1), nullptr);
    EXPECT_EQ(read_bytes("VIEJO.brk"), (std::vector<uint8_t>{'v', 'i', 'e', 'j', 'o'}));
    expect_status_lines_blank();

    scripted::key('s');
    std::unique_ptr<OpenFile> file = open_for_writing("VIEJO.brk", 1);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file_close(std::move(file)));
    EXPECT_TRUE(read_bytes("VIEJO.brk").empty()) << "opened for writing, it was emptied";
}

TEST_F(FileOps, AFileThatCannotBeCreatedShowsItsMessage) {
    // PLANO is a plain file, so nothing can be created below it, while NOHAY is a folder that does
    // not exist. The two paths fail for different reasons and must give the same message.
    write_bytes("PLANO", {});
    for (const char* name : {"NOHAY/X.brk", "PLANO/X.brk"}) {
        reset_everything();
        run_until_waiting([&] { open_for_writing(name, 1); });
        EXPECT_EQ(hint_line(0), std::string("En el fichero \"") + name + "\" no se puede grabar");
        reset_everything();
        scripted::key(key_space);
        EXPECT_EQ(open_for_writing(name, 1), nullptr);
    }
}

TEST_F(FileOps, AReadTakesWhatTheFileHoldsAndSaysWhenItFails) {
    write_bytes("CORTO.brk", {1, 2, 3});
    std::unique_ptr<OpenFile> file = file_open("CORTO.brk", "rb");
    ASSERT_NE(file, nullptr);
    // Filled with 9 so that a byte written past the three read would show: the fourth must still
    // be 9.
    uint8_t bytes[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    FileRead read = file_read(*file, bytes);
    EXPECT_EQ(read.count, 3u);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{1, 2, 3, 9}));
    EXPECT_TRUE(file_close(std::move(file)));

    // A regular file whose first bytes cannot be read.
    file = file_open("/proc/self/mem", "rb");
    ASSERT_NE(file, nullptr);
    // The read starts at address 0 of the process, which is not mapped, so it fails though the
    // open succeeded. A count of 0 alone would look like an empty file; failed tells the two
    // apart.
    read = file_read(*file, bytes);
    EXPECT_EQ(read.count, 0u);
    EXPECT_TRUE(read.failed);
    file_close(std::move(file));
}
