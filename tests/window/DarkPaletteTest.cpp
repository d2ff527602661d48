// The window follows the desktop's colours while it is open: a dark or high-contrast palette
// applied to the running application (as a desktop's scheme switch arrives) repaints every part
// of it from that palette, the frame's own drawing included, with readable texts and no light
// patch left; tooltips and both message boxes follow too; and back to light it looks exactly as
// it did before.

#include "MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

class DarkPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowFollowsThePalette_data();
    void windowFollowsThePalette();
    void toolTipFollowsThePalette_data();
    void toolTipFollowsThePalette();
    void messageBoxesFollowThePalette_data();
    void messageBoxesFollowThePalette();

private:
    QPalette light_;
};

namespace {

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text a user can read: WCAG's level AA for normal text.
constexpr double ReadableText = 4.5;

// A palette as a desktop's colour scheme gives one: every role set, and greyed-out texts.
struct Scheme {
    QColor window, windowText, base, text, button, buttonText, light, mid, dark, highlight,
        highlightedText, toolTipBase, toolTipText, disabledText;
};

QPalette paletteOf(const Scheme& s) {
    QPalette palette(s.windowText, s.button, s.light, s.dark, s.mid, s.text, s.windowText, s.base,
                     s.window);
    palette.setColor(QPalette::ButtonText, s.buttonText);
    palette.setColor(QPalette::Midlight, s.mid.lighter(115));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, s.highlight);
    palette.setColor(QPalette::HighlightedText, s.highlightedText);
    palette.setColor(QPalette::AlternateBase, s.base.lighter(120));
    palette.setColor(QPalette::ToolTipBase, s.toolTipBase);
    palette.setColor(QPalette::ToolTipText, s.toolTipText);
    palette.setColor(QPalette::PlaceholderText, s.disabledText);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, s.disabledText);
    return palette;
}

// qt6ct's "darker" scheme, and a high-contrast one as Windows' "High Contrast Black" has it.
const Scheme Darker{"#222020", "#ffffff", "#3d3d3d", "#ffffff", "#424245", "#ffffff", "#979797",
                    "#4a4947", "#302f2e", "#12608a", "#f9f9f9", "#3f3f36", "#ffffff", "#808080"};
const Scheme HighContrastBlack{"#000000", "#ffffff", "#000000", "#ffffff", "#000000",
                               "#ffffff", "#ffffff", "#808080", "#808080", "#1aebff",
                               "#000000", "#000000", "#ffffff", "#3ff23f"};

void addSchemes() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark") << paletteOf(Darker);
    QTest::newRow("high contrast black") << paletteOf(HighContrastBlack);
}

// What the window shows on the screen now: the pixels last painted and flushed.
QImage onScreen(QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Waits until the screen shows the window's background in `colour`: the repaint has happened.
bool repaintedIn(QWidget& window, const QColor& colour) {
    return QTest::qWaitFor([&] { return onScreen(window).pixelColor(2, 2) == colour; });
}

// The largest contrast any pixel of `area` has against `background`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& background) {
    double best = 1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    return best;
}

// The most frequent colour of an area: a control's background.
QColor commonest(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// The top-left corner of the largest square of light pixels (luminance above one half, where
// the dark palettes' backgrounds lie below a tenth) and its side, in an image of a dark window.
// Text and thin lines make squares of a few pixels at most.
std::pair<QPoint, int> largestLightSquare(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    const auto index = [w](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x);
    };
    std::vector<int> side(index(0, h), 0);
    std::pair<QPoint, int> largest{{}, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (luminance(image.pixelColor(x, y)) <= 0.5)
                continue;
            const auto at = [&](int px, int py) {
                return px < 0 || py < 0 ? 0 : side[index(px, py)];
            };
            const int s = 1 + std::min({at(x - 1, y), at(x, y - 1), at(x - 1, y - 1)});
            side[index(x, y)] = s;
            if (s > largest.second)
                largest = {QPoint(x - s + 1, y - s + 1), s};
        }
    return largest;
}
constexpr int LargestLightSquare = 6;

// The frame's caption, and bands a few pixels wide across the middle of each side of its border,
// clear of the caption and of the controls inside; in the window's coordinates.
struct FrameParts {
    QRect caption;
    std::vector<QRect> line;
};

FrameParts frameParts(QGroupBox& frame, const QWidget& firstInside) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QPoint origin = frame.mapTo(frame.window(), QPoint());
    const QRect caption =
        frame.style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &frame)
            .translated(origin);
    const QRect outer(origin, frame.size());
    const QPoint c = outer.center();
    // The top line runs level with the caption, or below it (Qt 6.8 puts it a pixel higher
    // than 6.4): the band spans both, far right of the caption's text.
    const int belowCaption = caption.top();
    const int aboveControls = firstInside.mapTo(frame.window(), QPoint()).y() - 1;
    return {caption,
            {QRect(outer.left(), c.y() - 10, 8, 20), QRect(outer.right() - 7, c.y() - 10, 8, 20),
             QRect(c.x() - 10, outer.bottom() - 7, 20, 8),
             QRect(outer.right() - 80, belowCaption, 20, aboveControls - belowCaption)}};
}

// The outline of a control a user must make out: WCAG's non-text contrast.
constexpr double VisibleLine = 3.0;
// Greyed-out text is exempt from the text rule, but must still show.
constexpr double VisibleGreyedText = 2.0;

} // namespace

void DarkPaletteTest::init() {
    light_ = QApplication::palette();
}

void DarkPaletteTest::cleanup() {
    QApplication::setPalette(light_);
}

void DarkPaletteTest::windowFollowsThePalette_data() {
    addSchemes();
}

void DarkPaletteTest::windowFollowsThePalette() {
    QFETCH(QPalette, palette);
    MainWindow w;
    QWidget& window = w.window();
    // The frame has painted its inside its own way before the switch, so a colour it kept
    // would show.
    w.click(w.bit(3));
    QVERIFY(QTest::qWaitFor([&] { return !onScreen(window).isNull(); }));
    const QColor lightWindow = light_.color(QPalette::Window);
    QVERIFY(repaintedIn(window, lightWindow));
    const QImage before = onScreen(window);

    QApplication::setPalette(palette);
    const QColor background = palette.color(QPalette::Window);
    QVERIFY2(repaintedIn(window, background), "the window was not repainted in the new palette");
    // A click repaints a bit box alone, and the frame under it its own cheap way.
    w.click(w.bit(3));
    QTest::qWait(0);
    const QImage shown = onScreen(window);
    // What a fresh paint of the whole window gives is what the screen got piece by piece.
    QCOMPARE(shown, window.grab().toImage().convertToFormat(QImage::Format_RGB32));

    const auto square = largestLightSquare(shown);
    QVERIFY2(square.second <= LargestLightSquare,
             qPrintable(QStringLiteral("a light patch of %1 pixels square at %2,%3")
                            .arg(square.second)
                            .arg(square.first.x())
                            .arg(square.first.y())));

    QGroupBox& frame = *w.frame();
    const FrameParts parts = frameParts(frame, *w.bit(7));
    for (const QRect& band : parts.line) {
        const double found = strongestContrast(shown, band, background);
        QVERIFY2(found >= VisibleLine, qPrintable(QStringLiteral("the frame's line at %1,%2: %3:1")
                                                      .arg(band.x())
                                                      .arg(band.y())
                                                      .arg(found)));
    }
    const double caption = strongestContrast(shown, parts.caption, background);
    QVERIFY2(caption >= ReadableText, qPrintable(QStringLiteral("caption %1:1").arg(caption)));

    // Every control's text against the control's own background, the commonest colour in it.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (qobject_cast<QGroupBox*>(control) || !control->isVisible())
            continue;
        const QRect area(control->mapTo(&window, QPoint()), control->size());
        const double found = strongestContrast(shown, area, commonest(shown, area));
        const double needed = control->isEnabled() ? ReadableText : VisibleGreyedText;
        QVERIFY2(found >= needed,
                 qPrintable(QStringLiteral("%1: %2:1").arg(control->objectName()).arg(found)));
    }

    // Back to light while it runs, the box ticked again: exactly as before.
    QApplication::setPalette(light_);
    QVERIFY(repaintedIn(window, lightWindow));
    w.click(w.bit(3));
    QTest::qWait(0);
    QCOMPARE(onScreen(window), before);
}

void DarkPaletteTest::toolTipFollowsThePalette_data() {
    addSchemes();
}

void DarkPaletteTest::toolTipFollowsThePalette() {
    QFETCH(QPalette, palette);
    MainWindow w;
    QApplication::setPalette(palette);
    QRadioButton* option = w.option(0);
    const QPoint at = option->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, option->mapToGlobal(at));
    QApplication::sendEvent(option, &help);
    QWidget* tip = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                tip = top;
        return tip != nullptr;
    }));
    const QImage image = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = commonest(image, image.rect());
    QCOMPARE(background, palette.color(QPalette::ToolTipBase));
    const double text = strongestContrast(image, image.rect().adjusted(2, 2, -2, -2), background);
    QVERIFY2(text >= ReadableText, qPrintable(QStringLiteral("tooltip %1:1").arg(text)));
    QToolTip::hideText();
}

void DarkPaletteTest::messageBoxesFollowThePalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("entry");
    const std::vector<std::pair<const char*, const Scheme*>> schemes{
        {"dark", &Darker}, {"high contrast black", &HighContrastBlack}};
    for (const auto& [name, scheme] : schemes) {
        QTest::addRow("%s, empty entry", name) << paletteOf(*scheme) << QString();
        QTest::addRow("%s, out of range", name) << paletteOf(*scheme) << QStringLiteral("300");
    }
}

void DarkPaletteTest::messageBoxesFollowThePalette() {
    QFETCH(QPalette, palette);
    QFETCH(QString, entry);
    MainWindow w(/*realMessages=*/true);
    QApplication::setPalette(palette);
    QImage image;
    QRect textArea;
    QRect iconArea;
    QTimer poll; // the box is modal: look at it from inside its event loop
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QLabel* label : box->findChildren<QLabel*>()) {
            const QRect area(label->mapTo(box, QPoint()), label->size());
            if (label->text() == box->text())
                textArea = area;
            else if (!label->pixmap().isNull())
                iconArea = area;
        }
        box->close();
    });
    poll.start(10);
    w.evaluate(entry);
    QVERIFY(!image.isNull());
    const QColor background = palette.color(QPalette::Window);
    QCOMPARE(commonest(image, image.rect()), background);
    QVERIFY(!textArea.isEmpty());
    const double text = strongestContrast(image, textArea, background);
    QVERIFY2(text >= ReadableText, qPrintable(QStringLiteral("text %1:1").arg(text)));
    // The icon is a picture in colours of its own; all else is the palette's.
    QVERIFY(!iconArea.isEmpty());
    QPainter(&image).fillRect(iconArea, background);
    const auto square = largestLightSquare(image);
    QVERIFY2(square.second <= LargestLightSquare,
             qPrintable(QStringLiteral("a light patch of %1 pixels square at %2,%3")
                            .arg(square.second)
                            .arg(square.first.x())
                            .arg(square.first.y())));
}

QTEST_MAIN(DarkPaletteTest)
#include "DarkPaletteTest.moc"
