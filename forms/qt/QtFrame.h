#pragma once

#include <QColor>
#include <QGroupBox>
#include <QRect>
#include <QString>

class QPainter;

namespace forms::qt {

// A frame whose border line comes from the palette and which repaints its plain inside cheaply.
//
// The style draws the frame, and its border is stroked again here: Fusion draws a group box's
// border from a fixed translucent image, which shows at about 1.2:1 against any background and
// all but vanishes on a dark or high-contrast one. The line here is the window's text colour
// mixed into its background until it stands out at 3:1, so it follows every palette and every
// change of it.
//
// Every repaint of a control inside a frame repaints the frame beneath it; the style lays out the
// caption text each time, which was most of the cost of a click on a bit box. Where the inside is
// one colour, a repaint that lies wholly inside is that fill and nothing else.
class QtFrame final : public QGroupBox {
public:
    QtFrame(const QString& title, QWidget* parent);

    // The border's colour in a palette: WCAG's 3:1 for what a user must see of a control.
    static QColor BorderColour(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect StyleBorder() const;
    void Measure();
    void SampleInside();
    void Draw(QPainter& painter) const;
    QColor DrawnColourAt(QPoint point) const;

    bool measured_ = false;
    bool sampled_ = false;
    QRect border_; // where the style would put its own border
    QRect inside_;
    QColor insideColour_; // invalid when the inside is not one colour
};

} // namespace forms::qt
