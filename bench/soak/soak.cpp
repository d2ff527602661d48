// One million random user actions against one real window (offscreen), each checked against the
// model. Reports resident memory at the start and the end, and the actions per second.
//
//   soak [ACTIONS] [SEED]

#include "tests/window/MainWindow.h"
#include "tests/window/RandomUser.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long actions = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1'000'000;
    const auto seed = static_cast<unsigned>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);

    MainWindow window;
    WindowModel model;
    model.valueFocused = window.valueHasFocus();
    RandomUser user(seed);
    // A warm-up, so that caches the toolkit fills once are not counted as growth.
    long done = 0;
    const auto step = [&] {
        const UserAction action = user.next(model);
        window.apply(action);
        model.apply(action);
        if (const QString d = window.differences(model); !d.isEmpty()) {
            std::fprintf(stderr, "action %ld (%s): %s\n", done, qPrintable(action.describe()),
                         qPrintable(d));
            std::exit(1);
        }
        if (++done % 1000 == 0) { // the recordings would grow without end
            window.forget();
            model.messages.clear();
            model.beeps = 0;
        }
    };
    for (int i = 0; i < 10'000; ++i)
        step();
    const long startKiB = residentKiB();
    QElapsedTimer clock;
    clock.start();
    for (long i = 0; i < actions; ++i) {
        step();
        if (i % 100'000 == 99'999)
            std::printf("%8ld actions  RSS %ld KiB\n", i + 1, residentKiB());
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const long endKiB = residentKiB();
    std::printf("actions: %ld\nseconds: %.1f\nactions per second: %.0f\n"
                "RSS at start: %ld KiB\nRSS at end: %ld KiB\ngrowth: %ld KiB\n",
                actions, seconds, static_cast<double>(actions) / seconds, startKiB, endKiB,
                endKiB - startKiB);
    return 0;
}
