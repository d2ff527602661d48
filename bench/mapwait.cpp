// Starts a program on an X server and reports how long it took for its first top-level window to
// be mapped, and the program's peak resident memory with that window shown.
//
//   mapwait [--settle MS] [--timeout MS] -- program [args...]
//
// The root window's substructure is watched before the fork, so the map is caught the moment the
// server reports it, not at the next tick of a polling loop. Output, one line of JSON on stdout:
//   {"ms": 41.2, "drawn_ms": 48.0, "hwm_kb_at_map": 18000, "hwm_kb": 21000, "pss_kb": 9000,
//    "private_kb": 3000, "width": 400, "height": 300, "still_drawing": false}
// ms is the map; drawn_ms the last drawing inside the window (DAMAGE on the root window) before
// it stayed unchanged for 150 ms, or before the settle time ran out (then still_drawing is
// true). hwm_kb is VmHWM after the settle time; pss_kb and private_kb are taken with it.
// The server is expected to run nothing else: the first top-level window mapped is the program's.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// VmHWM of a live process, in KiB; -1 once it is gone.
long PeakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Proportional and private resident memory of a live process, in KiB, from smaps_rollup.
std::pair<long, long> PssAndPrivateKb(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    long pss = -1;
    long priv = 0;
    while (std::getline(rollup, line)) {
        const auto value = [&line] {
            return std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        };
        if (line.rfind("Pss:", 0) == 0)
            pss = value();
        else if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0)
            priv += value();
    }
    return {pss, priv};
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct Connection {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(c); }
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "mapwait: %s\n", what);
    std::exit(2);
}

void Stop(pid_t pid) {
    // The whole process group, so launcher scripts and their children go too.
    kill(-pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10'000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    int settleMs = 500;
    int timeoutMs = 30'000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string_view arg = argv[first];
        if (arg == "--settle" && first + 1 < argc)
            settleMs = std::atoi(argv[++first]);
        else if (arg == "--timeout" && first + 1 < argc)
            timeoutMs = std::atoi(argv[++first]);
        else if (arg == "--") {
            ++first;
            break;
        } else
            break;
    }
    if (first >= argc)
        Fail("usage: mapwait [--settle MS] [--timeout MS] -- program [args...]");

    Connection x;
    if (xcb_connection_has_error(x.c))
        Fail("cannot open the display");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Drawing anywhere on the screen is reported as damage to the root window.
    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(x.c, &xcb_damage_id);
    if (!damageExt || !damageExt->present)
        Fail("the X server has no DAMAGE extension");
    XcbReply<xcb_damage_query_version_reply_t> damageVersion(xcb_damage_query_version_reply(
        x.c, xcb_damage_query_version(x.c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(x.c);
    xcb_damage_create(x.c, damage, screen->root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // A round trip: the server has the mask before the program exists.
    XcbReply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork failed");
    if (pid == 0) {
        setpgid(0, 0);
        close(xcb_get_file_descriptor(x.c));
        // The program's output goes nowhere: our stdout carries only the result, and helpers
        // it leaves running (a wineserver, say) must not hold our caller's pipes open.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[first], argv + first);
        std::perror("mapwait: exec");
        _exit(127);
    }
    setpgid(pid, pid);

    // First the map; then drawing inside the window until it has been still for a while.
    constexpr double stillMs = 150;
    pollfd fd{xcb_get_file_descriptor(x.c), POLLIN, 0};
    double mappedAt = -1;
    double drawnAt = -1;
    long hwmAtMap = -1;
    xcb_rectangle_t window{};
    const auto inWindow = [&window](const xcb_rectangle_t& r) {
        return r.x < window.x + window.width && window.x < r.x + r.width &&
               r.y < window.y + window.height && window.y < r.y + r.height;
    };
    for (;;) {
        while (auto* raw = xcb_poll_for_event(x.c)) {
            const double now = NowMs();
            XcbReply<xcb_generic_event_t> event(raw);
            const int type = event->response_type & 0x7f;
            if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* notify =
                    reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
                if (mappedAt >= 0 && inWindow(notify->area))
                    drawnAt = now;
                continue;
            }
            if (type != XCB_MAP_NOTIFY || mappedAt >= 0)
                continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->override_redirect)
                continue;
            const long hwm = PeakRssKb(pid);
            XcbReply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, map->window), nullptr));
            if (!geometry || geometry->width <= 1 || geometry->height <= 1)
                continue;
            mappedAt = now;
            hwmAtMap = hwm;
            window = {geometry->x, geometry->y, geometry->width, geometry->height};
        }
        const double now = NowMs();
        if (mappedAt >= 0) {
            const double lastChange = std::max(mappedAt, drawnAt);
            if ((drawnAt >= 0 && now - lastChange >= stillMs) || now - mappedAt >= settleMs)
                break;
        }
        if (xcb_connection_has_error(x.c))
            Fail("lost the display");
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            Fail("the program ended before it showed a window");
        if (now - start > timeoutMs) {
            Stop(pid);
            Fail("no window within the time allowed");
        }
        const int ready = poll(&fd, 1, 10);
        if (ready < 0 && errno != EINTR)
            Fail("poll failed");
    }

    // Still drawing when the settle time ran out (an animation, a blinking cursor).
    const bool stillDrawing = drawnAt >= 0 && NowMs() - drawnAt < stillMs;
    const double waited = NowMs() - mappedAt;
    if (waited < settleMs)
        usleep(static_cast<useconds_t>((settleMs - waited) * 1000));
    const long hwm = PeakRssKb(pid);
    const auto [pss, priv] = PssAndPrivateKb(pid);
    Stop(pid);
    std::printf("{\"ms\": %.3f, \"drawn_ms\": %.3f, \"hwm_kb_at_map\": %ld, \"hwm_kb\": %ld, "
                "\"pss_kb\": %ld, \"private_kb\": %ld, \"width\": %d, \"height\": %d, "
                "\"still_drawing\": %s}\n",
                mappedAt - start, drawnAt < 0 ? -1.0 : drawnAt - start, hwmAtMap, hwm, pss, priv,
                window.width, window.height, stillDrawing ? "true" : "false");
    return 0;
}
