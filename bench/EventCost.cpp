// The cost of the two events that matter, inside the process: a click on a bit box until the
// value box shows the new value, and a click on "Evaluate" until the boxes are set. Real mouse
// events go through Qt's event delivery to the real window; each event is timed on its own.
//
//   pelmora_event_cost [events]      prints one line of JSON per event kind
//
// Two instants per event: "handled" when the click has been delivered and the widgets hold the
// new state, "painted" when the pending repaint has also run (the offscreen backing store holds
// the new pixels).

#include "ui/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Samples {
    std::vector<double> handled; // microseconds
    std::vector<double> painted;
};

template <typename T> T* Find(QWidget& window, const QString& name) {
    auto* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

double Micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

void Report(const char* name, const Samples& s) {
    std::printf("{\"event\": \"%s\", \"count\": %zu, "
                "\"handled_median_us\": %.3f, \"handled_p99_us\": %.3f, "
                "\"handled_max_us\": %.3f, "
                "\"painted_median_us\": %.3f, \"painted_p99_us\": %.3f, "
                "\"painted_max_us\": %.3f}\n",
                name, s.handled.size(), Percentile(s.handled, 0.5), Percentile(s.handled, 0.99),
                Percentile(s.handled, 1.0), Percentile(s.painted, 0.5), Percentile(s.painted, 0.99),
                Percentile(s.painted, 1.0));
    std::fflush(stdout);
}

// Times one click; check() must hold once the click has been handled.
template <typename Check> void TimedClick(QWidget* target, Samples& s, Check check) {
    const auto start = Clock::now();
    Click(target);
    const auto handled = Clock::now();
    QCoreApplication::processEvents();
    const auto painted = Clock::now();
    if (!check())
        qFatal("the window did not show what the click should have made");
    s.handled.push_back(Micros(start, handled));
    s.painted.push_back(Micros(start, painted));
}

} // namespace

int main(int argc, char* argv[]) {
    const long events = argc > 1 ? std::atol(argv[1]) : 100'000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    frmMain form;
    form.Show();
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmMain"))
            window = top;
    if (!window || !QTest::qWaitForWindowExposed(window))
        qFatal("the window was not shown");
    window->activateWindow();
    QCoreApplication::processEvents();

    std::array<QCheckBox*, 8> bits{};
    for (int i = 0; i < 8; ++i)
        bits[static_cast<std::size_t>(i)] =
            Find<QCheckBox>(*window, QStringLiteral("chkBit(%1)").arg(i));
    auto* value = Find<QLineEdit>(*window, QStringLiteral("txtCV_Value"));
    auto mask = [&] {
        int m = 0;
        for (int i = 0; i < 8; ++i)
            if (bits[static_cast<std::size_t>(i)]->isChecked())
                m |= 1 << i;
        return m;
    };

    // Calculate mode: walk the bits so that every box is ticked and unticked in turn.
    Samples bitClicks;
    bitClicks.handled.reserve(static_cast<std::size_t>(events));
    bitClicks.painted.reserve(static_cast<std::size_t>(events));
    for (long n = 0; n < events; ++n) {
        QCheckBox* box = bits[static_cast<std::size_t>(n % 8)];
        TimedClick(box, bitClicks, [&] { return value->text().toInt() == mask(); });
    }
    Report("bit box click", bitClicks);

    // Determine mode: every value from 0 to 255 in turn, typed outside the timed part.
    Click(Find<QRadioButton>(*window, QStringLiteral("optFunction(1)")));
    auto* evaluate = Find<QPushButton>(*window, QStringLiteral("cmdEvaluate"));
    Samples evaluations;
    evaluations.handled.reserve(static_cast<std::size_t>(events));
    evaluations.painted.reserve(static_cast<std::size_t>(events));
    for (long n = 0; n < events; ++n) {
        const int wanted = static_cast<int>(n % 256);
        value->selectAll();
        QTest::keyClick(value, Qt::Key_Delete);
        QTest::keyClicks(value, QString::number(wanted));
        QCoreApplication::processEvents();
        TimedClick(evaluate, evaluations, [&] { return mask() == wanted; });
    }
    Report("Evaluate click", evaluations);
    return 0;
}
