// The frame repaints its inside its own way; what it shows must still be what Qt's own group box
// would draw in its place, whole or under one control, in both modes and after switching. Only
// its border line is its own: from the palette, where the style puts its border.

#include "MainWindow.h"

#include "forms/qt/QtFrame.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

class FrameDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void looksLikeAPlainGroupBox_data();
    void looksLikeAPlainGroupBox();
};

namespace {

// The frame alone, without the controls inside it, over the window's background; only the part
// in `area` is painted, as when a control inside the frame is repainted.
QImage frameOnly(QWidget& frame, const QRegion& area = {}) {
    QImage image(frame.size() * frame.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(frame.devicePixelRatio());
    image.fill(frame.parentWidget()->palette().color(frame.parentWidget()->backgroundRole()));
    frame.render(&image, QPoint(), area, QWidget::RenderFlags());
    return image;
}

// Where the style draws a group box's border: the box around what it draws of the border alone.
QRect styleBorder(QGroupBox& frame) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame;
    QImage drawn(frame.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        frame.style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, &frame);
    }
    QRect border;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qAlpha(drawn.pixel(x, y)) != 0)
                border |= QRect(x, y, 1, 1);
    return border;
}

// The band along a border, as wide as the style's drawing of its corners.
constexpr int BorderBand = 6;

// The image with the band along `border` painted over in one colour.
QImage withoutBorder(QImage image, const QRect& border) {
    QPainter painter(&image);
    const QRegion band = QRegion(border) -
                         QRegion(border.adjusted(BorderBand, BorderBand, -BorderBand, -BorderBand));
    painter.setClipRegion(band);
    painter.fillRect(border, Qt::magenta);
    return image;
}

} // namespace

void FrameDrawingTest::looksLikeAPlainGroupBox_data() {
    QTest::addColumn<QList<int>>("modes");
    QTest::newRow("as it opens") << QList<int>{};
    QTest::newRow("Determine mode") << QList<int>{1};
    QTest::newRow("Determine, then Calculate again") << QList<int>{1, 0};
}

void FrameDrawingTest::looksLikeAPlainGroupBox() {
    QFETCH(QList<int>, modes);
    MainWindow w;
    QGroupBox* frame = w.frame();
    (void)frameOnly(*frame); // drawn once in the first mode, so a stale copy would show
    for (const int mode : modes) {
        w.chooseMode(mode);
        (void)frameOnly(*frame);
    }

    QGroupBox plain(frame->title(), frame->parentWidget());
    plain.setFont(frame->font());
    plain.setGeometry(frame->geometry());
    plain.setEnabled(frame->isEnabled());
    const QRect border = styleBorder(plain);
    QVERIFY(!border.isEmpty());
    const QImage drawn = frameOnly(*frame);
    QCOMPARE(withoutBorder(drawn, border), withoutBorder(frameOnly(plain), border));
    // The border is a line in the palette's colour along the middle of each side.
    const QColor line = forms::qt::QtFrame::BorderColour(frame->palette());
    const QPoint middle = border.center();
    for (const QPoint& at : {QPoint(border.left(), middle.y()), QPoint(border.right(), middle.y()),
                             QPoint(middle.x(), border.bottom()), QPoint(middle.x(), border.top())})
        QCOMPARE(drawn.pixel(at * drawn.devicePixelRatio()), line.rgb());
    for (QWidget* control : {static_cast<QWidget*>(w.bit(3)), static_cast<QWidget*>(w.value())}) {
        const QRegion under(control->geometry());
        QCOMPARE(frameOnly(*frame, under), frameOnly(plain, under));
    }
}

QTEST_MAIN(FrameDrawingTest)
#include "FrameDrawingTest.moc"
