// The window at the scale factor Qt was started with (QT_SCALE_FACTOR): the same layout in logical
// pixels, that many device pixels to each, and every caption and text whole.

#include "MainWindow.h"

#include "forms/table/FormSpec.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

namespace {

double scaleFactor() {
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

QString controlName(const forms::ControlSpec& spec) {
    return QString::fromStdString(forms::DisplayName(spec));
}

// The area the style gives a control showing text, in the control's own coordinates.
QRectF textArea(QWidget& widget, const QString& text) {
    QStyle& style = *widget.style();
    if (auto* check = qobject_cast<QCheckBox*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = text;
        return style.subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    }
    if (auto* radio = qobject_cast<QRadioButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = text;
        return style.subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        return style.subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        // QLineEdit keeps two pixels of its own each side of the text.
        return QRectF(style.subElementRect(QStyle::SE_LineEditContents, &option, edit))
            .adjusted(2, 0, -2, 0);
    }
    if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = text;
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect label =
            style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        return QRectF(label).intersected(QRectF(frame->rect()));
    }
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return label->contentsRect();
    return widget.rect();
}

// The longest text a control shows: both frame captions, three of the widest digit in the box.
QStringList textsShown(QWidget& widget) {
    if (auto* check = qobject_cast<QAbstractButton*>(&widget))
        return {check->text()};
    if (qobject_cast<QLineEdit*>(&widget)) {
        QString widest;
        const QFontMetricsF metrics(widget.font());
        for (char digit = '0'; digit <= '9'; ++digit)
            if (widest.isEmpty() ||
                metrics.horizontalAdvance(QString(3, QChar::fromLatin1(digit))) >
                    metrics.horizontalAdvance(widest))
                widest = QString(3, QChar::fromLatin1(digit));
        return {widest};
    }
    if (qobject_cast<QGroupBox*>(&widget))
        return {QStringLiteral("Check the boxes to set the bits"),
                QStringLiteral("Enter the CV value to evaluate (0-255)")};
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return {label->text()};
    return {};
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void windowIsScaled();
    void nothingIsClipped_data();
    void nothingIsClipped();
};

// The window is 625 by 284 logical pixels and scale times that in device pixels.
void HighDpiTest::windowIsScaled() {
    MainWindow w;
    const double scale = scaleFactor();
    QWidget& window = w.window();
    QCOMPARE(window.devicePixelRatioF(), scale);
    QCOMPARE(window.size(), QSize(625, 284));
    const QPixmap shot = window.grab();
    QCOMPARE(shot.size(), (QSizeF(625, 284) * scale).toSize());
    QCOMPARE(shot.devicePixelRatio(), scale);
    // Controls keep their logical places.
    QCOMPARE(w.find(QStringLiteral("cmdExit"))->geometry(), QRect(512, 232, 81, 33));
}

void HighDpiTest::nothingIsClipped_data() {
    QTest::addColumn<QString>("control");
    for (const auto& spec : frmMain::Description().controls)
        QTest::newRow(qPrintable(controlName(spec))) << controlName(spec);
}

// Each text fits the width the style gives it, and its font's height fits the control's height.
// Measured in logical pixels, which at a fractional device pixel are still exact.
void HighDpiTest::nothingIsClipped() {
    QFETCH(QString, control);
    MainWindow w;
    QWidget& widget = *w.find(control);
    const QFontMetricsF metrics(widget.font());
    for (const QString& text : textsShown(widget)) {
        const QRectF area = textArea(widget, text);
        QVERIFY2(QRectF(widget.rect()).contains(area), "text area outside the control");
        const double width = metrics.horizontalAdvance(text);
        QVERIFY2(width <= area.width(), qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3")
                                                       .arg(text)
                                                       .arg(width)
                                                       .arg(area.width())));
        // The ink of the text, from the top of the capitals to the lowest descender.
        const QRectF ink = metrics.tightBoundingRect(text);
        QVERIFY2(ink.height() <= widget.height(),
                 qPrintable(QStringLiteral("\"%1\" stands %2 px high, has %3")
                                .arg(text)
                                .arg(ink.height())
                                .arg(widget.height())));
    }
}

QTEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"
