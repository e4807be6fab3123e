// Taking the terminal and giving it back as it was found, on every way out:
// a normal end, exit(), a signal that ends the program, a crash,
// std::terminate or a stop; and the waits, the one place where the signals
// that stop the program or resize its window are let in. A signal that ends
// it is let in anywhere, however long the program works without waiting.
#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <string>
#include <utility>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/kitty_keys.h"
#include "platform/terminal/mouse_report.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_type.h"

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
termios found_modes{};
termios program_modes{};
bool is_active = false;
bool is_utf8 = false;
bool is_console = false;  // a Linux virtual console
ColourDepth depth = ColourDepth::monochrome;
std::terminate_handler previous_terminate = nullptr;

// What a signal handler needs to give the terminal back without curses, which
// is not safe to call there: the found terminal modes and the bytes that undo
// the program's own (attributes, keypad, cursor and its style, alternate screen).
volatile std::sig_atomic_t terminal_taken = 0;
volatile std::sig_atomic_t tone_sounding = 0;
char restore_bytes[512];
size_t restore_length = 0;
volatile std::sig_atomic_t restore_ends_reports = 0;  // the bytes switch the mouse off
std::string take_back_bytes;
std::string block_cursor;      // the PC's cursor style, where the terminal's own can be given back
bool mouse_reporting = false;  // asked of the terminal, and so in the bytes above
// The keyboard as the program asks for it, and as it was found: kitty's
// protocol pushed and popped, or xterm's Alt as ESC and the key.
bool speaks_keyboard_protocol = false;
std::string keyboard_taken;
std::string keyboard_given_back;
TypedAhead typed_ahead;  // before the answers
// GNU screen holds a lone ESC back while it reports the mouse: no mouse there,
// nor in a tmux inside it, which passes the mouse on to screen.
bool under_gnu_screen = false;

// Signals whose default ends the program and that come from outside it; the
// real-time ones join them at start.
constexpr int ending_signals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGXCPU, SIGSTKFLT, SIGPWR,  SIGIO};
// Signals that what the program itself does raises, where it stands: a fault,
// abort(), a trap, a forbidden system call, a closed pipe.
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGPIPE};
// A crash of these at an instruction repeats when the handler returns.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

sigset_t held_signals;     // blocked except while the program waits
sigset_t wait_mask;        // the mask the program came with
sigset_t handled_signals;  // all the program handles, blocked while one handler runs
std::array<struct sigaction, NSIG> previous_actions{};

static_assert(std::atomic<int64_t>::is_always_lock_free, "the stop accounting runs in signal handlers");
std::atomic<int64_t> stopped_total{0};

// A wrapper script in the program's own process group (bash -c 'brincaldo;
// exit $?') may be stopped alone, and its shell then takes the terminal with
// no word to the program: nothing wakes a wait of the program's then (input
// the shell reads first wakes no poll), so there its waits look this often.
bool shares_job_with_parent = false;
constexpr int64_t background_look_ns = 250'000'000;
std::atomic<int64_t> wait_began{0};
volatile std::sig_atomic_t stop_counted = 0;  // by the Ctrl-Z handler

void write_all(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void write_all(int fd, const std::string& bytes) { write_all(fd, bytes.data(), bytes.size()); }

// Why the terminal is given back: the program ends, and whatever runs next
// waits for that; or it stops, and the shell may not wait for it at all,
// having taken the terminal as soon as a script that shares the job stopped.
enum class GivingBack { at_end, at_stop };

// Async-signal-safe. Mouse reports the terminal sent before it read that they
// are off (the release of the click that quit, often in the same write as its
// press) are dropped with any keys still unread, so that none of them reaches
// the shell. At the end the program waits for those still on their way; at a
// stop, not to be late for the shell's prompt.
void discard_reports(GivingBack why) {
    if (why == GivingBack::at_end) {
        constexpr timespec on_their_way{0, 50'000'000};
        tcdrain(out_fd);
        nanosleep(&on_their_way, nullptr);
    }
    tcflush(in_fd, TCIFLUSH);
}

// Async-signal-safe. Whether the terminal still has the program's modes: a
// shell that took it while the program was in the background (bash, zsh) may
// have set its own, which the found ones must not replace.
bool modes_still_ours() {
    termios now{};
    if (tcgetattr(in_fd, &now) != 0) return false;
    return now.c_iflag == program_modes.c_iflag && now.c_oflag == program_modes.c_oflag &&
           now.c_lflag == program_modes.c_lflag &&
           std::memcmp(now.c_cc, program_modes.c_cc, sizeof now.c_cc) == 0;
}

// Async-signal-safe. Whether another process group holds the terminal now: a
// shell that took it while the program ran on. A terminal that is not the
// controlling one has no background.
bool in_background() {
    pid_t holder = tcgetpgrp(in_fd);
    return holder >= 0 && holder != getpgrp();
}

// Async-signal-safe. True if the terminal was the program's until now.
// Also from the background: a script that shares the program's job may have
// stopped first and the shell taken the terminal, and SIGTTOU would then stop
// the program halfway; held back, it lets the calls through. The signals the
// program handles are held too, so that one that ends it waits for the
// terminal to be given back whole.
bool give_back_raw(GivingBack why) {
    tone_off();
    sigset_t held = handled_signals, mask;
    sigaddset(&held, SIGTTOU);
    sigprocmask(SIG_BLOCK, &held, &mask);
    if (!terminal_taken) {
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        return false;
    }
    terminal_taken = 0;
    write_all(out_fd, restore_bytes, restore_length);
    // In the background the input is the shell's, and the modes may be too.
    bool in_foreground = !in_background();
    if (restore_ends_reports && in_foreground) discard_reports(why);
    if (in_foreground || modes_still_ours()) tcsetattr(in_fd, TCSANOW, &found_modes);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    return true;
}

// A stack of its own for the crash signals, so that a stack overflow can still restore.
alignas(16) char crash_signal_stack[64 * 1024];

void set_handler(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = handled_signals;
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

bool ignored(int sig) {
    struct sigaction found {};
    sigaction(sig, nullptr, &found);
    return (found.sa_flags & SA_SIGINFO) == 0 && found.sa_handler == SIG_IGN;
}

void unblock(int sig) {
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

// With the action the program found for it (as a rule the default).
void raise_as_found(int sig) {
    sigaction(sig, &previous_actions[sig], nullptr);
    unblock(sig);
    raise(sig);
}

void on_ending_signal(int sig) {
    give_back_raw(GivingBack::at_end);
    raise_as_found(sig);
    _exit(128 + sig);
}

void on_crash(int sig, siginfo_t* info, void*) {
    give_back_raw(GivingBack::at_end);
    bool at_instruction = info != nullptr && info->si_code > 0;
    bool repeats = false;
    for (int fault : fault_signals) repeats = repeats || (fault == sig && at_instruction);
    if (repeats) {
        // Returning runs the faulting instruction again, now under the found
        // action: a core dump, or a sanitizer's report, shows where it was.
        sigaction(sig, &previous_actions[sig], nullptr);
        return;
    }
    raise_as_found(sig);
}

// Async-signal-safe. Gives the terminal back and stops as the signal's
// default does; the handler is the signal's again once continued, and the
// time stopped is not the program's. False if no stop came of it: the
// signal ignored, or a process group without a shell to continue it, where
// the kernel drops the stop.
bool stop_by(int sig) {
    int saved_errno = errno;
    struct sigaction own {};
    sigaction(sig, nullptr, &own);
    if ((own.sa_flags & SA_SIGINFO) == 0 && own.sa_handler == SIG_IGN) return false;
    bool was_ours = give_back_raw(GivingBack::at_stop);
    int64_t began = now_ns();
    signal(sig, SIG_DFL);
    unblock(sig);
    raise(sig);
    // Continued. The SIGCONT handler runs only at the next wait, after the
    // program has read the clock: the stop is counted here.
    sigset_t waiting;
    sigpending(&waiting);
    bool stopped = sigismember(&waiting, SIGCONT) == 1;
    stopped_total += now_ns() - began;
    stop_counted = 1;
    sigaction(sig, &own, nullptr);
    if (was_ours) resume_pending = 1;
    errno = saved_errno;
    return stopped;
}

void on_stop(int sig) { stop_by(sig); }

// A read of the terminal from the background (a shell took it while the
// program ran on): the kernel would stop the program inside the read, with
// the terminal as the program had it, and the read, started again after fg,
// would wait with whatever modes the shell left. Stopped here instead, and
// the read ends (no SA_RESTART), so that the terminal is taken back.
void on_background_read(int sig) { stop_by(sig); }

// A SIGSTOP, which cannot be caught, is counted from the start of the wait it
// came in, the last moment the program is known to have run.
void on_continue(int) {
    int64_t now = now_ns();
    if (!stop_counted && now > wait_began) stopped_total += now - wait_began;
    stop_counted = 0;
    wait_began = now;
    resume_pending = 1;
    repaint_pending = 1;
    resize_pending = 1;
}

void on_resize(int) { resize_pending = 1; }

void on_terminate() {
    give_back_raw(GivingBack::at_end);
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

void give_back_at_exit() { leave(); }

void install_handlers() {
    sigemptyset(&held_signals);
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&held_signals, sig);
    handled_signals = held_signals;
    sigaddset(&handled_signals, SIGTTIN);
    for (int sig : ending_signals) sigaddset(&handled_signals, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&handled_signals, sig);

    auto take_over = [](int sig, auto install) {
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        if (ignored(sig)) return;
        sigaction(sig, nullptr, &previous_actions[sig]);
        install(sig);
    };
    auto ending = [](int sig) { set_handler(sig, on_ending_signal); };
    for (int sig : ending_signals) take_over(sig, ending);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take_over(sig, ending);

    stack_t alternate{};
    alternate.ss_sp = crash_signal_stack;
    alternate.ss_size = sizeof crash_signal_stack;
    sigaltstack(&alternate, nullptr);
    for (int sig : crash_signals) {
        take_over(sig, [](int s) {
            struct sigaction action {};
            action.sa_sigaction = on_crash;
            action.sa_mask = handled_signals;
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigaction(s, &action, nullptr);
        });
    }
    // A save beyond the file-size limit (ulimit -f) is a write that fails
    // (EFBIG) and a message, never the end of the game in memory.
    signal(SIGXFSZ, SIG_IGN);
    take_over(SIGTSTP, [](int sig) { set_handler(sig, on_stop); });
    take_over(SIGTTIN, [](int sig) {
        struct sigaction action {};
        action.sa_handler = on_background_read;
        action.sa_mask = handled_signals;
        sigaction(sig, &action, nullptr);
    });
    set_handler(SIGCONT, on_continue);
    set_handler(SIGWINCH, on_resize);
    sigprocmask(SIG_BLOCK, &held_signals, &wait_mask);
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

std::string without_padding(const char* text) {
    std::string bytes;
    if (!terminfo_found(text)) return bytes;
    for (const char* p = text; *p != '\0'; ++p) {
        const char* padding_end = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
        if (padding_end != nullptr)
            p = padding_end;
        else
            bytes += *p;
    }
    return bytes;
}

// The terminal's type as TERM names it; empty when unset.
std::string terminal_type_name() {
    const char* type = std::getenv("TERM");
    return type != nullptr ? type : "";
}

void refuse_unfit_terminal() {
    std::string named = std::string("TERM=").append(terminal_type_name());
    TerminalFit fit = terminal_fit(out_fd);
    if (!fit.known) fail("tipo de terminal desconocido: " + named);
    std::string reason = terminal_unfit_reason(fit);
    if (!reason.empty()) fail("el terminal " + named + " " + reason);
}

void prepare_restore_bytes() {
    bool alternate_screen = !capability("smcup").empty() && !capability("rmcup").empty();
    // DECSCUSR 1, a blinking block: the PC's cursor covers most of its cell.
    std::string own_cursor = capability("Se");
    block_cursor = own_cursor.empty() ? "" : capability("Ss", 1);
    if (block_cursor.empty()) own_cursor.clear();
    std::string normal = capability("sgr0") + capability("op");
    // CAN first: it ends an escape sequence a crash may have cut short.
    std::string bytes = "\x18";
    if (mouse_reporting) bytes += mouse_reporting_off;
    // The alternate screen blanked in the terminal's default colours before it is
    // left: a terminal that resized it (tmux) may otherwise carry its black lines
    // over to the shell's screen.
    if (alternate_screen) bytes += normal + capability("clear");
    // Before the alternate screen is left: kitty keeps a stack of flags for each screen.
    bytes += keyboard_given_back;
    bytes += normal + capability("rmkx") + capability("cnorm") + own_cursor + capability("rmcup");
    // Without an alternate screen, a cleared one with the cursor at the top, as
    // the PC's mode change left it.
    if (!alternate_screen) bytes += capability("clear");
    // Whole for a signal's handler, which may come at any moment.
    sigset_t found_mask;
    sigprocmask(SIG_BLOCK, &handled_signals, &found_mask);
    restore_length = std::min(bytes.size(), sizeof restore_bytes);
    std::memcpy(restore_bytes, bytes.data(), restore_length);
    restore_ends_reports = mouse_reporting;
    sigprocmask(SIG_SETMASK, &found_mask, nullptr);
    take_back_bytes = capability("smcup") + capability("enacs") + capability("smkx") + block_cursor;
    if (mouse_reporting) take_back_bytes += mouse_reporting_on;
}

void set_input_modes() {
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(escape_delay_ms);
    // Ctrl-S and Ctrl-Q are keys of the program, not flow control.
    if (tcgetattr(in_fd, &program_modes) == 0) {
        program_modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(in_fd, TCSANOW, &program_modes);
    }
}

// The answers come at once from a terminal at hand; over a slow link, or
// behind many keys typed meanwhile, a late answer is read later as no key,
// and the keyboard stays as it was.
constexpr int answer_wait_ms = 100;

TerminalAnswers ask_about_keyboard() {
    write_all(out_fd, start_questions(terminal_type_name()));
    std::string bytes;
    TerminalAnswers answers;
    int64_t deadline = now_ns() + int64_t{answer_wait_ms} * 1'000'000;
    while (!answers.complete) {
        int64_t left_ms = (deadline - now_ns()) / 1'000'000;
        pollfd input{in_fd, POLLIN, 0};
        if (left_ms <= 0 || poll(&input, 1, static_cast<int>(left_ms)) <= 0) break;
        char buffer[4096];
        ssize_t n = read(in_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        answers = read_answers(bytes);
    }
    // Keys typed meanwhile are read as if they came now.
    typed_ahead.bytes += answers.typed;
    typed_ahead.answers_to_come = !answers.complete;
    return answers;
}

// Alt in xterm's default setting, and in mlterm's, types an 8-bit character:
// asked to send ESC and the key instead, where the terminal can say it does
// not, or, not answering, names itself one of them.
bool alt_needs_escape(ModeState alt_sends_escape) {
    if (alt_sends_escape != ModeState::unknown) return alt_sends_escape == ModeState::reset;
    std::string name = terminal_type_name();
    return name.starts_with("xterm") || name.starts_with("mlterm");
}

void take_keyboard() {
    TerminalAnswers answers = ask_about_keyboard();
    speaks_keyboard_protocol = answers.keyboard_protocol;
    // screen's session name, inherited by whatever runs inside it, tmux too.
    const char* screen_session = std::getenv("STY");
    under_gnu_screen = answers.gnu_screen || (screen_session != nullptr && *screen_session != '\0');
    if (speaks_keyboard_protocol) {
        keyboard_taken = "\x1b[>" + std::to_string(kitty_flags_wanted) + "u";
        keyboard_given_back = "\x1b[<u";
    } else if (alt_needs_escape(answers.alt_sends_escape)) {
        keyboard_taken = "\x1b[?1036h";
        keyboard_given_back = "\x1b[?1036l";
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
    if (tcgetattr(in_fd, &found_modes) != 0) fail("hace falta un terminal");
    refuse_unfit_terminal();
    // Before curses starts, so that it leaves these signals to us.
    install_handlers();
    shares_job_with_parent = getpgid(getppid()) == getpgrp();
    screen = newterm(nullptr, terminal_out, terminal_in);
    if (screen == nullptr) fail("no se puede usar el terminal");
    prepare_restore_bytes();
    terminal_taken = 1;
    set_input_modes();
    take_keyboard();
    depth = colour_depth_for(tigetnum("colors"), std::getenv("NO_COLOR"));
    int keyboard_type = 0;
    is_console = ioctl(out_fd, KDGKBTYPE, &keyboard_type) == 0;
    // Curses' first update clears the screen; no key read updates it again,
    // since the program never draws through curses.
    refresh();
    write_all(out_fd, block_cursor + keyboard_taken);
    prepare_restore_bytes();  // again, now with the keyboard's
    std::atexit(give_back_at_exit);
    previous_terminate = std::set_terminate(on_terminate);
}

// After a stop, and again at the SIGCONT that follows it. The keyboard's
// flags are a stack: pushed again only where they were popped.
void take_back() {
    bool given_back = !terminal_taken;
    tcsetattr(in_fd, TCSANOW, &program_modes);
    write_all(out_fd, take_back_bytes);
    if (given_back) write_all(out_fd, keyboard_taken);
    terminal_taken = 1;
}

}  // namespace

std::string capability(const char* name) { return without_padding(tigetstr(name)); }

std::string capability(const char* name, int first, int second) {
    const char* text = tigetstr(name);
    if (!terminfo_found(text)) return {};
    return without_padding(tiparm(text, first, second));
}

bool has_flag(const char* name) { return tigetflag(name) > 0; }

bool keyboard_protocol() { return speaks_keyboard_protocol; }

TypedAhead take_typed_ahead() { return std::exchange(typed_ahead, {}); }

bool raise_signal_of_key(uint8_t byte) {
    if (!speaks_keyboard_protocol || (program_modes.c_lflag & ISIG) == 0) return false;
    struct KeySignal {
        int character, sig;
    };
    const KeySignal key_signals[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};
    for (const KeySignal& k : key_signals) {
        cc_t character = program_modes.c_cc[k.character];
        if (character != _POSIX_VDISABLE && character == byte) {
            // To the foreground process group, as the terminal driver does.
            kill(0, k.sig);
            return true;
        }
    }
    return false;
}

const std::string& cursor_style() { return block_cursor; }

void send(const std::string& bytes) {
    if (!bytes.empty()) write_all(out_fd, bytes);
}

int64_t now_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

int64_t stopped_ns() { return stopped_total; }

bool active() { return is_active; }
int input_fd() { return in_fd; }
int output_fd() { return out_fd; }
bool utf8() { return is_utf8; }
ColourDepth colour_depth() { return depth; }

void enter() {
    if (is_active) return;
    if (screen == nullptr)
        start();
    else
        take_back();
    is_active = true;
    repaint_pending = 1;
    resize_pending = 1;
}

void leave() {
    if (!is_active) return;
    stop_watching_keys();
    give_back_raw(GivingBack::at_end);
    resume_pending = 0;
    is_active = false;
    // The mouse was asked for this time in the terminal only.
    if (mouse_reporting) {
        mouse_reporting = false;
        prepare_restore_bytes();
    }
}

bool mouse_asked() { return mouse_reporting; }

bool mouse_on() {
    if (!is_active || under_gnu_screen) return false;
    const char* xm = tigetstr("XM");
    if (!terminal_reports_mouse(!capability("kmous").empty(), terminfo_found(xm), terminal_type_name()))
        return false;
    if (!mouse_reporting) {
        // The bytes that switch it off are ready before it is on, for any way out.
        mouse_reporting = true;
        prepare_restore_bytes();
        send(std::string(mouse_reporting_on));
    }
    return true;
}

void take_back_after_stop() {
    if (is_active) take_back();
}

bool wait(int64_t deadline_ns, bool for_input) {
    stop_watching_keys();
    if (for_input && watched_bytes_waiting()) return true;
    pollfd terminal{in_fd, static_cast<short>(for_input ? POLLIN : 0), 0};
    int64_t now = now_ns();
    wait_began = now;
    int ready = 0;
    for (;;) {
        int64_t until = deadline_ns;
        if (is_active && shares_job_with_parent) {
            int64_t look = now + background_look_ns;
            until = until < 0 ? look : std::min(until, look);
        }
        int64_t left = std::max<int64_t>(until - now, 0);
        timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        // Before the terminal is taken there is none to watch.
        ready = ppoll(&terminal, is_active ? 1 : 0, until >= 0 ? &timeout : nullptr, &wait_mask);
        // A shell that took the terminal while the program ran on (its wrapper
        // script stopped alone) has it now: the program gives it back and
        // stops, as a job that reads the terminal in the background does, until fg.
        if (is_active && terminal_taken && in_background()) {
            if (!stop_by(SIGTTIN)) lost();
            return false;
        }
        if (ready != 0 || until == deadline_ns) break;
        now = now_ns();
    }
    if (ready < 0) return false;
    if ((terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lost();
    if ((terminal.revents & POLLIN) == 0) return false;
    // Readable, but another process (the shell, in the background case) may
    // have read the input first.
    int queued = 0;
    return ioctl(in_fd, FIONREAD, &queued) != 0 || queued > 0;
}

void lost() { std::exit(128 + SIGHUP); }

void tone_on(uint16_t hz) {
    constexpr int speaker_clock_hz = 1193180;
    if (hz == 0) return;
    if (is_console && ioctl(out_fd, KIOCSOUND, speaker_clock_hz / hz) == 0) {
        tone_sounding = 1;
        return;
    }
    write_all(out_fd, capability("bel"));
}

void tone_off() {
    if (!tone_sounding) return;
    tone_sounding = 0;
    ioctl(out_fd, KIOCSOUND, 0);
}

}  // namespace terminal
