// The floor for Pelmora's start-up: what the same Qt, with the same platform plugin, costs for one
// top-level window of Pelmora's size holding one label, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

// Pelmora's window at scale 1; the report prints both sizes beside each other.
constexpr int Width = 625;
constexpr int Height = 284;

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(Width, Height);
    window.setWindowTitle(QStringLiteral("Floor"));
    QLabel label(QStringLiteral("Floor"), &window);
    label.move(12, 12);
    window.show();
    return QApplication::exec();
}
