// Seeded random sequences of user actions against the real window, checked after every action
// against a model written from the window's description. A failure prints its seed and a shrunk
// sequence that still fails.
//
// Longer runs: PELMORA_RANDOM_SECONDS=600 (run sequences until the time is up), or
// PELMORA_RANDOM_SEQUENCES=N and PELMORA_RANDOM_FIRST_SEED=S.

#include "MainWindow.h"
#include "RandomUser.h"

#include <QElapsedTimer>
#include <QTest>

#include <optional>

namespace {

// Every generated sequence has exactly this many actions.
constexpr int ActionsPerSequence = 50;

std::vector<UserAction> sequenceFor(unsigned seed) {
    // The sequence is built against the model alone, with no window. Each chosen action is applied
    // to the model before the next one is drawn.
    RandomUser generator(seed);
    WindowModel model;
    std::vector<UserAction> actions;
    while (actions.size() < ActionsPerSequence) {
        actions.push_back(generator.next(model));
        model.apply(actions.back());
    }
    return actions;
}

struct Failure {
    // Step 0 means the starting state. Otherwise it is the number of actions applied when the
    // mismatch appeared.
    std::size_t step;
    QString what;
};

std::optional<Failure> run(const std::vector<UserAction>& actions) {
    // Each run uses a fresh window and model. The model takes its starting focus from the window.
    MainWindow window;
    WindowModel model;
    model.valueFocused = window.valueHasFocus();
    if (QString d = window.differences(model); !d.isEmpty())
        return Failure{0, QStringLiteral("at start: ") + d};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        window.apply(actions[i]);
        model.apply(actions[i]);
        if (QString d = window.differences(model); !d.isEmpty())
            return Failure{i + 1, d};
    }
    return std::nullopt;
}

// Drops actions one at a time for as long as the sequence still fails.
std::vector<UserAction> shrink(std::vector<UserAction> actions) {
    // After each successful removal the search restarts from the front. It ends only when dropping
    // any single action makes the sequence pass, so a sequence of 50 actions can cost up to about
    // 2500 runs.
    bool smaller = true;
    while (smaller) {
        smaller = false;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            auto candidate = actions;
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(i));
            if (run(candidate)) {
                actions = std::move(candidate);
                smaller = true;
                break;
            }
        }
    }
    return actions;
}

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class RandomActionTest : public QObject {
    Q_OBJECT

private slots:
    void windowFollowsTheModel();
};

void RandomActionTest::windowFollowsTheModel() {
    const int seconds = environmentNumber("PELMORA_RANDOM_SECONDS", 0);
    const int sequences = environmentNumber("PELMORA_RANDOM_SEQUENCES", 2000);
    const auto firstSeed = static_cast<unsigned>(environmentNumber("PELMORA_RANDOM_FIRST_SEED", 1));
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    for (unsigned seed = firstSeed;; ++seed, ++done) {
        // A positive number of seconds overrides the sequence count.
        if (seconds > 0 ? clock.elapsed() >= seconds * 1000LL : done >= sequences)
            break;
        const auto actions = sequenceFor(seed);
        const auto failure = run(actions);
        if (!failure)
            continue;
        // The shrunk sequence is run once more to report its own failure. "?" appears if that
        // rerun passes.
        const auto shrunkActions = shrink(actions);
        QStringList steps;
        for (const auto& action : shrunkActions)
            steps << QStringLiteral("  ") + action.describe();
        const auto shrunk = run(shrunkActions);
        // QFAIL ends the test at the first failing seed.
        QFAIL(qPrintable(QStringLiteral("seed %1 fails after action %2: %3\n"
                                        "shrunk to %4 actions (%5):\n%6")
                             .arg(seed)
                             .arg(failure->step)
                             .arg(failure->what)
                             .arg(steps.size())
                             .arg(shrunk ? shrunk->what : QStringLiteral("?"))
                             .arg(steps.join(QLatin1Char('\n')))));
    }
    // This is reached only when every sequence matched the model.
    qInfo("%d sequences of %d actions matched the model", done, ActionsPerSequence);
}

QTEST_MAIN(RandomActionTest)
#include "RandomActionTest.moc"
