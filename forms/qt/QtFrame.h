#pragma once

#include <QColor>
#include <QGroupBox>
#include <QRect>
#include <QString>

namespace forms::qt {

// A frame that repaints its plain inside cheaply. Every repaint of a control inside a frame
// repaints the frame beneath it; the style redraws the whole border image and lays out the
// caption text each time, which was most of the cost of a click on a bit box. Where the style
// fills the inside with one colour, a repaint that lies wholly inside is that fill and nothing
// else; any other repaint is the style's own.
class QtFrame final : public QGroupBox {
public:
    QtFrame(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MeasureInside();
    void SampleInside();
    QColor DrawnColourAt(QPoint point) const;

    bool measured_ = false;
    bool sampled_ = false;
    QRect inside_;
    QColor insideColour_; // invalid when the style's inside is not one colour
};

} // namespace forms::qt
