// map_timer starts a program on the X display and times it from exec until the server maps its
// window of a given name, as the window's MapNotify reaches a client watching the root window.
// Then it reads the program's resident memory; with --deal it first presses Enter in that window
// (the series chooser: Enter deals the first series) and waits until the window is gone.
//
//   map_timer [--deal] [--settle=MS] WINDOW_NAME PROGRAM [ARGUMENTS...]
//
// Prints one line: "map_ms=12.34 cpu_ms=10.50 rss_kb=28900": the time from exec to the map, the
// processor time the program's threads had used by then (steadier than the first on a busy
// machine), and the resident memory. Exit status 0 on success, 1 on any failure (the program
// ended early, no such window within 30 s, no display).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

extern char** environ;

namespace {

constexpr double kGiveUpMs = 30000;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The window's title as Qt sets it: _NET_WM_NAME in UTF-8, else the plain WM_NAME.
std::string WindowName(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const auto& [property, type] :
         {std::pair{netWmName, utf8}, {XA_WM_NAME, AnyPropertyType}}) {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType,
                               &format, &count, &rest, &data) == Success &&
            data) {
            std::string name(reinterpret_cast<char*>(data), count);
            XFree(data);
            if (format == 8 && !name.empty())
                return name;
        }
    }
    return {};
}

bool ChildRunning(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == 0;
}

// The next X event, waiting no later than `deadlineMs`; nothing when the time is up or the
// program has ended.
std::optional<XEvent> NextEvent(Display* display, pid_t child, double deadlineMs) {
    while (!XPending(display)) {
        if (!ChildRunning(child) || NowMs() >= deadlineMs)
            return std::nullopt;
        // Short waits, so that a program that ends is noticed.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    XEvent event;
    XNextEvent(display, &event);
    return event;
}

// Sends a press and release of Enter to the window, as the keyboard would.
void PressEnter(Display* display, Window window) {
    XKeyEvent key{};
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display, XK_Return);
    for (const int type : {KeyPress, KeyRelease}) {
        key.type = type;
        XEvent event;
        event.xkey = key;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

// Presses Enter in the window until it is unmapped, every half second in case the program
// was not yet listening.
bool DealByEnter(Display* display, pid_t child, Window chooser) {
    const double giveUp = NowMs() + kGiveUpMs;
    while (NowMs() < giveUp) {
        PressEnter(display, chooser);
        const double retry = NowMs() + 500;
        while (const std::optional<XEvent> event = NextEvent(display, child, retry)) {
            if (event->type == UnmapNotify && event->xunmap.window == chooser)
                return true;
        }
        if (!ChildRunning(child))
            return false;
    }
    return false;
}

// The processor time all threads of the process have run, from the scheduler's statistics.
double ProcessorMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return -1;
    double ns = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        double taskNs = 0;
        if (schedstat >> taskNs)
            ns += taskNs;
    }
    closedir(folder);
    return ns / 1e6;
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Lets the program finish what it draws, answering X meanwhile.
void Settle(Display* display, pid_t child, double ms) {
    const double until = NowMs() + ms;
    while (NextEvent(display, child, until)) {
    }
}

int Usage() {
    std::fprintf(stderr, "usage: map_timer [--deal] [--settle=MS] WINDOW_NAME PROGRAM [ARGS...]\n");
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    bool deal = false;
    double settleMs = 1000;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--deal") == 0)
            deal = true;
        else if (std::strncmp(argv[arg], "--settle=", 9) == 0)
            settleMs = std::atof(argv[arg] + 9);
        else
            return Usage();
    }
    if (argc - arg < 2)
        return Usage();
    const std::string windowName = argv[arg];
    char** program = argv + arg + 1;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_timer: cannot open the display\n");
        return 1;
    }
    // Top-level windows are children of the root: their MapNotify comes to its watchers.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double execMs = NowMs();
    pid_t child = 0;
    if (posix_spawn(&child, program[0], nullptr, nullptr, program, environ) != 0) {
        std::fprintf(stderr, "map_timer: cannot start %s\n", program[0]);
        return 1;
    }

    const double giveUp = execMs + kGiveUpMs;
    Window window = None;
    double mappedMs = 0;
    double processorMs = 0;
    while (const std::optional<XEvent> event = NextEvent(display, child, giveUp)) {
        if (event->type == MapNotify && WindowName(display, event->xmap.window) == windowName) {
            mappedMs = NowMs();
            processorMs = ProcessorMs(child);
            window = event->xmap.window;
            break;
        }
    }
    bool ok = window != None;
    if (!ok)
        std::fprintf(stderr, "map_timer: no window \"%s\" was mapped\n", windowName.c_str());
    if (ok && deal) {
        ok = DealByEnter(display, child, window);
        if (!ok)
            std::fprintf(stderr, "map_timer: the window stayed open on Enter\n");
    }
    long residentKb = -1;
    if (ok) {
        Settle(display, child, settleMs);
        residentKb = ResidentKb(child);
        ok = residentKb > 0;
    }
    if (ChildRunning(child)) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(display);
    if (!ok)
        return 1;
    std::printf("map_ms=%.2f cpu_ms=%.2f rss_kb=%ld\n", mappedMs - execMs, processorMs, residentKb);
    return 0;
}
