/*
 * Checks how a game is written to a file of 81 bytes and read back, and what happens to files,
 * links, pipes and folders that stand in the way. Most tests fill the global game, queue the keys
 * that the messages will ask for, call save or load, and then compare the bytes on disk, the
 * folder's entries and the game. Expected bytes come from game_file_bytes, which does its own
 * arithmetic. Tests use relative names, so the files land in the test's folder. Tests that need
 * root, ACLs or write protection skip themselves where those cannot be had.
 */
#include "game/game_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <map>

#include "console/cp437_text.h"
#include "game/board.h"
#include "game/game.h"
#include "game/record.h"
#include "platform/posix/leftovers.h"
#include "tests/game/game_file_bytes.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"

namespace {

using GameFile = FolderTest;
using Bytes = std::vector<uint8_t>;

// Not a game: a file that the program never writes over.
const Bytes old_content = {'v', 'i', 'e', 'j', 'o'};

// Writes the fields straight into the record, without record_append. The list must hold at least
// move zero, since last is its size less one: two moves give last 1. The current move is given
// apart, so that a test can place it before the last one. Entries after the last keep what they
// held.
void record_moves(const std::vector<Jump>& moves, int16_t current) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Jump& j = moves[i];
        game.record.moves[i] = {j.from_row, j.from_col, j.to_row, j.to_col};
    }
    game.record.last = static_cast<int16_t>(moves.size() - 1);
    game.record.current = current;
}

// The two games differ in time and in moves, so neither can pass for the other. Both are 81 bytes
// long, the length a file must have before a save will write over it.
const Bytes old_game = game_file_bytes(60, {{3, 3, 0, 0}});
const Bytes new_game = game_file_bytes(0, with_removal({3, 3, 0, 0}, {{1, 3, 3, 3}}));

// Gives the moves of new_game but leaves the time alone; the saved bytes equal new_game when
// elapsed_seconds is 0.
void record_new_game() { record_moves(with_removal({3, 3, 0, 0}, {{1, 3, 3, 3}}), 1); }

// On failure the test is marked as failed and the caller gets a structure of zeros.
struct stat stat_of(const char* name) {
    struct stat found {};
    EXPECT_EQ(stat(name, &found), 0) << name;
    return found;
}

// A game in the middle of play, with something in every field a load may touch.
void set_game_in_play() {
    board_reset();
    // Row 6, column 6 is off the board, so these entries belong to no real game. A refused load
    // that had already copied some moves would change them, and expect_game_as would see it.
    for (int i = 0; i < record_capacity; ++i) game.record.moves[i] = {6, 6, 6, 6};
    record_moves({{3, 3, 0, 0}, {1, 3, 3, 3}}, 1);
    // The position after both moves: D4 was taken off, then the peg of row 1 jumped over row 2
    // into it. Rows 1 and 2 of column 3 are empty, D4 is full again, and two pieces are gone.
    board_cell(1, 3) = 0;
    board_cell(2, 3) = 0;
    game.elapsed_seconds = 77;
    game.pieces_removed = 2;
    game.best_today = 9;
    game.cursor_row = 3;
    game.cursor_col = 3;
}

void expect_game_as(const Game& before) {
    EXPECT_EQ(game.board, before.board);
    EXPECT_EQ(game.record.current, before.record.current);
    EXPECT_EQ(game.record.last, before.record.last);
    // The whole array is compared, past the last move too, so that a load that fails halfway
    // cannot leave traces there.
    EXPECT_EQ(std::memcmp(game.record.moves, before.record.moves, sizeof game.record.moves), 0);
    EXPECT_EQ(game.elapsed_seconds, before.elapsed_seconds);
    EXPECT_EQ(game.pieces_removed, before.pieces_removed);
    EXPECT_EQ(game.best_today, before.best_today);
    EXPECT_EQ(game.cursor_row, before.cursor_row);
    EXPECT_EQ(game.cursor_col, before.cursor_col);
}

void expect_loaded(const std::vector<Jump>& moves, int16_t seconds) {
    EXPECT_EQ(game.record.last, static_cast<int16_t>(moves.size() - 1));
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& m = game.record.moves[i];
        EXPECT_EQ((Jump{m.from_row, m.from_col, m.to_row, m.to_col}), moves[i]) << "move " << i;
    }
    // A loaded game stands before its move zero: current is -1, no piece has been removed and each
    // playable cell holds a peg. The moves are there to be replayed, not yet played.
    EXPECT_EQ(game.record.current, -1);
    EXPECT_EQ(game.elapsed_seconds, seconds);
    EXPECT_EQ(game.pieces_removed, 0);
    for (int16_t row = 0; row < 7; ++row)
        for (int16_t col = 0; col < 7; ++col)
            EXPECT_EQ(board_cell(row, col), model_playable(row, col) ? 1 : 0) << cell_name(row, col);
}

// Runs the whole dialogue, so the keys must be queued before the call: 's' or 'n' if the file
// exists, then one to close the message. Enter closes "Partida grabada", but an error takes the
// space bar alone. With no key left the call is still waiting, which is what run_until_waiting is
// for.
void save(std::string_view name) {
    game_file_name = name;
    save_game_file(game_directory, game_file_name, game_extension);
}

void load(std::string_view name) {
    game_file_name = name;
    load_game_file(game_directory, game_file_name, game_extension);
}

// Built from the directory and extension of the moment, so a test sets those two before it asks
// for the path.
std::string path_of(std::string_view name) { return build_game_path(game_directory, name, game_extension); }

// Both messages for a name the program must not touch: each shown at once,
// and each ended by the next key as always.
void expect_refused_for_reading_and_saving(std::string_view name) {
    // A loaded game with a value in each field, so that a refused load which reset or overwrote
    // one of them would show in the comparison.
    set_game_in_play();
    const Game before = game;
    // Each refusal is provoked twice. The first call is stopped at its message so that the text
    // can be read; the second has its key and runs to the end, where the lines must be blank and
    // the game as before.
    run_until_waiting([&] { load(name); });
    EXPECT_EQ(hint_line(0), "El fichero \"" + path_of(name) + "\" no se puede leer");
    scripted::key(key_space);
    load(name);
    expect_status_lines_blank();
    expect_game_as(before);

    // No 's' is queued: a save that asked whether to write over would show its question here
    // instead of the refusal.
    run_until_waiting([&] { save(name); });
    EXPECT_EQ(hint_line(0), "En el fichero \"" + path_of(name) + "\" no se puede grabar");
    scripted::key(key_space);
    save(name);
    expect_status_lines_blank();
    expect_game_as(before);
}

std::filesystem::file_type kind_of(const std::filesystem::path& path) {
    // symlink_status looks at the link itself, so a link is told from the file or device it leads
    // to.
    return std::filesystem::symlink_status(path).type();
}

// Binding makes the socket's entry in the folder, and closing the descriptor does not remove it.
// The address starts as zeros and the copy stops one byte short of the end, so the name stays
// terminated. The name is relative because sun_path is short, about a hundred bytes, and a
// temporary folder's full path might not fit.
void make_socket(const char* name) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// Plain numbers are enough, as chown asks for no account behind them. There are two so that a
// folder and a link in it can belong to different users, neither of them root.
constexpr uid_t another_user = 65534;
constexpr uid_t yet_another_user = 65533;

// A file-size limit (ulimit -f) for the test's own process, lifted when it
// ends. The program ignores the signal of a file grown too large from its
// start, and so does this test meanwhile.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops. A write beyond the limit then fails with an
    // error that the program can report, where the signal's default action would end the test
    // process.
    explicit FileSizeLimit(rlim_t bytes) : previous_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &found);
        rlimit small = found;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // one again without privileges.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        // The limit goes back first: while it is still low, a write must not meet the restored
        // handler.
        setrlimit(RLIMIT_FSIZE, &found);
        std::signal(SIGXFSZ, previous_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*previous_handler)(int);
    rlimit found{};
};

}  // namespace

TEST(CellCode, IsTheRowTimesEightAndTheColumn) {
    EXPECT_EQ(cell_code(0, 0), 0);
    EXPECT_EQ(cell_code(3, 3), 27);
    EXPECT_EQ(cell_code(6, 4), 52);
    // Row and column are not interchangeable: 2 * 8 + 6 is 22, while 6 * 8 + 2 would be 50.
    EXPECT_EQ(cell_code(2, 6), 22);
}

TEST(GamePath, JoinsDirectoryNameAndExtensionAsTyped) {
    EXPECT_EQ(build_game_path("", "PARTIDA", "brk"), "PARTIDA.brk");
    // With no extension the dot is left out too.
    EXPECT_EQ(build_game_path("", "PARTIDA", ""), "PARTIDA");
    EXPECT_EQ(build_game_path("juegos/", "PARTIDA", "brk"), "juegos/PARTIDA.brk");
    EXPECT_EQ(build_game_path("juegos", "PARTIDA", "brk"), "juegosPARTIDA.brk");
}

TEST_F(GameFile, MoveZeroOnlyIsSavedWithEveryLaterByteZero) {
    record_moves({{2, 4, 0, 0}}, 0);
    run_until_waiting([] { save("PARTIDA"); });
    EXPECT_EQ(hint_line(0), "Partida grabada");
    Bytes bytes = read_bytes("PARTIDA.brk");
    // 81 is a header of 17 bytes and two bytes for each of 32 moves: 17 + 2 * 32.
    ASSERT_EQ(bytes.size(), 81u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 14), std::string("Brincaldo 1.1", 14));
    EXPECT_EQ(bytes[16], 0);
    EXPECT_EQ(bytes[17], 2 * 8 + 4);
    EXPECT_EQ(bytes[18], 0);
    // Bytes 19 to 80 are the 62 that belong to moves 1 to 31.
    EXPECT_EQ(Bytes(bytes.begin() + 19, bytes.end()), Bytes(62, 0));
}

TEST_F(GameFile, TheCentreIs27AndThreeHundredSecondsAre1And44) {
    record_moves({{3, 3, 0, 0}}, 0);
    // The time is stored high byte first: 300 is 1 * 256 + 44.
    game.elapsed_seconds = 300;
    scripted::key(key_enter);
    save("PARTIDA");
    Bytes bytes = read_bytes("PARTIDA.brk");
    ASSERT_EQ(bytes.size(), 81u);
    EXPECT_EQ(bytes[14], 1);
    EXPECT_EQ(bytes[15], 44);
    EXPECT_EQ(bytes[17], 27);
    expect_status_lines_blank();
}

TEST_F(GameFile, AWholeGameIsSavedUpToLastWhereverTheCurrentMoveIs) {
    // The player has stepped back to move 5 of 31. The file must still hold the moves up to last,
    // or the ones taken back would be lost.
    record_moves(whole_winning_game, 5);
    game.elapsed_seconds = 1234;
    scripted::key(key_enter);
    save("PARTIDA");
    Bytes bytes = read_bytes("PARTIDA.brk");
    EXPECT_EQ(bytes, game_file_bytes(1234, whole_winning_game));
    EXPECT_EQ(bytes[16], 31);
    // Move 1 starts at 17 + 2 * 1 = 19. Its from-cell is row 1, column 3, so 1 * 8 + 3 = 11, and
    // its to-cell 3 * 8 + 3 = 27.
    EXPECT_EQ(bytes[19], 11) << "B4";
    EXPECT_EQ(bytes[20], 27) << "D4";
    EXPECT_EQ(game.record.current, 5) << "saving does not change the game";
}

TEST_F(GameFile, ASavedGameLoadsBackAtItsInitialPosition) {
    record_moves(whole_winning_game, 10);
    game.elapsed_seconds = 4321;
    scripted::key(key_enter);
    save("PARTIDA");

    set_game_in_play();
    run_until_waiting([] { load("PARTIDA"); });
    EXPECT_EQ(hint_line(0), "Partida leída");
    scripted::key(key_enter);
    // The game is spoilt again before the second load, so the checks below rest on that load alone
    // and not on what the first one left.
    set_game_in_play();
    load("PARTIDA");
    expect_loaded(whole_winning_game, 4321);
    // The day's best and the cursor are not part of the file, so they keep the values of
    // set_game_in_play.
    EXPECT_EQ(game.best_today, 9);
    EXPECT_EQ(game.cursor_row, 3);
    expect_status_lines_blank();
}

// What a browser asks about before its tab is closed.
TEST_F(GameFile, TheMachineIsToldOfMovesNoFileHoldsUntilTheyAreSavedOrAGameIsRead) {
    record_clear();
    EXPECT_FALSE(scripted::unsaved_work_held());
    // These moves go through record_append. The record_moves helper only sets fields, so the
    // machine would hear nothing from it.
    record_append({3, 3, 0, 0});
    EXPECT_TRUE(scripted::unsaved_work_held());
    scripted::key(key_enter);
    save("PARTIDA");
    EXPECT_FALSE(scripted::unsaved_work_held());

    record_append({1, 3, 3, 3});
    EXPECT_TRUE(scripted::unsaved_work_held());
    // No such folder exists, so the save fails and its error waits for the space bar.
    game_directory = "no-hay/";
    scripted::key(key_space);
    save("OTRA");
    EXPECT_TRUE(scripted::unsaved_work_held()) << "a failed save keeps them unsaved";

    game_directory.clear();
    scripted::key(key_enter);
    load("PARTIDA");
    EXPECT_FALSE(scripted::unsaved_work_held());
}

TEST_F(GameFile, FilesThatDoNotHoldAGameAreRefusedAndTheGameIsUntouched) {
    // A valid game to spoil: D4 removed, then three jumps. Move i has its from-cell at byte 17 + 2
    // * i and its to-cell at the next one, and byte 16 is the index of the last move. Lowering
    // byte 16 hides the later moves, so that a case tests the move it changes.
    const std::vector<Jump> three_jumps =
        with_removal({3, 3, 0, 0}, {{1, 3, 3, 3}, {2, 1, 2, 3}, {2, 4, 2, 2}});
    auto changed = [&](std::initializer_list<std::pair<int, uint8_t>> changes) {
        Bytes bytes = game_file_bytes(60, three_jumps);
        for (auto [offset, value] : changes) bytes[offset] = value;
        return bytes;
    };
    auto cut = [&](std::size_t size) {
        Bytes bytes = game_file_bytes(60, three_jumps);
        bytes.resize(size);
        return bytes;
    };
    // Index 31 is the last that fits. Index 32 would have its cells at bytes 81 and 82, past the
    // end of the file and of the 32 moves.
    auto whole_game_with_last = [](uint8_t last) {
        Bytes bytes = game_file_bytes(60, whole_winning_game);
        bytes[16] = last;
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each jump breaks one rule and keeps the others. Move 4, for instance, goes from row 2,
    // column 1, which move 2 left empty, over the peg that move 3 put in column 2, into column 3,
    // which move 3 emptied: only its start is wrong. In the last case 24 bytes remain, so the
    // to-cell of move 3, byte 24, reads as zero, and a later move may not go to cell 0 from there.
    const std::vector<Case> cases = {
        {"another header", changed({{12, '0'}})},
        {"the header without its zero byte", changed({{13, ' '}})},
        {"an empty file", {}},
        {"last index 32 after 32 moves", whole_game_with_last(32)},
        {"last index 255 after 32 moves", whole_game_with_last(255)},
        {"row 7", changed({{16, 0}, {17, 7 * 8 + 3}})},
        {"column 7", changed({{16, 0}, {17, 3 * 8 + 7}})},
        {"a from-cell in row 7", changed({{16, 1}, {19, 7 * 8 + 3}})},
        {"a to-cell in column 7", changed({{16, 1}, {20, 1 * 8 + 7}})},
        // Each bad move below is the last one, so that only it can be refused.
        {"move zero on a corner cell", changed({{16, 0}, {17, 1 * 8 + 1}})},
        {"move zero with a destination", changed({{16, 0}, {18, 1 * 8 + 3}})},
        {"a jump over an empty cell", changed({{16, 2}, {21, 0 * 8 + 3}, {22, 2 * 8 + 3}})},
        {"a jump into a peg", changed({{16, 1}, {19, 0 * 8 + 2}, {20, 2 * 8 + 2}})},
        {"a jump of one cell", changed({{16, 1}, {19, 3 * 8 + 2}, {20, 3 * 8 + 3}})},
        {"a jump of three cells", changed({{16, 1}, {19, 3 * 8 + 0}, {20, 3 * 8 + 3}})},
        {"a jump from an empty cell", changed({{16, 4}, {25, 2 * 8 + 1}, {26, 2 * 8 + 3}})},
        {"a later move as a removal", changed({{16, 1}, {20, 0}})},
        {"too short for its last index", cut(17 + 2 * 3)},
        {"too short by the last to-cell", cut(17 + 2 * 4 - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("MALO.brk", c.bytes);
        // Set afresh for each case, so that damage done by one file is not taken for the starting
        // state of the next.
        set_game_in_play();
        const Game before = game;
        run_until_waiting([] { load("MALO"); });
        EXPECT_EQ(hint_line(0), "El fichero \"MALO.brk\" no contiene una partida.");
        expect_game_as(before);
    }
}

TEST_F(GameFile, FilesThatHoldAGameLoadWithTheirTimeHeldAt32767) {
    const std::vector<Jump> two_jumps = with_removal({3, 3, 0, 0}, {{1, 3, 3, 3}, {2, 1, 2, 3}});
    auto with_size = [](Bytes bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<Jump> moves;
        int16_t seconds;
    };
    // Two bytes can hold up to 65535 seconds but the game keeps a signed 16-bit number, so 32768
    // and above are held at 32767 and never turn negative. The file of 18 bytes stops before move
    // zero's to-cell; the missing byte counts as zero, which is the value a removal must have
    // there.
    const std::vector<Case> cases = {
        {"exactly 81 bytes", game_file_bytes(95, two_jumps), two_jumps, 95},
        {"shorter, all its moves present", with_size(game_file_bytes(95, two_jumps), 17 + 2 * 3), two_jumps,
         95},
        {"only move zero's from-cell", with_size(game_file_bytes(5, {{2, 0, 0, 0}}), 18), {{2, 0, 0, 0}}, 5},
        {"the whole game", game_file_bytes(32767, whole_winning_game), whole_winning_game, 32767},
        {"32768 seconds", game_file_bytes(32768, two_jumps), two_jumps, 32767},
        {"65535 seconds", game_file_bytes(65535, two_jumps), two_jumps, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("BUENO.brk", c.bytes);
        set_game_in_play();
        scripted::key(key_enter);
        load("BUENO");
        expect_loaded(c.moves, c.seconds);
    }
}

TEST_F(GameFile, AFileThatCannotBeReadGivesItsMessageAndLoadsNothing) {
    // An empty regular file; a path that goes through it as if it were a folder cannot be opened.
    write_bytes("PLANO", {});
    struct Case {
        const char* what;
        const char* directory;
        const char* name;
        const char* extension;
        GameFileError error;  // the one message tells both apart only to the program
    };
    const Case cases[] = {
        {"no such file", "", "NADA", "brk", GameFileError::cannot_open},
        {"a file where a folder should be", "", "PLANO/NADA", "brk", GameFileError::cannot_open},
        // A regular file whose first bytes cannot be read.
        {"a read that fails", "/proc/self/", "mem", "", GameFileError::cannot_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_directory = c.directory;
        game_extension = c.extension;
        set_game_in_play();
        const Game before = game;
        run_until_waiting([&] { load(c.name); });
        EXPECT_EQ(hint_line(0), "El fichero \"" + path_of(c.name) + "\" no se puede leer");
        expect_game_as(before);
        scripted::key(key_space);
        // Asked directly, because the screen shows the same words for a file that does not open
        // and for one that opens but fails when read.
        EXPECT_EQ(read_game_record(path_of(c.name)), c.error);
    }
}

TEST_F(GameFile, WhatIsNotARegularFileIsRefusedAtOnceAndLeftAsItWas) {
    // Nobody holds the other end of this one. An ordinary open for reading or writing would block
    // until somebody came, and the test would hang instead of seeing a refusal.
    ASSERT_EQ(mkfifo("TUBO.brk", 0644), 0);
    ASSERT_EQ(mkfifo("LLENO.brk", 0644), 0);
    // Both ends of this FIFO held, with bytes waiting in it: it could be read and written.
    int peer = open("LLENO.brk", O_RDWR | O_NONBLOCK);
    ASSERT_EQ(write(peer, "abc", 3), 3);
    make_socket("ENCHUFE.brk");
    std::filesystem::create_directory("CARPETA.brk");
    // Reading through this link would yield as many zero bytes as were asked for, so the refusal
    // must come from the kind of file and not from a lack of bytes.
    std::filesystem::create_symlink("/dev/zero", "CERO.brk");
    record_moves({{3, 3, 0, 0}}, 0);
    struct Case {
        const char* what;
        const char* directory;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"a FIFO", "", "TUBO", "brk"},
        {"a FIFO with a writer and a reader", "", "LLENO", "brk"},
        {"a socket", "", "ENCHUFE", "brk"},
        {"a folder", "", "CARPETA", "brk"},
        {"a link to a character device", "", "CERO", "brk"},
        {"a character device", "/dev/", "null", ""},
        {"the terminal", "/dev/", "tty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_directory = c.directory;
        game_extension = c.extension;
        expect_refused_for_reading_and_saving(c.name);
    }

    using std::filesystem::file_type;
    // Just the entries made above: the refused saves left no new file and no temporary one.
    EXPECT_EQ(folder_entries(folder),
              (std::vector<std::string>{"CARPETA.brk", "CERO.brk", "ENCHUFE.brk", "LLENO.brk", "TUBO.brk"}));
    EXPECT_EQ(kind_of("TUBO.brk"), file_type::fifo);
    EXPECT_EQ(kind_of("LLENO.brk"), file_type::fifo);
    EXPECT_EQ(kind_of("ENCHUFE.brk"), file_type::socket);
    EXPECT_TRUE(std::filesystem::is_empty("CARPETA.brk"));
    EXPECT_EQ(kind_of("CERO.brk"), file_type::symlink);
    EXPECT_EQ(kind_of("/dev/null"), file_type::character);
    // The buffer is larger than the three bytes that wait, so bytes added by the program would
    // show as well as bytes taken.
    char waiting[8] = {};
    EXPECT_EQ(read(peer, waiting, sizeof waiting), 3) << "nothing was read from the FIFO nor written into it";
    close(peer);
}

namespace {

// A process of its own that waits to open the FIFO, at the end given, and
// then reads or writes one byte through it; its exit status 0 says the byte
// went through, so that the end it waited for was opened by this test alone.
pid_t wait_at_fifo(const char* name, int flags) {
    // The parent returns at once with the child's id; from here on only the child runs.
    pid_t pid = fork();
    if (pid != 0) return pid;
    // With the default action, a child that writes after its reader has gone is ended by the
    // signal, and exit_status reports 128 + 13 = 141 instead of 0.
    signal(SIGPIPE, SIG_DFL);
    // Blocks until somebody opens the other end, which is the state the test wants the child in.
    int fd = open(name, flags);
    char byte = 'w';
    bool through =
        fd >= 0 && (flags == O_WRONLY ? write(fd, &byte, 1) == 1 : read(fd, &byte, 1) == 1 && byte == 'r');
    // Leaves without the normal exit steps, since the child is a copy of the test process and must
    // not flush its output or run its cleanup a second time.
    _exit(through ? 0 : 1);
}

bool in_open(pid_t pid) {
    // The first field is the number of the system call in which the process is blocked. A process
    // that is running shows a word there instead; the number then fails to parse and matches
    // neither open call.
    std::ifstream calls("/proc/" + std::to_string(pid) + "/syscall");
    long call = -1;
    calls >> call;
    return call == SYS_openat || call == SYS_open;
}

// Until the process waits in its open: before, a look at the FIFO could not wake it.
bool comes_to_open(pid_t pid) {
    // Looks every 10 ms, up to 6000 times, so it gives up after about a minute. The last look
    // decides the answer.
    for (int i = 0; i < 6000 && !in_open(pid); ++i) usleep(10'000);
    return in_open(pid);
}

int exit_status(pid_t pid) {
    int status = 0;
    // Waits until the child ends, so its FIFO must have had its other end opened before this is
    // called.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST_F(GameFile, AFifoWhoseOtherEndWaitsIsNeitherOpenedNorWoken) {
    ASSERT_EQ(mkfifo("ESCRIBE.brk", 0644), 0);
    ASSERT_EQ(mkfifo("LEE.brk", 0644), 0);
    pid_t writer = wait_at_fifo("ESCRIBE.brk", O_WRONLY);
    pid_t reader = wait_at_fifo("LEE.brk", O_RDONLY);
    // Both children must be blocked in open before the program runs. One that arrived later could
    // not have been woken, and the test would pass without proving anything.
    EXPECT_TRUE(comes_to_open(writer));
    EXPECT_TRUE(comes_to_open(reader));
    record_moves({{3, 3, 0, 0}}, 0);
    for (const char* name : {"ESCRIBE", "LEE"}) {
        SCOPED_TRACE(name);
        expect_refused_for_reading_and_saving(name);
    }

    // Still blocked after both loads and both saves: had the program opened either FIFO even
    // briefly, that child's open would have returned.
    EXPECT_TRUE(in_open(writer));
    EXPECT_TRUE(in_open(reader));
    // Their other ends opened only now: each byte goes through.
    int from_writer = open("ESCRIBE.brk", O_RDONLY | O_NONBLOCK);
    // A non-blocking open for writing fails when a FIFO has no reader, but the child waiting in
    // its own open counts as one, so this succeeds and releases it.
    int to_reader = open("LEE.brk", O_WRONLY | O_NONBLOCK);
    EXPECT_EQ(write(to_reader, "r", 1), 1);
    EXPECT_EQ(exit_status(writer), 0) << "the waiting writer was woken by the program and lost its byte";
    EXPECT_EQ(exit_status(reader), 0)
        << "the waiting reader was woken by the program and read an end of file";
    char byte = 0;
    // The writer has already ended, but its byte stays in the FIFO because from_writer has been
    // open since before it was written.
    EXPECT_EQ(read(from_writer, &byte, 1), 1);
    EXPECT_EQ(byte, 'w');
    close(from_writer);
    close(to_reader);
}

TEST_F(GameFile, ASaveThroughALinkReplacesOnlyTheRegularFileItReaches) {
    std::filesystem::create_directory("OTRA");
    write_bytes("OTRA/VIEJA.brk", old_game);
    std::filesystem::create_symlink("OTRA/VIEJA.brk", "ENLACE.brk");
    std::filesystem::create_symlink("OTRA/NOHAY.brk", "ROTO.brk");
    // These two links lead to each other, so following them never reaches a file.
    std::filesystem::create_symlink("BUCLE.brk", "VUELTA.brk");
    std::filesystem::create_symlink("VUELTA.brk", "BUCLE.brk");
    std::filesystem::create_symlink("OTRA", "HACIA.brk");
    record_moves({{3, 3, 0, 0}}, 0);

    // The question names the link; the file it leads to is replaced in its own folder.
    run_until_waiting([] { save("ENLACE"); });
    EXPECT_EQ(hint_line(0), "El fichero \"ENLACE.brk\" ya existe. ¿Grabo sobre él?");
    // 's' agrees to write over and Enter closes the message that the game is saved.
    scripted::keys({'s', key_enter});
    save("ENLACE");
    EXPECT_EQ(read_bytes("OTRA/VIEJA.brk"), game_file_bytes(0, {{3, 3, 0, 0}}));

    // A link that leads nowhere makes nothing where it leads; a loop or a
    // link to a folder is no file at all.
    for (const char* name : {"ROTO", "BUCLE", "HACIA"}) {
        SCOPED_TRACE(name);
        run_until_waiting([&] { save(name); });
        EXPECT_EQ(hint_line(0), std::string("En el fichero \"") + name + ".brk\" no se puede grabar");
    }
    const std::vector<std::string> links = {"BUCLE.brk", "ENLACE.brk", "HACIA.brk", "ROTO.brk", "VUELTA.brk"};
    // A save that put its new file in place of the name typed, and not of the file reached, would
    // have turned the link into a regular file.
    for (const std::string& link : links) EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    EXPECT_EQ(folder_entries(folder), (std::vector<std::string>{"BUCLE.brk", "ENLACE.brk", "HACIA.brk",
                                                                "OTRA", "ROTO.brk", "VUELTA.brk"}));
    EXPECT_EQ(folder_entries("OTRA"), std::vector<std::string>{"VIEJA.brk"});
}

TEST_F(GameFile, ALinkPlantedInASharedFolderByAnotherUserIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "links of other users' need root";
    // Whatever fs.protected_symlinks says: the program follows such a link
    // itself, one step at a time, so the kernel never follows it.
    // A sticky folder that anyone may write in, as /tmp, of a user's of its
    // own. In it, links to files of ours that each may follow or not.
    std::filesystem::create_directory("COMUN");
    ASSERT_EQ(chown("COMUN", yet_another_user, yet_another_user), 0);
    // 01777 is write permission for everybody plus the sticky bit, under which an entry may be
    // removed or renamed only by its owner, the folder's owner or root.
    std::filesystem::permissions("COMUN", std::filesystem::perms(01777));
    struct Link {
        const char* name;
        uid_t owner;
        const char* target;
    };
    const Link planted[] = {
        {"PARTIDA.brk", another_user, "VICTIMA"},
        {"NUEVA.brk", another_user, "NUEVA"},  // a name of ours that is free
        // Our own link, through another user's beside it.
        {"MIA.brk", 0, "COMUN/PLANTADA"},
        {"PLANTADA", another_user, "VICTIMA"},
    };
    const Link followed[] = {{"SUYA.brk", yet_another_user, "DEL_DUENO.brk"},
                             {"NUESTRA.brk", 0, "PROPIA.brk"}};
    // The targets are full paths, since a relative one would be looked up from inside COMUN, where
    // the link lies.
    for (const auto& links : {std::span<const Link>(planted), std::span<const Link>(followed)}) {
        for (const Link& link : links) {
            std::filesystem::create_symlink(folder / link.target, std::string("COMUN/") + link.name);
            // lchown changes the owner of the link itself; chown would go through it to the
            // target.
            ASSERT_EQ(lchown((std::string("COMUN/") + link.name).c_str(), link.owner, link.owner), 0);
        }
    }
    for (const char* file : {"VICTIMA", "DEL_DUENO.brk", "PROPIA.brk"}) write_bytes(file, old_game);
    record_new_game();

    game_directory = "COMUN/";
    for (const char* name : {"PARTIDA", "NUEVA", "MIA"}) {
        SCOPED_TRACE(name);
        expect_refused_for_reading_and_saving(name);
    }
    EXPECT_EQ(read_bytes("VICTIMA"), old_game);
    // The link's target was free. A save that followed the link would have created the file there,
    // under a name of another user's choosing.
    EXPECT_FALSE(std::filesystem::exists(folder / "NUEVA"));

    // The folder's owner's links and ours are followed, as the kernel follows them.
    record_new_game();
    game.elapsed_seconds = 0;
    for (const char* name : {"SUYA", "NUESTRA"}) {
        SCOPED_TRACE(name);
        scripted::keys({'s', key_enter});
        save(name);
        scripted::key(key_enter);
        load(name);
        // The load leaves current at -1, but a save goes by last, so the next link is given the
        // same bytes.
        expect_loaded(with_removal({3, 3, 0, 0}, {{1, 3, 3, 3}}), 0);
    }
    EXPECT_EQ(read_bytes("DEL_DUENO.brk"), new_game);
    EXPECT_EQ(read_bytes("PROPIA.brk"), new_game);
    EXPECT_EQ(folder_entries("COMUN"), (std::vector<std::string>{"MIA.brk", "NUESTRA.brk", "NUEVA.brk",
                                                                 "PARTIDA.brk", "PLANTADA", "SUYA.brk"}));
}

TEST_F(GameFile, ADirectoryWithoutItsSeparatorRunsIntoTheName) {
    std::filesystem::create_directory("juegos");
    record_moves({{3, 3, 0, 0}}, 0);
    // Two new files, so one key each to close the message and no question.
    scripted::keys({key_enter, key_enter});
    game_directory = "juegos";
    // Lands beside the folder as juegosPARTIDA.brk, because the path is joined without adding a
    // separator.
    save("PARTIDA");
    game_directory = "juegos/";
    save("PARTIDA");
    EXPECT_EQ(folder_entries(folder), (std::vector<std::string>{"juegos", "juegosPARTIDA.brk"}));
    EXPECT_EQ(folder_entries("juegos"), std::vector<std::string>{"PARTIDA.brk"});

    game_extension = "";
    scripted::key(key_enter);
    save("OTRA");
    EXPECT_EQ(folder_entries("juegos"), (std::vector<std::string>{"OTRA", "PARTIDA.brk"}));
}

TEST_F(GameFile, ANameWithAnAccentedLetterIsAFileWithThatLetter) {
    record_moves(whole_winning_game, 31);
    scripted::key(key_enter);
    // The program holds names in code page 437, where Ñ is a single byte; on disk the name must be
    // UTF-8, as the plain literals below are.
    save("MAÑANA"_cp);
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"MAÑANA.brk"});
    EXPECT_EQ(read_bytes("MAÑANA.brk"), game_file_bytes(0, whole_winning_game));
    scripted::key(key_enter);
    load("MAÑANA"_cp);
    expect_loaded(whole_winning_game, 0);
}

TEST_F(GameFile, WritingOverDeclinedLeavesTheFileAndShowsNothingMore) {
    write_bytes("PARTIDA.brk", old_game);
    record_moves({{3, 3, 0, 0}}, 0);
    run_until_waiting([] { save("PARTIDA"); });
    EXPECT_EQ(hint_line(0), "El fichero \"PARTIDA.brk\" ya existe. ¿Grabo sobre él?");
    // One key is enough: after a refusal to write over, no message follows that would need
    // another.
    scripted::key('n');
    save("PARTIDA");
    EXPECT_EQ(read_bytes("PARTIDA.brk"), old_game);
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"PARTIDA.brk"});
    expect_status_lines_blank();
}

TEST_F(GameFile, WritingOverKeepsThePermissionsAndReplacesTheTargetOfALink) {
    write_bytes("PARTIDA.brk", old_game);
    // 0640 is not what a new file gets under the common mask 022, which is 0644, so finding it
    // afterwards shows that the old permissions were carried over.
    std::filesystem::permissions("PARTIDA.brk", std::filesystem::perms(0640));
    std::filesystem::create_symlink("PARTIDA.brk", "ENLACE.brk");
    record_moves({{3, 3, 0, 0}}, 0);
    scripted::keys({'s', key_enter});
    save("ENLACE");
    EXPECT_EQ(read_bytes("PARTIDA.brk"), game_file_bytes(0, {{3, 3, 0, 0}}));
    EXPECT_TRUE(std::filesystem::is_symlink("ENLACE.brk"));
    EXPECT_EQ(std::filesystem::status("PARTIDA.brk").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(folder_entries(folder), (std::vector<std::string>{"ENLACE.brk", "PARTIDA.brk"}));

    // A new file starts from 0666, and taking away 027 leaves 0640. The mask belongs to the whole
    // process, so it is put back right after the save and before the checks.
    mode_t mask = umask(027);
    scripted::key(key_enter);
    save("NUEVA");
    umask(mask);
    EXPECT_EQ(std::filesystem::status("NUEVA.brk").permissions(), std::filesystem::perms(0640))
        << "a new file gets the usual permissions";
}

TEST_F(GameFile, AFailedSaveSaysSoAndLeavesTheOldFileAndNoTemporaryFile) {
    write_bytes("PLANO", {});
    std::filesystem::create_directory("CARPETA.brk");
    write_bytes("PARTIDA.brk", old_game);
    record_moves(whole_winning_game, 31);
    struct Case {
        const char* directory;
        const char* name;
    };
    // Three ways to fail before a byte is written: the folder does not exist, a regular file
    // stands where the folder should be, and a folder already has the game's own name.
    for (const Case& c : {Case{"NOHAY/", "PARTIDA"}, Case{"PLANO/", "PARTIDA"}, Case{"", "CARPETA"}}) {
        SCOPED_TRACE(std::string(c.directory) + c.name);
        game_directory = c.directory;
        run_until_waiting([&] { save(c.name); });
        EXPECT_EQ(hint_line(0),
                  std::string("En el fichero \"") + c.directory + c.name + ".brk\" no se puede grabar");
        EXPECT_EQ(folder_entries(folder), (std::vector<std::string>{"CARPETA.brk", "PARTIDA.brk", "PLANO"}));
        EXPECT_TRUE(std::filesystem::is_empty("CARPETA.brk"));
    }

    // A write that stops short, as on a full disk.
    game_directory = "";
    // The old file has a game's length, so the save asks first; this key lets it go on to the
    // write that fails.
    scripted::key('s');
    {
        // 40 bytes let a write of 81 begin but not finish. The limit ends with the block, so the
        // checks below run without it.
        FileSizeLimit limit(40);
        run_until_waiting([] { save("PARTIDA"); });
    }
    EXPECT_EQ(hint_line(0), "En el fichero \"PARTIDA.brk\" no se puede grabar");
    EXPECT_EQ(read_bytes("PARTIDA.brk"), old_game);
    EXPECT_EQ(folder_entries(folder), (std::vector<std::string>{"CARPETA.brk", "PARTIDA.brk", "PLANO"}));
}

TEST_F(GameFile, AFileThatIsNotAGamesLengthIsNeverWrittenOver) {
    // One byte too many, 82, although the first 81 are a valid game: a good beginning is not
    // enough to be written over.
    Bytes longer = old_game;
    longer.push_back(0);
    write_bytes("CORTA.brk", old_content);
    write_bytes("VACIA.brk", {});
    write_bytes("LARGA.brk", longer);
    write_bytes("DIARIO", Bytes(5000, 'd'));
    // Through a link the length that counts is the target's, here 5000 bytes.
    std::filesystem::create_symlink("DIARIO", "ENLACE.brk");
    record_new_game();
    for (const char* name : {"CORTA", "VACIA", "LARGA", "ENLACE"}) {
        SCOPED_TRACE(name);
        run_until_waiting([&] { save(name); });
        EXPECT_EQ(hint_line(0), std::string("En el fichero \"") + name + ".brk\" no se puede grabar")
            << "refused at once, not asked about";
    }
    EXPECT_EQ(read_bytes("CORTA.brk"), old_content);
    EXPECT_TRUE(read_bytes("VACIA.brk").empty());
    EXPECT_EQ(read_bytes("LARGA.brk"), longer);
    EXPECT_EQ(read_bytes("DIARIO"), Bytes(5000, 'd'));
    EXPECT_EQ(folder_entries(folder),
              (std::vector<std::string>{"CORTA.brk", "DIARIO", "ENLACE.brk", "LARGA.brk", "VACIA.brk"}));
}

namespace {

// An access or default ACL as the file system holds it (the kernel's form of
// the attribute): a version, then each entry's tag, permissions and id.
struct AclEntry {
    uint16_t tag;
    uint16_t permissions;
    uint32_t id = 0xFFFFFFFF;  // none: the owner's, the group's, the mask, the others'
};
constexpr uint16_t acl_owner = 0x01, acl_user = 0x02, acl_group = 0x04, acl_mask = 0x10, acl_others = 0x20;

// Numbers go low byte first, so the version 2 becomes 2, 0, 0, 0. Each entry adds eight bytes:
// five entries make 4 + 5 * 8 = 44. The kernel refuses entries out of order, so they are given as
// owner, named user, group, mask, others.
std::string acl_value(std::initializer_list<AclEntry> entries) {
    auto put = [](std::string& value, uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i) value += static_cast<char>(number >> (8 * i) & 0xFF);
    };
    std::string value;
    put(value, 2, 4);
    for (const AclEntry& entry : entries) {
        put(value, entry.tag, 2);
        put(value, entry.permissions, 2);
        put(value, entry.id, 4);
    }
    return value;
}

// With flags 0 the attribute is created or replaced. On false, errno still tells the reason and
// the callers print it.
bool set_attribute(const char* path, const char* name, const std::string& value) {
    return setxattr(path, name, value.data(), value.size(), 0) == 0;
}

// A file's extended attributes but the system's own labels (security.*).
std::map<std::string, std::string> attributes_of(const char* path) {
    std::string names(65536, '\0');
    ssize_t size = listxattr(path, names.data(), names.size());
    EXPECT_GE(size, 0) << path;
    names.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    std::map<std::string, std::string> attributes;
    // The list holds names that each end in a zero byte. For two names of six letters, start goes
    // 0, 7, 14, and 14 is the size, which ends the loop.
    for (std::size_t start = 0; start < names.size(); start = names.find('\0', start) + 1) {
        std::string name = names.c_str() + start;
        if (name.starts_with("security.")) continue;
        std::string value(65536, '\0');
        ssize_t length = getxattr(path, name.c_str(), value.data(), value.size());
        value.resize(static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
        attributes[name] = value;
    }
    return attributes;
}

}  // namespace

// Run by root too, as an unprivileged user (tests/unprivileged.sh).
TEST_F(GameFile, SavingOverOnesOwnFileKeepsItsAclAndAttributesAndNeverWidensTheGroup) {
    // 0640, and another user given rw: the group's bits show the ACL's mask, rw-.
    const std::string own_acl = acl_value(
        {{acl_owner, 6}, {acl_user, 6, another_user}, {acl_group, 4}, {acl_mask, 6}, {acl_others, 0}});
    // A folder whose default ACL would give any new file entries of its own.
    std::filesystem::create_directory("COMPARTIDA");
    const std::string folder_acl = acl_value(
        {{acl_owner, 7}, {acl_user, 7, yet_another_user}, {acl_group, 5}, {acl_mask, 7}, {acl_others, 0}});
    if (!set_attribute("COMPARTIDA", "system.posix_acl_default", folder_acl))
        GTEST_SKIP() << "this file system keeps no ACLs: " << std::strerror(errno);
    const char* paths[] = {"PARTIDA.brk", "COMPARTIDA/PROPIA.brk", "COMPARTIDA/SIN.brk"};
    for (const char* path : paths) {
        write_bytes(path, old_game);
        // The file as made in the folder took the folder's; its own is none, or ours.
        removexattr(path, "system.posix_acl_access");
        ASSERT_EQ(chmod(path, 0640), 0);
    }
    for (const char* path : {"PARTIDA.brk", "COMPARTIDA/PROPIA.brk"}) {
        // Set after chmod, because on a file that has an ACL chmod changes the mask in place of
        // the group's entry. From here the mode reads 0660, though the group's own entry grants
        // reading only. A save that copied the mode without the ACL would give the group write
        // permission.
        ASSERT_TRUE(set_attribute(path, "system.posix_acl_access", own_acl)) << std::strerror(errno);
        if (!set_attribute(path, "user.nota", "la del martes"))
            GTEST_SKIP() << "this file system keeps no user attributes: " << std::strerror(errno);
    }
    record_new_game();
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const struct stat before = stat_of(path);
        const auto attributes_before = attributes_of(path);
        std::string name(path);
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the directory is empty.
        game_directory = name.substr(0, name.rfind('/') + 1);
        scripted::keys({'s', key_enter});
        // The 4 is the length of ".brk". For COMPARTIDA/SIN.brk that is 18 - 11 - 4 = 3
        // characters, SIN.
        save(name.substr(game_directory.size(), name.size() - game_directory.size() - 4));
        EXPECT_EQ(read_bytes(path), new_game);
        // A different inode shows that the file was replaced and not rewritten, so its mode and
        // attributes had to be copied to the new one.
        EXPECT_NE(stat_of(path).st_ino, before.st_ino) << "a new file, of its own";
        EXPECT_EQ(stat_of(path).st_mode, before.st_mode);
        EXPECT_EQ(attributes_of(path), attributes_before);
    }
    // The new file is made in a folder whose default ACL is handed to new files; one that had no
    // ACL before must not come out with that one.
    EXPECT_EQ(attributes_of("COMPARTIDA/SIN.brk").count("system.posix_acl_access"), 0u);
    EXPECT_EQ(attributes_of("PARTIDA.brk").at("user.nota"), "la del martes");
}

// Run by root too, as an unprivileged user (tests/unprivileged.sh).
TEST_F(GameFile, AWriteProtectedFileIsNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "write protection does not hold for root";
    write_bytes("PARTIDA.brk", old_game);
    std::filesystem::permissions("PARTIDA.brk", std::filesystem::perms(0444));
    record_moves({{3, 3, 0, 0}}, 0);
    // No key is queued, so the refusal comes before the question about writing over.
    run_until_waiting([] { save("PARTIDA"); });
    EXPECT_EQ(hint_line(0), "En el fichero \"PARTIDA.brk\" no se puede grabar");
    EXPECT_EQ(read_bytes("PARTIDA.brk"), old_game);
}

TEST_F(GameFile, WritingOverAFileWithOtherNamesWritesItInPlaceSoThatEveryNameHoldsTheNewGame) {
    write_bytes("PARTIDA.brk", old_game);
    std::filesystem::create_hard_link("PARTIDA.brk", "OTRO.brk");
    // Replacing the file would give PARTIDA.brk a new inode and leave OTRO.brk with the old game.
    // The same inode with two names shows it was written in place.
    ino_t inode = stat_of("PARTIDA.brk").st_ino;
    record_new_game();
    scripted::keys({'s', key_enter});
    save("PARTIDA");
    EXPECT_EQ(read_bytes("PARTIDA.brk"), new_game);
    EXPECT_EQ(read_bytes("OTRO.brk"), new_game);
    EXPECT_EQ(stat_of("PARTIDA.brk").st_ino, inode);
    EXPECT_EQ(stat_of("PARTIDA.brk").st_nlink, 2u);
    EXPECT_EQ(folder_entries(folder), (std::vector<std::string>{"OTRO.brk", "PARTIDA.brk"}));

    // Under a file-size limit that one write would run into, it would stop
    // short and leave the file torn: refused, every name holding the game before.
    record_moves({{3, 3, 0, 0}}, 0);
    // A write in place has no old copy to fall back on, so the 81 bytes must be weighed against
    // the limit of 40 before the first one is written.
    scripted::key('s');
    {
        FileSizeLimit limit(40);
        run_until_waiting([] { save("PARTIDA"); });
    }
    EXPECT_EQ(hint_line(0), "En el fichero \"PARTIDA.brk\" no se puede grabar");
    EXPECT_EQ(read_bytes("PARTIDA.brk"), new_game);
    EXPECT_EQ(read_bytes("OTRO.brk"), new_game);
}

TEST_F(GameFile, SavingOverAnotherUsersFileKeepsItTheirsAndDropsASetuidBit) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of another user's, written over, needs root";
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        mode_t kept_mode;
    };
    // In the second case the file is root's own and only its group is foreign. In the third, 04750
    // must lose its setuid bit and keep 0750, the rest of the mode.
    const Case cases[] = {
        {"AJENA", another_user, another_user, 0640, 0640},
        {"GRUPO", 0, another_user, 0660, 0660},
        {"SETUID", another_user, another_user, 04750, 0750},
    };
    record_new_game();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string(c.name) + ".brk";
        write_bytes(path, old_game);
        // The owner is changed before the mode, because chown may clear a setuid bit that was
        // already set.
        ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        ino_t inode = stat_of(path.c_str()).st_ino;
        scripted::keys({'s', key_enter});
        save(c.name);
        struct stat after = stat_of(path.c_str());
        EXPECT_EQ(read_bytes(path), new_game);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.kept_mode);
        // The same inode: the file was written in place, which is how it stays its owner's.
        EXPECT_EQ(after.st_ino, inode);
    }
    EXPECT_EQ(folder_entries(folder), (std::vector<std::string>{"AJENA.brk", "GRUPO.brk", "SETUID.brk"}));
}

namespace {

// A file as a save cut short leaves it, its time put back by the seconds given.
void leave_behind(const std::string& name, int seconds_ago) {
    write_bytes(name, old_game);
    // Counted back from the time the file has just been given, so no other clock has to agree with
    // the file system's.
    auto when = std::filesystem::last_write_time(name) - std::chrono::seconds(seconds_ago);
    std::filesystem::last_write_time(name, when);
}

}  // namespace

TEST_F(GameFile, ASaveRemovesTheHiddenFilesThatSavesCutShortLeftIfTheyAreTheUsersAndAMinuteOld) {
    // Made as a save makes them.
    const std::string old_leftover = temporary_name("VIEJA.brk");
    const std::string young_leftover = temporary_name("PARTIDA.brk");
    std::string misspelt = temporary_name("X.brk");
    // The last character becomes another letter, 'a' turning into 'b' and anything else into 'a'.
    // The file has to survive, so looking like a temporary name is not enough to be removed.
    misspelt.back() = misspelt.back() == 'a' ? 'b' : 'a';
    std::vector<std::string> kept = {young_leftover, misspelt,
                                     // Hidden files of the user's that only look so.
                                     ".vimrc.brincaldo-config", ".real.brk.brincaldo-backup",
                                     ".a.brincaldo-AAAAAA", "...brincaldo-AAAAAA", ".bashrc.backup",
                                     "PARTIDA.brk.Ab3dE9", ".X.brincaldo-123",
                                     // Made as a save makes them, but no file of a save's.
                                     temporary_name("ENLACE.brk"), temporary_name("CARPETA.brk")};
    // 90 seconds is past the minute and 30, below, is not: the first file must go and the second
    // stay.
    leave_behind(old_leftover, 90);
    leave_behind(temporary_name("OTRA"), 3600);
    leave_behind(young_leftover, 30);  // a save that may still be running
    // Entries 1 to 8 are regular files, all an hour old, so it is their names that keep them.
    // Entry 0 is the young one made above, and 9 and 10 are made below as a link and a folder.
    for (std::size_t i = 1; i < 9; ++i) leave_behind(kept[i], 3600);
    std::filesystem::create_symlink(old_leftover, kept[9]);
    std::filesystem::create_directory(kept[10]);
    // Making the folder gave it the present time. With an hour-old time, its being a folder is
    // what keeps it, not its age.
    std::filesystem::last_write_time(kept[10], std::filesystem::last_write_time(kept[1]));
    if (geteuid() == 0) {
        kept.push_back(temporary_name("AJENA.brk"));
        leave_behind(kept.back(), 3600);
        // Another user's file, with a proper name and old enough, stays because of its owner. Only
        // root can set this up.
        ASSERT_EQ(chown(kept.back().c_str(), another_user, another_user), 0);
    }
    record_new_game();
    scripted::key(key_enter);
    save("NUEVA");
    kept.push_back("NUEVA.brk");
    // Sorted to match the order in which folder_entries lists names. The two old leftovers are
    // absent from the list, so the comparison also shows that they were removed.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(folder_entries(folder), kept);
}
