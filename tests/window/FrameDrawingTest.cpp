// The frame repaints its inside its own way; what it shows must still be what Qt's own group box
// would draw in its place, whole or under one control, in both modes and after switching.

#include "MainWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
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
    QCOMPARE(frameOnly(*frame), frameOnly(plain));
    for (QWidget* control : {static_cast<QWidget*>(w.bit(3)), static_cast<QWidget*>(w.value())}) {
        const QRegion under(control->geometry());
        QCOMPARE(frameOnly(*frame, under), frameOnly(plain, under));
    }
}

QTEST_MAIN(FrameDrawingTest)
#include "FrameDrawingTest.moc"
