// SPDX-License-Identifier: MIT
// Times plorvik, its floors and its peers from outside, as a second X client: it starts each
// program, watches its windows get mapped and drawn, presses its buttons and keys with XTest,
// and reads its peak memory from wait4. The rounds are interleaved so that a slow spell of the
// machine falls on every program alike; the table is printed as Markdown.
#include <layout.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

// True if the window's title is the one wanted, or that followed by the name of the program, as
// KDE's programs write it ("Confirm — KDialog").
bool isTitled(const std::string &shown, const std::string &wanted)
{
    return shown == wanted || shown.rfind(wanted + " \u2014 ", 0) == 0;
}

// True if a program of this name is in one of PATH's folders.
bool onPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + '/' + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Windows come and go between a query and its reply; such errors are expected, not fatal.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

constexpr double kDeadlineMs = 10'000;

// --- watching the screen ------------------------------------------------------------------------

class Screen
{
public:
    Screen()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            throw Failure("cannot open the display");
        XSetErrorHandler(ignoreXErrors);
        m_root = DefaultRootWindow(m_display);
        int error = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            throw Failure("the X server has no DAMAGE extension");
        if (!XTestQueryExtension(m_display, &error, &error, &major, &minor))
            throw Failure("the X server has no XTEST extension");
        m_netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~Screen() { XCloseDisplay(m_display); }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    // Handles what has arrived, then waits up to timeoutMs for more.
    void pump(double timeoutMs)
    {
        drain();
        if (XEventsQueued(m_display, QueuedAlready) > 0)
            return;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::max(0.0, std::min(timeoutMs, 1000.0)) + 0.999));
        drain();
    }

    // Waits for a window with this title to be viewable and returns it with the time of the
    // map that made it so.
    std::pair<Window, double> awaitViewable(const std::string &title, double since)
    {
        const double deadline = since + kDeadlineMs;
        for (;;) {
            if (const Window window = viewableTitled(title)) {
                drain(); // a map read during the queries above is timed here
                return {window, std::max(m_lastMap, since)};
            }
            if (nowMs() > deadline)
                throw Failure("no viewable window titled '" + title + "'");
            pump(deadline - nowMs());
        }
    }

    void awaitNoneViewable(const std::string &title)
    {
        const double deadline = nowMs() + kDeadlineMs;
        while (viewableTitled(title)) {
            if (nowMs() > deadline)
                throw Failure("a window titled '" + title + "' stays on screen");
            pump(5);
        }
    }

    // Waits until the window has had no damage for quietMs; returns when its drawing settled.
    double awaitSettled(Window window, double since, double quietMs)
    {
        const double deadline = nowMs() + kDeadlineMs;
        for (;;) {
            const auto found = m_windows.find(window);
            const double last =
                std::max(since, found == m_windows.end() ? since : found->second.lastDamage);
            const double now = nowMs();
            if (now - last >= quietMs)
                return last;
            if (now > deadline)
                throw Failure("the window keeps drawing");
            pump(quietMs - (now - last));
        }
    }

    // Key events go where the focus is: a key pressed before the window manager hands the
    // focus over would be lost.
    void awaitFocus(Window window)
    {
        const double deadline = nowMs() + kDeadlineMs;
        while (!hasFocus(window)) {
            if (nowMs() > deadline)
                throw Failure("the dialog never gets the keyboard focus");
            pump(1);
        }
    }

    void click(Window window, int x, int y)
    {
        Window child = None;
        int rootX = 0, rootY = 0;
        XTranslateCoordinates(m_display, window, m_root, x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(m_display, -1, rootX, rootY, CurrentTime);
        XSync(m_display, False);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

    void pressReturn()
    {
        const KeyCode code = XKeysymToKeycode(m_display, XK_Return);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

private:
    struct Watched
    {
        double lastDamage = 0;
    };

    void drain()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            handle(event);
        }
    }

    void handle(const XEvent &event)
    {
        const double now = nowMs();
        if (std::getenv("PLORVIK_BENCH_TRACE"))
            std::fprintf(stderr, "%.1f event %d window 0x%lx subject 0x%lx\n", now, event.type,
                         event.xany.window, event.xcreatewindow.window);
        switch (event.type) {
        case CreateNotify:
            // Every top-level window is watched from birth, before anyone can map or draw it.
            if (event.xcreatewindow.parent == m_root && !event.xcreatewindow.override_redirect) {
                const Window window = event.xcreatewindow.window;
                XSelectInput(m_display, window, StructureNotifyMask);
                XDamageCreate(m_display, window, XDamageReportRawRectangles);
                m_windows[window] = Watched{};
            }
            break;
        case DestroyNotify:
            m_windows.erase(event.xdestroywindow.window);
            break;
        case MapNotify:
            m_lastMap = now;
            break;
        default:
            if (event.type == m_damageEvent + XDamageNotify) {
                const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                if (const auto found = m_windows.find(damage.drawable); found != m_windows.end())
                    found->second.lastDamage = now;
            }
            break;
        }
    }

    std::string titleOf(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, m_netWmName, 0, 1024, False, m_utf8, &type,
                               &format, &count, &after, &data) == Success &&
            data && type == m_utf8 && format == 8) {
            title.assign(reinterpret_cast<const char *>(data), count);
        } else {
            char *name = nullptr;
            if (XFetchName(m_display, window, &name) && name)
                title = name;
            XFree(name);
        }
        XFree(data);
        return title;
    }

    Window viewableTitled(const std::string &title)
    {
        for (const auto &[window, watched] : m_windows) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(m_display, window, &attributes) &&
                attributes.map_state == IsViewable && isTitled(titleOf(window), title))
                return window;
        }
        return None;
    }

    bool hasFocus(Window window)
    {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        while (focus != None && focus != PointerRoot && focus != m_root) {
            if (focus == window)
                return true;
            Window root = None, parent = None, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(m_display, focus, &root, &parent, &children, &count))
                return false;
            XFree(children);
            focus = parent;
        }
        return false;
    }

    Display *m_display = nullptr;
    Window m_root = None;
    int m_damageEvent = 0;
    Atom m_netWmName = None, m_utf8 = None;
    std::map<Window, Watched> m_windows;
    double m_lastMap = 0;
};

// --- the programs -------------------------------------------------------------------------------

struct Process
{
    pid_t pid = -1;
    double startedAt = 0;
};

Process spawn(const std::vector<std::string> &command, const std::string &log)
{
    std::vector<char *> argv;
    for (const std::string &part : command)
        argv.push_back(const_cast<char *>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    Process process;
    process.startedAt = nowMs();
    const int error = posix_spawnp(&process.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw Failure("cannot start " + command.front() + ": " + std::strerror(error));
    return process;
}

// Kills the program if a trial fails halfway, so that the next one starts on a clean screen.
struct Reaper
{
    Process &process;
    ~Reaper()
    {
        if (process.pid > 0) {
            kill(process.pid, SIGKILL);
            waitpid(process.pid, nullptr, 0);
        }
    }
};

// Waits for the program to end; returns its peak resident set in KiB.
long awaitExit(Screen &screen, Process &process)
{
    const double deadline = nowMs() + kDeadlineMs;
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t ended = wait4(process.pid, &status, WNOHANG, &usage);
        if (ended == process.pid) {
            process.pid = -1;
            return usage.ru_maxrss;
        }
        if (nowMs() > deadline)
            throw Failure("the program does not end");
        screen.pump(2);
    }
}

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    throw Failure("no VmRSS for the program");
}

enum class Kind {
    Window, // a main window titled "plorvik" with Create and Exit, and a "Confirm" dialog
    Box,    // a lone "Confirm" question at start, answered with Return
};

struct Subject
{
    std::string name;
    Kind kind;
    std::vector<std::string> command;
};

struct Options
{
    int rounds = 15;
    int warmup = 1;
    int cycles = 3;
    double quietMs = 150;
    std::vector<int> leakAt{100, 1000};
    std::string log = "/dev/null";
    std::vector<Subject> subjects;
    std::vector<std::string> absent; // peers this system does not have
};

constexpr int kCreateX = layout::kButton1.centreX(), kCreateY = layout::kButton1.centreY();
constexpr int kExitX = layout::kButton2.centreX(), kExitY = layout::kButton2.centreY();

using Samples = std::map<std::string, std::vector<double>>; // by figure

// Launch, `cycles` rounds of Create and Return, Exit. Returns the figures of one trial and, at
// each cycle named in rssAt, the program's resident set.
Samples runWindow(Screen &screen, const Subject &subject, const Options &options, int cycles,
                  double quietMs, const std::vector<int> &rssAt, std::vector<long> *rss)
{
    Samples samples;
    Process process = spawn(subject.command, options.log);
    Reaper reaper{process};
    auto [main, mapped] = screen.awaitViewable("plorvik", process.startedAt);
    samples["launch: mapped (ms)"].push_back(mapped - process.startedAt);
    const double settled = screen.awaitSettled(main, mapped, quietMs);
    samples["launch: drawn (ms)"].push_back(settled - process.startedAt);

    for (int cycle = 1; cycle <= cycles; ++cycle) {
        screen.awaitNoneViewable("Confirm");
        const double pressed = nowMs();
        screen.click(main, kCreateX, kCreateY);
        const auto [dialog, shown] = screen.awaitViewable("Confirm", pressed);
        samples[cycle == 1 ? "Create: cold (ms)" : "Create: warm (ms)"].push_back(shown - pressed);

        screen.awaitFocus(dialog);
        const double returned = nowMs();
        screen.pressReturn();
        const auto [back, reshown] = screen.awaitViewable("plorvik", returned);
        samples["Return: back (ms)"].push_back(reshown - returned);
        main = back;
        screen.awaitSettled(main, reshown, quietMs);
        if (rss && std::find(rssAt.begin(), rssAt.end(), cycle) != rssAt.end())
            rss->push_back(residentKiB(process.pid));
    }

    screen.click(main, kExitX, kExitY);
    samples["peak RSS (MiB)"].push_back(static_cast<double>(awaitExit(screen, process)) / 1024.0);
    return samples;
}

Samples runBox(Screen &screen, const Subject &subject, const Options &options)
{
    Samples samples;
    Process process = spawn(subject.command, options.log);
    Reaper reaper{process};
    const auto [box, mapped] = screen.awaitViewable("Confirm", process.startedAt);
    samples["launch: mapped (ms)"].push_back(mapped - process.startedAt);
    const double settled = screen.awaitSettled(box, mapped, options.quietMs);
    samples["launch: drawn (ms)"].push_back(settled - process.startedAt);
    screen.awaitFocus(box);
    screen.pressReturn();
    samples["peak RSS (MiB)"].push_back(static_cast<double>(awaitExit(screen, process)) / 1024.0);
    return samples;
}

// --- figures ------------------------------------------------------------------------------------

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which the given share of the values lies, between neighbours where it falls
// between two.
double quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double at = share * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// Each round's figure over another program's in the same round. The programs of a round run one
// after the other, so what slows a whole round down (the machine's load coming and going)
// cancels out, where the ratio of two medians keeps it.
std::vector<double> roundByRound(const std::vector<double> &mine, const std::vector<double> &other)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(mine.size(), other.size()); ++i)
        if (other[i] > 0)
            ratios.push_back(mine[i] / other[i]);
    return ratios;
}

const std::vector<std::string> kFigures = {
    "launch: mapped (ms)", "launch: drawn (ms)", "Create: cold (ms)",
    "Create: warm (ms)",   "Return: back (ms)",  "peak RSS (MiB)",
};

std::string format(double value, int decimals = -1)
{
    if (decimals < 0)
        decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct Verdict
{
    std::string target;
    std::optional<bool> met;
    std::string figure;
};

int run(const Options &options)
{
    Screen screen;
    std::map<std::string, Samples> results; // by subject

    for (int round = -options.warmup; round < options.rounds; ++round) {
        // The program that opens a round starts measurably slower than the ones after it (by
        // some 2 to 3 ms here): each round starts with the next one, so that every program
        // opens as many rounds as the others.
        const std::size_t count = options.subjects.size();
        const std::size_t first = static_cast<std::size_t>(round + options.warmup) % count;
        for (std::size_t step = 0; step < count; ++step) {
            const Subject &subject = options.subjects[(first + step) % count];
            Samples samples;
            try {
                samples = subject.kind == Kind::Window
                              ? runWindow(screen, subject, options, options.cycles, options.quietMs,
                                          {}, nullptr)
                              : runBox(screen, subject, options);
            } catch (const Failure &failure) {
                throw Failure(subject.name + ", round " + std::to_string(round + 1) + ": " +
                              failure.what());
            }
            if (round < 0)
                continue;
            for (auto &[figure, values] : samples)
                results[subject.name][figure].insert(results[subject.name][figure].end(),
                                                     values.begin(), values.end());
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, options.rounds);
    }

    // Memory that grows with use shows between many cycles and many more. The dialogs come
    // and go as fast as the programs allow: only the main window's drawing is waited for.
    std::map<std::string, std::vector<long>> leaks;
    const int leakCycles = options.leakAt.empty()
                               ? 0
                               : *std::max_element(options.leakAt.begin(), options.leakAt.end());
    for (const Subject &subject : options.subjects) {
        if (subject.kind != Kind::Window || leakCycles == 0 || subject.name.rfind("xlib", 0) == 0)
            continue;
        std::fprintf(stderr, "%s: %d Create cycles\n", subject.name.c_str(), leakCycles);
        try {
            runWindow(screen, subject, options, leakCycles, 20, options.leakAt,
                      &leaks[subject.name]);
        } catch (const Failure &failure) {
            throw Failure(subject.name + ", cycles: " + failure.what());
        }
    }

    // Each figure against the two plain-Qt floors (the bare window and the bare QMessageBox)
    // and, for time, how far above the raw Xlib program of the same kind it is.
    auto against = [&](const std::vector<double> &values, const std::string &floorName,
                       const std::string &figure, int decimals) -> std::string {
        const auto found = results.find(floorName);
        if (found == results.end() || !found->second.count(figure))
            return "";
        const auto &floor = found->second.at(figure);
        return floor.empty() ? "" : format(median(values) / median(floor), decimals) + "×";
    };
    std::printf(
        "| figure | program | median | min | max | × qt-window | × qt-box | above xlib |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const std::string &figure : kFigures) {
        for (const Subject &subject : options.subjects) {
            const auto &values = results[subject.name][figure];
            if (values.empty())
                continue;
            // Memory differs between these programs by fractions of a MiB: show them.
            const bool memory = figure.find("MiB") != std::string::npos;
            const int decimals = memory ? 2 : -1;
            const std::string xlib = subject.kind == Kind::Window ? "xlib-window" : "xlib-box";
            std::string above;
            if (!memory && subject.name.rfind("xlib", 0) != 0 && results.count(xlib) &&
                results[xlib].count(figure))
                above = "+" + format(median(values) - median(results[xlib][figure])) + " ms";
            std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", figure.c_str(),
                        subject.name.c_str(), format(median(values), decimals).c_str(),
                        format(*std::min_element(values.begin(), values.end()), decimals).c_str(),
                        format(*std::max_element(values.begin(), values.end()), decimals).c_str(),
                        subject.name == "qt-window"
                            ? ""
                            : against(values, "qt-window", figure, memory ? 3 : 2).c_str(),
                        subject.name == "qt-box"
                            ? ""
                            : against(values, "qt-box", figure, memory ? 3 : 2).c_str(),
                        above.c_str());
        }
    }
    for (const std::string &peer : options.absent)
        std::printf("| launch: mapped (ms) | %s | absent | | | |\n", peer.c_str());

    // The first frame again, round by round: the median of the rounds' ratios, and the middle
    // half of them. Against plorvik too for the other builds of it measured alongside.
    const std::string drawn = "launch: drawn (ms)";
    std::printf(
        "\nLaunch to the first frame drawn, round by round (each round's time over the other "
        "program's in the same round; median, and the middle half of the rounds):\n\n");
    std::printf("| program | × qt-window | middle half | × qt-layout | middle half | × plorvik | "
                "middle half |\n");
    std::printf("|---|---:|---|---:|---|---:|---|\n");
    const auto column = [&](const std::string &name, const std::string &other) -> std::string {
        if (name == other || !results.count(other) || !results[other].count(drawn))
            return " | ";
        const auto ratios = roundByRound(results[name][drawn], results[other][drawn]);
        if (ratios.empty())
            return " | ";
        return format(median(ratios), 2) + "× | " + format(quantile(ratios, 0.25), 2) + "–" +
               format(quantile(ratios, 0.75), 2) + "×";
    };
    for (const Subject &subject : options.subjects) {
        if (subject.name == "qt-window" || subject.name.rfind("xlib", 0) == 0 ||
            results[subject.name][drawn].empty())
            continue;
        const bool build = subject.kind == Kind::Window;
        std::printf("| %s | %s | %s | %s |\n", subject.name.c_str(),
                    column(subject.name, "qt-window").c_str(),
                    build ? column(subject.name, "qt-layout").c_str() : " | ",
                    build ? column(subject.name, "plorvik").c_str() : " | ");
    }
    std::printf("\n%zu rounds, %d Create cycles each (the first cold).",
                static_cast<std::size_t>(options.rounds), options.cycles);
    std::printf(" Resident set after many Create cycles (KiB):\n\n");
    std::printf("| program |");
    for (int at : options.leakAt)
        std::printf(" after %d |", at);
    std::printf(" growth |\n|---|");
    for (std::size_t i = 0; i <= options.leakAt.size(); ++i)
        std::printf("---:|");
    std::printf("\n");
    for (const auto &[name, values] : leaks) {
        std::printf("| %s |", name.c_str());
        for (long value : values)
            std::printf(" %ld |", value);
        std::printf(" %ld |\n", values.empty() ? 0 : values.back() - values.front());
    }

    // The targets, each read off the medians above.
    auto ratio = [&](const std::string &figure) -> std::optional<double> {
        const auto &mine = results["plorvik"][figure];
        const auto &floor = results["qt-window"][figure];
        if (mine.empty() || floor.empty())
            return std::nullopt;
        return median(mine) / median(floor);
    };
    auto plain = [&](const std::string &figure) -> std::optional<double> {
        const auto &mine = results["plorvik"][figure];
        if (mine.empty())
            return std::nullopt;
        return median(mine);
    };
    std::vector<Verdict> verdicts;
    auto atMost = [&](const std::string &target, std::optional<double> value, double limit,
                      const std::string &unit) {
        verdicts.push_back({target, value ? std::optional<bool>(*value <= limit) : std::nullopt,
                            value ? format(*value) + unit : "n/a"});
    };
    atMost("launch (drawn) ≤ 1.05× bare Qt window", ratio("launch: drawn (ms)"), 1.05, "×");
    atMost("Create, cold < 16.7 ms (one frame)", plain("Create: cold (ms)"), 16.7, " ms");
    atMost("Create, warm < 16.7 ms (one frame)", plain("Create: warm (ms)"), 16.7, " ms");
    atMost("Return → main window ≤ 10 ms", plain("Return: back (ms)"), 10.0, " ms");
    verdicts.push_back(
        {"peak RSS ≤ 1.02× bare Qt window",
         ratio("peak RSS (MiB)") ? std::optional<bool>(*ratio("peak RSS (MiB)") <= 1.02)
                                 : std::nullopt,
         ratio("peak RSS (MiB)") ? format(*ratio("peak RSS (MiB)"), 3) + "×" : "n/a"});
    const auto &growth = leaks["plorvik"];
    atMost("RSS growth between cycles " + std::to_string(options.leakAt.front()) + " and " +
               std::to_string(options.leakAt.back()) + " ≤ 1 MiB",
           growth.size() >= 2
               ? std::optional<double>(static_cast<double>(growth.back() - growth.front()) / 1024.0)
               : std::nullopt,
           1.0, " MiB");
    std::printf("\n| target | plorvik | met |\n|---|---:|---|\n");
    for (const Verdict &verdict : verdicts)
        std::printf("| %s | %s | %s |\n", verdict.target.c_str(), verdict.figure.c_str(),
                    !verdict.met   ? "n/a"
                    : *verdict.met ? "yes"
                                   : "**no**");
    return 0;
}

[[noreturn]] void usage()
{
    std::fprintf(
        stderr,
        "usage: plorvik-bench --plorvik BIN --qt-window BIN --qt-layout BIN --qt-box BIN\n"
        "                     --xlib BIN\n"
        "                     [--rounds N] [--warmup N] [--cycles N] [--quiet MS]\n"
        "                     [--leak-at N,M] [--log FILE] [--no-peers] [--extra NAME=BIN]...\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    std::map<std::string, std::string> binaries;
    bool peers = true;
    std::vector<Subject> extras;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage();
            return argv[++i];
        };
        if (arg == "--plorvik" || arg == "--qt-window" || arg == "--qt-layout" ||
            arg == "--qt-box" || arg == "--xlib")
            binaries[arg.substr(2)] = value();
        else if (arg == "--rounds")
            options.rounds = std::stoi(value());
        else if (arg == "--warmup")
            options.warmup = std::stoi(value());
        else if (arg == "--cycles")
            options.cycles = std::stoi(value());
        else if (arg == "--quiet")
            options.quietMs = std::stod(value());
        else if (arg == "--log")
            options.log = value();
        else if (arg == "--extra") {
            // Another build of plorvik, e.g. with a change to try, measured alongside.
            const std::string named = value();
            const auto equals = named.find('=');
            if (equals == std::string::npos)
                usage();
            // The command's words are split at spaces ("env XDG_CURRENT_DESKTOP=XFCE BIN").
            std::vector<std::string> command;
            std::stringstream words(named.substr(equals + 1));
            for (std::string word; words >> word;)
                command.push_back(word);
            extras.push_back({named.substr(0, equals), Kind::Window, command});
        } else if (arg == "--no-peers")
            peers = false;
        else if (arg == "--leak-at") {
            options.leakAt.clear();
            std::stringstream list(value());
            for (std::string part; std::getline(list, part, ',');)
                options.leakAt.push_back(std::stoi(part));
            std::sort(options.leakAt.begin(), options.leakAt.end());
        } else
            usage();
    }
    if (binaries.size() != 5 || options.rounds < 1 || options.cycles < 2 || options.warmup < 0)
        usage();

    const std::string question = "Do you want to continue?\nThis is a two-line question.";
    options.subjects = {
        {"plorvik", Kind::Window, {binaries["plorvik"]}},
        {"qt-window", Kind::Window, {binaries["qt-window"]}},
        {"qt-layout", Kind::Window, {binaries["qt-layout"]}},
        {"xlib-window", Kind::Window, {binaries["xlib"]}},
        {"qt-box", Kind::Box, {binaries["qt-box"]}},
        {"xlib-box", Kind::Box, {binaries["xlib"], "--box"}},
    };
    options.subjects.insert(options.subjects.begin() + 1, extras.begin(), extras.end());
    if (peers) {
        // Each release has the peers it has (Debian testing no longer carries gxmessage): the
        // ones missing here are reported as absent.
        const Subject known[] = {
            {"zenity",
             Kind::Box,
             {"zenity", "--question", "--title=Confirm", "--text=" + question}},
            {"yad",
             Kind::Box,
             {"yad", "--title=Confirm", "--image=dialog-question", "--text=" + question,
              "--button=Yes:0", "--button=No:1"}},
            {"gxmessage",
             Kind::Box,
             {"gxmessage", "-title", "Confirm", "-buttons", "Yes:0,No:1", "-default", "Yes",
              question}},
            {"kdialog", Kind::Box, {"kdialog", "--title", "Confirm", "--yesno", question}},
        };
        for (const Subject &peer : known) {
            if (onPath(peer.command.front()))
                options.subjects.push_back(peer);
            else
                options.absent.push_back(peer.name);
        }
    }

    try {
        return run(options);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "plorvik-bench: %s\n", failure.what());
        return 1;
    }
}
