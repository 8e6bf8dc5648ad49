/*
 * Catches fatal signals and uncaught exceptions and gives a crash filter the means to write a dump
 * and show a report. InstallCrashFilter does beforehand what could allocate or lock during a crash
 * (unwinder, UTC offset, helper path), then redirects the signals and the terminate handler.
 * OnSignal and OnTerminate both pass through EnterCrash, build a CrashContext for the filter and
 * hand over to the earlier handling. The state sits in fixed globals, and the text helpers fill
 * buffers supplied by their callers. Before installation the UTC offset is 0, so GetCrashLocalTime
 * then gives UTC.
 */
#include "platform/crash/crash_signals.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/win32/path_map.h"

extern char** environ;

namespace {

// The position in this list is also the slot in g_previous, for installation, removal and
// SignalIndex alike.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = static_cast<int>(sizeof(kSignals) / sizeof(kSignals[0]));
constexpr std::size_t kAltStackSize = 64 * 1024;
constexpr std::size_t kPathCapacity = 4096;

// Atomic because a handler may read it on another thread than the one that installs or removes the
// filter.
std::atomic<platform::CrashFilter> g_filter{nullptr};
struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
stack_t g_previousAltStack{};
bool g_altStackSet = false;
// Static storage, so the handler has room to run even when the thread's own stack has overflowed.
alignas(16) char g_altStack[kAltStackSize];
std::atomic<bool> g_installed{false};
// Id of the first thread that crashed, 0 while there is none. Only InstallCrashFilter sets it
// back, so one installation enters the filter at most once.
std::atomic<long> g_crashOwner{0};
long g_utcOffset = 0;
std::int64_t (*g_clock)() = nullptr;
// Fixed storage that execve can take as it is, without allocating. Empty means that no helper is
// set.
char g_helper[kPathCapacity] = {};

// Thread ids are above 0, which leaves 0 free as the "no owner" mark.
long CurrentThread() { return static_cast<long>(syscall(SYS_gettid)); }

int SignalIndex(int signal) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) {
            return i;
        }
    }
    return -1;
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// The first thread to crash runs the filter; the same thread passes through when it
// crashes again (abort after an uncaught exception), other threads wait for the end.
bool EnterCrash() {
    long self = CurrentThread();
    long expected = 0;
    // Succeeds for one thread only. On failure the present owner's id lands in `expected`, which
    // the next test compares with this thread.
    if (g_crashOwner.compare_exchange_strong(expected, self)) {
        return true;
    }
    if (expected == self) {
        return false;
    }
    // Never returns: otherwise this thread would raise its own signal and could end the process
    // while the owner is still writing the dump.
    while (true) {
        struct timespec pause {
            1, 0
        };
        nanosleep(&pause, nullptr);
    }
}

// Puts back the saved handling of this one signal; the others stay with OnSignal. A signal outside
// kSignals is left alone.
void RestoreSignal(int signal) {
    int index = SignalIndex(signal);
    if (index < 0) {
        return;
    }
    struct sigaction previous = g_previous[index];
    // An ignored fault would only come back: the default ends the process.
    if (previous.sa_handler == SIG_IGN && signal != SIGABRT) {
        previous.sa_handler = SIG_DFL;
    }
    sigaction(signal, &previous, nullptr);
}

// A different signal on the same thread while the filter runs, say SIGBUS during a SIGSEGV, gets
// false from EnterCrash and goes straight to the restore, so a failing filter isn't entered again.
void OnSignal(int signal, siginfo_t* info, void* machine) {
    if (EnterCrash()) {
        platform::CrashFilter filter = g_filter.load();
        if (filter != nullptr) {
            platform::CrashContext context;
            context.signal = signal;
            context.code = info != nullptr ? info->si_code : 0;
            context.address = info != nullptr ? info->si_addr : nullptr;
            context.machine = machine;
            filter(context);
        }
    }
    // The previous handling follows once this handler returns.
    RestoreSignal(signal);
    // The signal is blocked while its own handler runs (no SA_NODEFER), so it stays pending and
    // reaches the restored handling on return.
    raise(signal);
}

// Rethrowing the current exception is how its type and text are reached. Without one, as after a
// direct std::terminate, the first text stays.
void OnTerminate() {
    static char text[512];
    std::strcpy(text, "terminate without an active exception");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            // Copies at most 511 bytes; the last byte of the static buffer stays zero and ends a
            // longer text.
            std::strncpy(text, e.what(), sizeof(text) - 1);
        } catch (...) {
            std::strcpy(text, "unknown exception");
        }
    }
    if (EnterCrash()) {
        platform::CrashFilter filter = g_filter.load();
        if (filter != nullptr) {
            platform::CrashContext context;
            // `signal` stays 0, which makes WriteCrashDump write an exception line, and `machine`
            // stays null, which gives "registers: none".
            context.what = text;
            filter(context);
        }
    }
    // The abort that follows then goes to the earlier SIGABRT handling and not through OnSignal.
    RestoreSignal(SIGABRT);
    std::terminate_handler previous = g_previousTerminate;
    std::set_terminate(previous);
    if (previous != nullptr && previous != OnTerminate) {
        previous();
    }
    // Reached when there is no earlier handler or it came back; a terminate handler must not
    // return.
    std::abort();
}

// write may take only a part: if 1000 of 4096 bytes go out, `data` moves on by 1000 and 3096
// remain for the next turn. An interrupted call is repeated; another error gives false and leaves
// the earlier part in the file.
bool WriteAll(int file, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t written = write(file, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteText(int file, const char* text) { return WriteAll(file, text, std::strlen(text)); }

bool WriteLine(int file, const char* label, const char* value) {
    return WriteText(file, label) && WriteText(file, value) && WriteText(file, "\n");
}

bool WriteHexLine(int file, const char* label, unsigned long long value) {
    char hex[24];
    platform::FormatCrashHex(hex, sizeof(hex), value);
    return WriteLine(file, label, hex);
}

// Reads the context saved at the fault, since the live registers now belong to the handler. The
// writes stand left of `&& ok`, so one failure doesn't stop the later lines from being tried.
bool WriteRegisters(int file, const void* machine) {
    if (machine == nullptr) {
        return WriteText(file, "registers: none\n");
    }
    const ucontext_t* context = static_cast<const ucontext_t*>(machine);
    bool ok = WriteText(file, "registers:\n");
#if defined(__x86_64__)
    static const struct {
        const char* name;
        int index;
    } kRegisters[] = {{"  rip ", REG_RIP}, {"  rsp ", REG_RSP}, {"  rbp ", REG_RBP}, {"  rax ", REG_RAX},
                      {"  rbx ", REG_RBX}, {"  rcx ", REG_RCX}, {"  rdx ", REG_RDX}, {"  rsi ", REG_RSI},
                      {"  rdi ", REG_RDI}, {"  r8  ", REG_R8},  {"  r9  ", REG_R9},  {"  r10 ", REG_R10},
                      {"  r11 ", REG_R11}, {"  r12 ", REG_R12}, {"  r13 ", REG_R13}, {"  r14 ", REG_R14},
                      {"  r15 ", REG_R15}, {"  efl ", REG_EFL}, {"  err ", REG_ERR}, {"  trap ", REG_TRAPNO}};
    for (const auto& reg : kRegisters) {
        ok = WriteHexLine(file, reg.name, static_cast<unsigned long long>(context->uc_mcontext.gregs[reg.index])) && ok;
    }
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i) {
        char name[8] = "  x";
        platform::FormatCrashDecimal(name + 3, sizeof(name) - 3, i, 1);
        ok = WriteHexLine(file, name, context->uc_mcontext.regs[i]) && ok;
    }
    ok = WriteHexLine(file, "  sp ", context->uc_mcontext.sp) && ok;
    ok = WriteHexLine(file, "  pc ", context->uc_mcontext.pc) && ok;
#else
    ok = WriteText(file, "  (not recorded on this machine)\n") && ok;
#endif
    return ok;
}

// Copies in blocks through a stack buffer. A read error just ends the copy; the result reports
// failed writes only.
bool CopyMemoryMap(int file) {
    int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) {
        return WriteText(file, "  (unavailable)\n");
    }
    char buffer[4096];
    bool ok = true;
    while (true) {
        ssize_t got = read(maps, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        ok = WriteAll(file, buffer, static_cast<std::size_t>(got)) && ok;
    }
    close(maps);
    return ok;
}

// Days since 1970-01-01 to a civil date.
void CivilFromDays(std::int64_t days, int* year, int* month, int* day) {
    // Counts from 0000-03-01, so a leap day is the last day of its year, in eras of 400 years or
    // 146097 days. For day 0 this gives 719468, era 4 and day 135080 of that era.
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days so that 365 divides into whole years: (135080 - 92 + 3 - 0) / 365 =
    // 369, which leaves day 306 of the year.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and five of them make 153 days: (5 * 306 + 2) / 153 = 10 is
    // January, day 1. January and February belong to the next civil year, hence 369 + 1600 + 1 =
    // 1970.
    std::int64_t mp = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

} // namespace

namespace platform {

bool InstallCrashFilter(CrashFilter filter) {
    // Tests and claims in one step, so of two calls at the same time only one goes on.
    if (g_installed.exchange(true)) {
        return false;
    }
    // Filter and owner are set before the handlers go in, so a crash right after the first
    // sigaction finds both ready.
    g_filter = filter;
    g_crashOwner = 0;
    time_t now = time(nullptr);
    struct tm local {};
    // localtime_r may read zone data and take locks, so it is called now. A later change to or
    // from summer time doesn't show in the crash time.
    g_utcOffset = localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0;
    // Loads the unwinder now: loading it inside a crash would allocate.
    void* frames[4];
    backtrace(frames, 4);

    // A helper set before installation is kept. Building the default path may allocate, so it
    // isn't left for the crash.
    if (g_helper[0] == '\0') {
        std::string helper = GetProgramFolder() + "/tessaran-crash-report";
        SetCrashReportHelper(helper.c_str());
    }

    // An alternate stack belongs to one thread; other threads run the handler on their own stack
    // unless they have set one up.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = kAltStackSize;
    g_altStackSet = sigaltstack(&stack, &g_previousAltStack) == 0;

    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Blocks no further signals, so a different fault inside the filter still reaches OnSignal.
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &action, &g_previous[i]);
    }
    g_previousTerminate = std::set_terminate(OnTerminate);
    return true;
}

// Must run on the thread that installed the filter, because sigaltstack acts on the calling
// thread. Without an installation it does nothing.
void RemoveCrashFilter() {
    if (!g_installed.load()) {
        return;
    }
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    std::set_terminate(g_previousTerminate);
    g_previousTerminate = nullptr;
    if (g_altStackSet) {
        if ((g_previousAltStack.ss_flags & SS_DISABLE) != 0) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        } else {
            sigaltstack(&g_previousAltStack, nullptr);
        }
        g_altStackSet = false;
    }
    g_filter = nullptr;
    // Comes last, so a new installation can't start while the old state is still being undone.
    g_installed = false;
}

void SetCrashClock(std::int64_t (*clock)()) { g_clock = clock; }

void GetCrashLocalTime(CrashTime* time) {
    std::int64_t seconds = 0;
    if (g_clock != nullptr) {
        seconds = g_clock();
    } else {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        seconds = now.tv_sec;
    }
    seconds += g_utcOffset;
    // Rounds down for times before 1970 too: -1 gives day -1 and a rest of 86399, which is
    // 23:59:59.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    std::int64_t rest = seconds - days * 86400;
    CivilFromDays(days, &time->year, &time->month, &time->day);
    time->hour = static_cast<int>(rest / 3600);
    time->minute = static_cast<int>(rest / 60 % 60);
    time->second = static_cast<int>(rest % 60);
}

int CreateCrashFile(const char* hostPath) {
    if (hostPath == nullptr) {
        return -1;
    }
    // Readable by its owner only: the dump shows the process's registers and memory layout.
    // A file that was there already is given the same mode.
    const int file = open(hostPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
        fchmod(file, 0600);
    }
    return file;
}

// Ignores negative values, so a failed CreateCrashFile result can be passed on.
void CloseCrashFile(int file) {
    if (file >= 0) {
        close(file);
    }
}

// Goes on after a failed write to save what it can, and returns false at the end. Signal 0 selects
// the exception line.
bool WriteCrashDump(int file, const CrashContext& context) {
    if (file < 0) {
        return false;
    }
    char number[32];
    bool ok = WriteText(file, "Tessaran crash dump\n");
    if (context.signal != 0) {
        FormatCrashDecimal(number, sizeof(number), context.signal, 1);
        ok = WriteText(file, "signal: ") && WriteText(file, number) && WriteText(file, " (") &&
             WriteText(file, SignalName(context.signal)) && WriteText(file, ")\n") && ok;
        FormatCrashDecimal(number, sizeof(number), context.code, 1);
        ok = WriteLine(file, "code: ", number) && ok;
        ok = WriteHexLine(file, "address: ", reinterpret_cast<std::uintptr_t>(context.address)) && ok;
    } else {
        ok = WriteLine(file, "exception: ", context.what != nullptr ? context.what : "") && ok;
    }
    FormatCrashDecimal(number, sizeof(number), CurrentThread(), 1);
    ok = WriteLine(file, "thread: ", number) && ok;
    ok = WriteRegisters(file, context.machine) && ok;
    ok = WriteText(file, "backtrace:\n") && ok;
    void* frames[64];
    int count = backtrace(frames, 64);
    // Writes straight to the file, where backtrace_symbols would allocate its result. It reports
    // no error, so `ok` doesn't cover this part.
    backtrace_symbols_fd(frames, count, file);
    ok = WriteText(file, "memory map:\n") && ok;
    ok = CopyMemoryMap(file) && ok;
    return ok;
}

// A null path, or one that doesn't fit with its terminator, leaves no helper set, and
// ShowCrashReport then does nothing.
void SetCrashReportHelper(const char* path) {
    g_helper[0] = '\0';
    if (path != nullptr && std::strlen(path) < sizeof(g_helper)) {
        std::strcpy(g_helper, path);
    }
}

void ShowCrashReport(const char* report, std::size_t length, unsigned codePage) {
    if (g_helper[0] == '\0' || report == nullptr || access(g_helper, X_OK) != 0) {
        return;
    }
    int channel[2];
    // A socket rather than a pipe lets send use MSG_NOSIGNAL, so a helper that ends early gives an
    // error and no SIGPIPE. Close-on-exec keeps the sending end out of the helper, which would
    // otherwise never see the end of its input.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        return;
    }
    char page[16];
    FormatCrashDecimal(page, sizeof(page), codePage, 1);
    char* argv[] = {g_helper, page, nullptr};
    // A plain copy of the process (fork without the C library's fork handlers, which may
    // take locks the crashed thread holds); the child only sets up its input and starts the helper.
    pid_t child = static_cast<pid_t>(syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr));
    if (child == 0) {
        // The duplicate doesn't inherit close-on-exec, so standard input stays open across execve.
        dup2(channel[0], STDIN_FILENO);
        execve(g_helper, argv, environ);
        _exit(127);
    }
    // With the parent's copy closed, send fails once the helper is gone and doesn't wait for a
    // reader that no longer exists.
    close(channel[0]);
    if (child > 0) {
        std::size_t sent = 0;
        while (sent < length) {
            ssize_t n = send(channel[1], report + sent, length - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
    }
    // Ends the helper's input. It reads to the end before it shows anything, so this must come
    // before waitpid.
    close(channel[1]);
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// Keeps the buffer terminated and `*length` below `capacity`. With capacity 8, length 5 and "abcd"
// there is room for 2: "ab" is added, the length becomes 7 and the result is false.
bool AppendCrashText(char* buffer, std::size_t capacity, std::size_t* length, const char* text) {
    if (buffer == nullptr || length == nullptr || text == nullptr || *length >= capacity) {
        return false;
    }
    std::size_t room = capacity - 1 - *length;
    std::size_t size = std::strlen(text);
    std::size_t copy = size < room ? size : room;
    std::memcpy(buffer + *length, text, copy);
    *length += copy;
    buffer[*length] = '\0';
    return copy == size;
}

// Collects the digits from the lowest up, pads with zeros and writes them in reverse: -7 with
// minDigits 2 gives "-07". A short buffer cuts off the last digits.
void FormatCrashDecimal(char* out, std::size_t capacity, long long value, int minDigits) {
    if (out == nullptr || capacity == 0) {
        return;
    }
    char digits[24];
    int count = 0;
    bool negative = value < 0;
    // Adding 1 before the negation keeps the smallest long long in range, as its positive
    // counterpart doesn't fit the type.
    unsigned long long magnitude =
        negative ? static_cast<unsigned long long>(-(value + 1)) + 1 : static_cast<unsigned long long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 24);
    while (count < minDigits && count < 24) {
        digits[count++] = '0';
    }
    std::size_t at = 0;
    if (negative && at + 1 < capacity) {
        out[at++] = '-';
    }
    while (count > 0 && at + 1 < capacity) {
        out[at++] = digits[--count];
    }
    out[at] = '\0';
}

// Writes "0x" and 16 digits, leading zeros included: 42 gives "0x000000000000002a". A smaller
// buffer gets the beginning, still terminated.
void FormatCrashHex(char* out, std::size_t capacity, unsigned long long value) {
    if (out == nullptr || capacity == 0) {
        return;
    }
    static const char kDigits[] = "0123456789abcdef";
    char text[19] = "0x";
    for (int i = 0; i < 16; ++i) {
        text[2 + i] = kDigits[(value >> (60 - 4 * i)) & 0xF];
    }
    text[18] = '\0';
    std::size_t copy = capacity - 1 < 18 ? capacity - 1 : 18;
    std::memcpy(out, text, copy);
    out[copy] = '\0';
}

} // namespace platform
