#include "QtFrame.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace forms::qt {

QtFrame::QtFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    // The copy is opaque (the form's background is drawn into it), so nothing beneath the frame
    // needs repainting either.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool QtFrame::CacheIsCurrent() const {
    return !cache_.isNull() && cache_.devicePixelRatio() == devicePixelRatio() &&
           cache_.deviceIndependentSize().toSize() == size() && cachedTitle_ == title();
}

void QtFrame::Render() {
    const qreal ratio = devicePixelRatio();
    cache_ = QPixmap(size() * ratio);
    cache_.setDevicePixelRatio(ratio);
    const QWidget* below = parentWidget();
    cache_.fill(below ? below->palette().color(below->backgroundRole())
                      : palette().color(backgroundRole()));
    QStylePainter painter(&cache_, this);
    // What a painter on the widget itself would start with.
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    cachedTitle_ = title();
}

void QtFrame::paintEvent(QPaintEvent* event) {
    if (!CacheIsCurrent())
        Render();
    // Only the rectangles that need it: a whole-frame copy under a clip is blended in slices on
    // Qt's worker threads, a hand-over that costs more than the copy.
    QPainter painter(this);
    const qreal ratio = cache_.devicePixelRatio();
    for (const QRect& rect : event->region())
        painter.drawPixmap(rect, cache_,
                           QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

void QtFrame::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
        cache_ = QPixmap();
        break;
    default:
        break;
    }
    QGroupBox::changeEvent(event);
}

void QtFrame::resizeEvent(QResizeEvent* event) {
    cache_ = QPixmap();
    QGroupBox::resizeEvent(event);
}

} // namespace forms::qt
