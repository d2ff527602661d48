// The floor for Pelmora's start-up: what the same Qt, with the same platform plugin, costs for one
// top-level window of Pelmora's size holding one label, and nothing else. The label is drawn in
// the font Pelmora's window asks for (Arial at its 8.25 points), so both resolve that family and
// open the same font file; the platform theme, the style and the accessibility bridge are Qt's
// choice for the session, the same for both.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

namespace {

// Pelmora's window at scale 1; the report prints both sizes beside each other.
constexpr int Width = 625;
constexpr int Height = 284;
constexpr double Points = 8.25;

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(Width, Height);
    window.setWindowTitle(QStringLiteral("Floor"));
    QLabel label(QStringLiteral("Floor"), &window);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(Points);
    label.setFont(font);
    label.move(12, 12);
    window.show();
    return QApplication::exec();
}
