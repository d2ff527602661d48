#include "QtFrame.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <array>
#include <cmath>

namespace forms::qt {

namespace {

// What a user must be able to make out of a control's outline: WCAG's non-text contrast.
constexpr double BorderContrast = 3.0;
constexpr int MixSteps = 32;
constexpr qreal CornerRadius = 2;

// Relative luminance and contrast ratio as WCAG defines them.
double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mix(const QColor& from, const QColor& to, float share) {
    const auto channel = [share](float a, float b) { return a + (b - a) * share; };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()));
}

} // namespace

QtFrame::QtFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QColor QtFrame::BorderColour(const QPalette& palette) {
    const QColor ground = palette.color(QPalette::Window);
    const QColor ink = palette.color(QPalette::WindowText);
    for (int step = 1; step < MixSteps; ++step) {
        const QColor colour = Mix(ground, ink, static_cast<float>(step) / MixSteps);
        if (Contrast(colour, ground) >= BorderContrast)
            return colour;
    }
    return ink;
}

// The frame as the style draws it, its border stroked again in the palette's colour.
void QtFrame::Draw(QPainter& painter) const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    if (border_.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(BorderColour(palette()), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(border_).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius,
                            CornerRadius);
    painter.restore();
}

// The colour the frame leaves at one point, over the background beneath it.
QColor QtFrame::DrawnColourAt(QPoint point) const {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QWidget* below = parentWidget() ? parentWidget() : this;
    pixel.fill(below->palette().color(below->backgroundRole()));
    QPainter painter(&pixel);
    painter.translate(-point);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    Draw(painter);
    painter.end();
    return pixel.pixelColor(0, 0);
}

// Where the style draws its border: the outermost pixels it draws of the border alone, along
// the middle row and the middle column (two strips, not the whole frame, at the first paint).
QRect QtFrame::StyleBorder() const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_GroupBoxFrame;
    const auto drawnSpan = [&](QSize strip, QPoint from) {
        QImage drawn(strip, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.translate(-from);
            style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
        }
        const bool across = strip.height() == 1;
        const int length = across ? strip.width() : strip.height();
        std::pair span{-1, -1};
        for (int i = 0; i < length; ++i)
            if (qAlpha(drawn.pixel(across ? QPoint(i, 0) : QPoint(0, i))) != 0)
                span = {span.first < 0 ? i : span.first, i};
        return span;
    };
    const auto [left, right] = drawnSpan(QSize(width(), 1), QPoint(0, height() / 2));
    const auto [top, bottom] = drawnSpan(QSize(1, height()), QPoint(width() / 2, 0));
    if (left < 0 || top < 0)
        return {};
    return {QPoint(left, top), QPoint(right, bottom)};
}

void QtFrame::Measure() {
    measured_ = true;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    border_ = StyleBorder();
    if (border_.isEmpty())
        border_ =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    // A little in from where the style puts the contents, clear of the border.
    inside_ = style()
                  ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this)
                  .adjusted(2, 2, -2, -2) &
              border_.adjusted(2, 2, -2, -2);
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
        Measure();
    const bool inside = !inside_.isEmpty() && inside_.contains(event->region().boundingRect());
    if (inside && !sampled_)
        SampleInside();
    QPainter painter(this);
    if (inside && insideColour_.isValid()) {
        for (const QRect& rect : event->region())
            painter.fillRect(rect, insideColour_);
        return;
    }
    painter.setClipRegion(event->region());
    Draw(painter);
}

void QtFrame::changeEvent(QEvent* event) {
    // Whatever the border, caption and inside were drawn from is measured again: a desktop's
    // colour scheme switched while the window is open arrives as a palette or theme change.
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ThemeChange:
        measured_ = false;
        update();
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
