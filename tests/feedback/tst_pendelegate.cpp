/*
 * Checks how PenDelegate sizes and paints one lamp, by painting rows of a real PenModel into an
 * off-screen image and then counting or comparing pixels. render() takes the delegate as a
 * parameter, so a plain QItemDelegate can supply the picture without a letter that PenDelegate's
 * output is held against. The lamp images and the font come from Qt resources, so initTestCase(),
 * which Qt Test runs before the other slots, has to register them first.
 */
#include "feedback/pendelegate.h"
#include "feedback/penmodel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands at file scope,
// outside the unnamed namespace below.
static void initResources()
{
    Q_INIT_RESOURCE(vexo_resources);
}

namespace {

QStyleOptionViewItem lampOption()
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 50, 50);
    option.state = QStyle::State_Enabled;
    option.decorationSize = QSize(50, 50);
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignCenter;
    option.palette = QApplication::palette();
    option.font = QApplication::font();
    return option;
}

QImage render(const QAbstractItemDelegate &delegate, const QModelIndex &index)
{
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, lampOption(), index);
    return image;
}

// Pixels that are nearly black: the letter's ink, which no lamp image holds.
int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence the <=.
    // QRect(0, 0, 50, 8) covers rows 0 to 7.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() < 60 && colour.green() < 60 && colour.blue() < 60)
                ++ink;
        }
    }
    return ink;
}

} // namespace

class TestPenDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeIsTheLampSize();
    void captionAndBarGoBelowTheLamp();
    void letterDrawnOnTakenSlots_data();
    void letterDrawnOnTakenSlots();
    void freeSlotDrawsNoLetter();
};

void TestPenDelegate::initTestCase()
{
    initResources();
    // addApplicationFont() returns -1 when it cannot load the font. The resources must be
    // registered before this call.
    QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(":/font/DejaVu Sans Bold")) >= 0);
}

void TestPenDelegate::sizeIsTheLampSize()
{
    // The lamp on top, then the progress bar and two lines of caption; the
    // size does not follow the rectangle offered.
    PenModel model;
    PenDelegate delegate(&model);
    const QFontMetrics metrics(lampOption().font);
    const QSize cell(PenDelegate::CaptionWidth,
                     50 + PenDelegate::BarHeight + 2 + PenDelegate::CaptionLines * metrics.height());
    QCOMPARE(delegate.sizeHint(lampOption(), model.index(0, 0)), cell);
    QStyleOptionViewItem wide = lampOption();
    wide.rect = QRect(0, 0, 300, 20);
    QCOMPARE(delegate.sizeHint(wide, QModelIndex()), cell);
}

void TestPenDelegate::captionAndBarGoBelowTheLamp()
{
    PenModel model;
    model.setTotalPens(1, {QLatin1Char('E')});
    model.setPenState(QLatin1Char('E'), PenState::Copying);
    PenDelegate delegate(&model);
    QStyleOptionViewItem option = lampOption();
    // inkIn() counts only nearly black pixels, so the caption colour is fixed here; a light theme
    // colour would leave the count at zero.
    option.palette.setColor(QPalette::WindowText, Qt::black);
    option.rect = QRect(QPoint(0, 0), delegate.sizeHint(option, model.index(0, 0)));
    // Reads the model afresh at each call, so every image shows the state set just before it.
    const auto paint = [&] {
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        return image;
    };
    const QRect caption(0, 50 + PenDelegate::BarHeight + 2, option.rect.width(),
                        option.rect.height() - 50 - PenDelegate::BarHeight - 2);
    // The bar is as wide as the lamp, centred in the cell, and starts one pixel below it: it fills
    // rows 51 to 50 + BarHeight. One blank row follows, and the caption starts at 52 + BarHeight.
    const QRect bar(option.rect.width() / 2 - 25, 51, 50, PenDelegate::BarHeight);

    const QImage copying = paint();
    QVERIFY2(inkIn(copying, caption) > 20, "no caption under the lamp");
    // Nothing written yet: no bar.
    QCOMPARE(copying.pixelColor(bar.center()), QColor(Qt::white));
    // At 100 per cent the filled part surely covers the centre pixel that is sampled.
    model.setPenProgress(QLatin1Char('E'), 100);
    QCOMPARE(paint().pixelColor(bar.center()), option.palette.color(QPalette::Highlight));
    // Another caption, other ink: the words follow the state.
    model.setPenState(QLatin1Char('E'), PenState::Failed, QStringLiteral("the pen is full"));
    QVERIFY(paint().copy(caption) != copying.copy(caption));
}

void TestPenDelegate::letterDrawnOnTakenSlots_data()
{
    QTest::addColumn<bool>("onCopy");
    QTest::newRow("red") << false;
    QTest::newRow("yellow") << true;
}

void TestPenDelegate::letterDrawnOnTakenSlots()
{
    QFETCH(bool, onCopy);

    PenModel model;
    model.setTotalPens(1, {});
    if (onCopy)
        model.markOnCopy(QLatin1Char('E'));
    else
        model.addPen(QLatin1Char('E'));

    PenDelegate delegate(&model);
    // Paints the same lamp without a letter. Its ink count of 0 shows that the dark pixels counted
    // in the lettered image come from PenDelegate alone.
    QItemDelegate plain;
    const QImage lamp = render(plain, model.index(0, 0));
    const QImage lettered = render(delegate, model.index(0, 0));

    const QRect centre(15, 15, 20, 20);
    QCOMPARE(inkIn(lamp, lampOption().rect), 0);
    QVERIFY2(inkIn(lettered, centre) > 20, "no letter in the middle of the lamp");
    QCOMPARE(inkIn(lettered, QRect(0, 0, 50, 8)), 0);
}

void TestPenDelegate::freeSlotDrawsNoLetter()
{
    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E'), QLatin1Char('F')});
    model.removePen(QLatin1Char('E'));
    // The model still gives the letter of a pulled pen, so the delegate must go by the lamp's
    // state; testing for an empty letter would draw an E here.
    QCOMPARE(model.letterAt(0), QStringLiteral("E"));

    PenDelegate delegate(&model);
    QItemDelegate plain;
    QCOMPARE(render(delegate, model.index(0, 0)), render(plain, model.index(0, 0)));
    // F is still plugged in, so its pictures must differ; this shows that the comparison above can
    // notice a letter.
    QVERIFY(render(delegate, model.index(1, 0)) != render(plain, model.index(1, 0)));
}

QTEST_MAIN(TestPenDelegate)
#include "tst_pendelegate.moc"
