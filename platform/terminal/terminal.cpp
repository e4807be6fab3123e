// Taking the terminal with curses and giving it back as it was found, on
// every way out: a normal end, exit(), a fatal signal, std::terminate or a
// stop (Ctrl-Z).
#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <string>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_session.h"

namespace terminal {

volatile std::sig_atomic_t resize_pending = 0;
volatile std::sig_atomic_t resume_pending = 0;
volatile std::sig_atomic_t repaint_pending = 0;

namespace {

SCREEN* screen = nullptr;
FILE* terminal_in = nullptr;
FILE* terminal_out = nullptr;
int in_fd = STDIN_FILENO;
int out_fd = STDOUT_FILENO;
termios found_termios{};
bool is_active = false;
bool is_utf8 = false;
Colours colour_set = Colours::none;
std::terminate_handler previous_terminate = nullptr;

// What a signal handler needs to give the terminal back without curses, which
// is not safe to call there: the found terminal modes and the bytes that undo
// curses' own (attributes, keypad, cursor, alternate screen).
volatile std::sig_atomic_t terminal_taken = 0;
char restore_bytes[512];
size_t restore_length = 0;
std::string before_leaving;

constexpr int stopping_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int fatal_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

int hold_depth = 0;
sigset_t mask_before_hold;

void write_all(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

// Async-signal-safe. True if the terminal was ours until now.
bool give_back_raw() {
    if (!terminal_taken) return false;
    terminal_taken = 0;
    write_all(out_fd, restore_bytes, restore_length);
    tcsetattr(in_fd, TCSANOW, &found_termios);
    return true;
}

// A stack of its own for the fatal signals, so that a stack overflow can still restore.
alignas(16) char fatal_signal_stack[64 * 1024];

void set_handler(int sig, void (*handler)(int), int flags = 0) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int held : stopping_signals) sigaddset(&action.sa_mask, held);
    action.sa_flags = SA_RESTART | flags;
    sigaction(sig, &action, nullptr);
}

void die_by(int sig) {
    signal(sig, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(sig);
    _exit(128 + sig);
}

void on_ending_signal(int sig) {
    give_back_raw();
    die_by(sig);
}

void on_stop(int) {
    int saved_errno = errno;
    bool was_ours = give_back_raw();
    signal(SIGTSTP, SIG_DFL);
    sigset_t just_stop;
    sigemptyset(&just_stop);
    sigaddset(&just_stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &just_stop, nullptr);
    raise(SIGTSTP);
    // Continued.
    set_handler(SIGTSTP, on_stop);
    if (was_ours) resume_pending = 1;
    errno = saved_errno;
}

void on_continue(int) {
    repaint_pending = 1;
    resize_pending = 1;
}

void on_resize(int) { resize_pending = 1; }

void on_terminate() {
    give_back_raw();
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

void give_back_at_exit() { leave(); }

void install_handlers() {
    for (int sig : ending_signals) {
        struct sigaction found {};
        sigaction(sig, nullptr, &found);
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        if (found.sa_handler != SIG_IGN) set_handler(sig, on_ending_signal);
    }
    stack_t alternate{};
    alternate.ss_sp = fatal_signal_stack;
    alternate.ss_size = sizeof fatal_signal_stack;
    sigaltstack(&alternate, nullptr);
    for (int sig : fatal_signals) set_handler(sig, on_ending_signal, SA_ONSTACK);
    struct sigaction found_stop {};
    sigaction(SIGTSTP, nullptr, &found_stop);
    if (found_stop.sa_handler != SIG_IGN) set_handler(SIGTSTP, on_stop);
    set_handler(SIGCONT, on_continue);
    set_handler(SIGWINCH, on_resize);
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "brincaldo: %s\n", message.c_str());
    std::exit(1);
}

void open_terminal() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        terminal_in = stdin;
        terminal_out = stdout;
        return;
    }
    // Redirected input or output: the terminal is still the controlling one.
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (tty == nullptr) fail("hace falta un terminal");
    terminal_in = terminal_out = tty;
}

// A terminfo string without its padding ($<5>), which only curses' own output understands.
std::string capability(const char* name) {
    const char* text = tigetstr(name);
    std::string bytes;
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return bytes;
    for (const char* p = text; *p != '\0'; ++p) {
        const char* padding_end = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
        if (padding_end != nullptr)
            p = padding_end;
        else
            bytes += *p;
    }
    return bytes;
}

// The alternate screen blanked in the terminal's default colours before it is
// left: a terminal that resized it (tmux) may otherwise carry its black lines
// over to the shell's screen.
std::string blank_alternate_screen() {
    if (capability("smcup").empty() || capability("rmcup").empty()) return {};
    return capability("sgr0") + capability("op") + capability("clear");
}

void prepare_restore_bytes() {
    before_leaving = blank_alternate_screen();
    // CAN first: it ends an escape sequence a crash may have cut short.
    std::string bytes = "\x18" + before_leaving;
    for (const char* name : {"sgr0", "op", "rmkx", "cnorm", "rmcup"}) bytes += capability(name);
    restore_length = std::min(bytes.size(), sizeof restore_bytes);
    std::memcpy(restore_bytes, bytes.data(), restore_length);
}

void set_input_modes() {
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(escape_delay_ms);
    // Ctrl-S and Ctrl-Q are keys of the program, not flow control.
    termios modes{};
    if (tcgetattr(in_fd, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(in_fd, TCSANOW, &modes);
    }
    def_prog_mode();
}

void set_up_colours() {
    if (!has_colors() || start_color() != OK) return;
    if (COLORS >= 16 && COLOR_PAIRS >= colour_pairs_needed(true))
        colour_set = Colours::sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= colour_pairs_needed(false))
        colour_set = Colours::eight;
    else
        return;
    bool sixteen = colour_set == Colours::sixteen;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int attribute = 0; attribute < 128; ++attribute) {
        CursesColour colour = curses_colour_for(static_cast<uint8_t>(attribute), sixteen);
        int pair = colour_pair_number(colour, sixteen);
        if (pair != 0) init_pair(static_cast<short>(pair), colour.foreground, colour.background);
    }
}

void start() {
    std::setlocale(LC_ALL, "");
    // The program formats its own numbers; only the character set is the user's.
    std::setlocale(LC_NUMERIC, "C");
    is_utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    open_terminal();
    in_fd = fileno(terminal_in);
    out_fd = fileno(terminal_out);
    if (tcgetattr(in_fd, &found_termios) != 0) fail("hace falta un terminal");
    // Before curses starts, so that it leaves these signals to us.
    install_handlers();
    screen = newterm(nullptr, terminal_out, terminal_in);
    if (screen == nullptr) {
        const char* type = std::getenv("TERM");
        fail(std::string("tipo de terminal desconocido: TERM=") + (type != nullptr ? type : ""));
    }
    prepare_restore_bytes();
    terminal_taken = 1;
    set_input_modes();
    set_up_colours();
    std::atexit(give_back_at_exit);
    previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace

void hold_signals() {
    if (hold_depth++ > 0) return;
    sigset_t held;
    sigemptyset(&held);
    for (int sig : stopping_signals) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &mask_before_hold);
}

void release_signals() {
    if (--hold_depth > 0) return;
    sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

bool active() { return is_active; }
int input_fd() { return in_fd; }
int output_fd() { return out_fd; }
bool utf8() { return is_utf8; }
Colours colours() { return colour_set; }

void enter() {
    if (is_active) return;
    with_signals_held([] {
        if (screen == nullptr) {
            start();
        } else {
            terminal_taken = 1;
            refresh();  // the first refresh after endwin puts curses' modes back
        }
        is_active = true;
        repaint_pending = 1;
    });
}

void leave() {
    if (!is_active) return;
    with_signals_held([] {
        write_all(out_fd, before_leaving.data(), before_leaving.size());
        endwin();
        terminal_taken = 0;
        resume_pending = 0;
        is_active = false;
    });
}

void reenter_after_stop() {
    if (!is_active || terminal_taken) return;
    with_signals_held([] {
        terminal_taken = 1;
        reset_prog_mode();
        std::string enter_alternate = capability("smcup");
        write_all(out_fd, enter_alternate.data(), enter_alternate.size());
        // The raw restore showed the cursor; make curses send its own state again.
        int was = curs_set(1);
        if (was != ERR && was != 1) curs_set(was);
        repaint_pending = 1;
    });
}

}  // namespace terminal
