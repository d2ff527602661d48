#pragma once

#include <QGroupBox>
#include <QPixmap>
#include <QString>

namespace forms::qt {

// A frame that draws its border and caption once and then copies them. Every repaint of a
// control inside a frame repaints the frame beneath it; redrawing the style's border image and
// laying out the caption text each time was most of the cost of a click on a bit box.
class QtFrame final : public QGroupBox {
public:
    QtFrame(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool CacheIsCurrent() const;
    void Render();

    QPixmap cache_;
    QString cachedTitle_;
};

} // namespace forms::qt
