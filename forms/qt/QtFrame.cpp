#include "QtFrame.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <array>

namespace forms::qt {

QtFrame::QtFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

// The colour the style leaves at one point of the frame, over the background beneath it.
QColor QtFrame::DrawnColourAt(QPoint point) const {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QWidget* below = parentWidget() ? parentWidget() : this;
    pixel.fill(below->palette().color(below->backgroundRole()));
    QPainter painter(&pixel);
    painter.translate(-point);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    painter.end();
    return pixel.pixelColor(0, 0);
}

void QtFrame::MeasureInside() {
    measured_ = true;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // A little in from where the style puts the contents, clear of the border's shading.
    inside_ = style()
                  ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this)
                  .adjusted(2, 2, -2, -2);
    insideColour_ = QColor();
    sampled_ = false;
}

void QtFrame::SampleInside() {
    // Asked only once a repaint lies inside, so the first paint of the window pays nothing.
    sampled_ = true;
    const std::array<QPoint, 5> samples{inside_.topLeft(), inside_.topRight(), inside_.bottomLeft(),
                                        inside_.bottomRight(), inside_.center()};
    const QColor colour = DrawnColourAt(samples.front());
    for (const QPoint& point : samples)
        if (DrawnColourAt(point) != colour)
            return;
    insideColour_ = colour;
}

void QtFrame::paintEvent(QPaintEvent* event) {
    if (!measured_)
        MeasureInside();
    const bool inside = !inside_.isEmpty() && inside_.contains(event->region().boundingRect());
    if (inside && !sampled_)
        SampleInside();
    if (inside && insideColour_.isValid()) {
        QPainter painter(this);
        for (const QRect& rect : event->region())
            painter.fillRect(rect, insideColour_);
        return;
    }
    QGroupBox::paintEvent(event);
}

void QtFrame::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        measured_ = false;
        break;
    default:
        break;
    }
    QGroupBox::changeEvent(event);
}

void QtFrame::resizeEvent(QResizeEvent* event) {
    measured_ = false;
    QGroupBox::resizeEvent(event);
}

} // namespace forms::qt
