/*
 * Draws one cell of the pen list from the model's state, letter, progress and caption. paint()
 * divides the cell downwards into lamp, bar and caption and leaves the lamp image to
 * QItemDelegate. sizeHint() reserves room for the same three parts, so the two must change
 * together. Both rely on the size of the grey lamp image, measured once in the constructor.
 */
#include "feedback/pendelegate.h"

#include "feedback/penmodel.h"

#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <QToolTip>

namespace {

// Lays the caption out in at most `lines` lines of `width`, the last one
// elided when the words do not fit.
QStringList captionLines(const QString &text, const QFontMetrics &metrics, int width, int lines)
{
    QStringList result;
    QString rest = text;
    while (!rest.isEmpty() && result.size() < lines) {
        // The last line allowed takes all that is left; elidedText() returns it unchanged when it
        // fits.
        if (result.size() + 1 == lines || metrics.horizontalAdvance(rest) <= width) {
            result.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // The longest start of the rest that fits and ends at a space.
        qsizetype cut = rest.size();
        // Goes back one space at a time: for "ab cd ef" in a very narrow line, cut runs 8, 5, 2,
        // -1. The test for cut > 0 also keeps the start of the search from turning negative, which
        // would mean counting from the end.
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width)
            cut = rest.lastIndexOf(u' ', cut - 1);
        // The first word alone is wider than the line, so the rest is elided here and the caption
        // ends early.
        if (cut <= 0) {
            result.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        result.append(rest.left(cut));
        // Skips the space at the cut, so that the next line does not begin with it.
        rest = rest.mid(cut + 1);
    }
    return result;
}

} // namespace

PenDelegate::PenDelegate(PenModel *model, QObject *parent)
    : QItemDelegate(parent)
    , _model(model)
{
    const QPixmap lamp(QStringLiteral(":/ledGray.png"));
    _lampWidth = lamp.width();
    _lampHeight = lamp.height();
}

void PenDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The lamp takes the top of the cell, centred; bar and caption go below.
    QStyleOptionViewItem lampOption = option;
    // In a cell no higher than the lamp, nothing remains below it, and bar and caption are left
    // out.
    const int lampHeight = qMin(_lampHeight, option.rect.height());
    lampOption.rect = QRect(option.rect.left(), option.rect.top(), option.rect.width(), lampHeight);
    QItemDelegate::paint(painter, lampOption, index);
    // The QPointer turns null when the model is destroyed. Both early returns come before save(),
    // which keeps it paired with restore().
    if (!_model)
        return;
    const int state = _model->stateAt(index.row());
    if (state == -1)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (state != PenModel::Free && state != PenModel::Failed) {
        painter->setPen(Qt::black);
        // The lamp font is registered as family "DejaVu Sans" with a bold style, so
        // asking for a family named after the file would fall back to a regular face.
        QFont font(QStringLiteral("DejaVu Sans"), 15, QFont::Bold, false);
        painter->setFont(font);
        painter->drawText(lampOption.rect, Qt::AlignHCenter | Qt::AlignVCenter, _model->letterAt(index.row()));
    }

    const QRect below(option.rect.left(), option.rect.top() + lampHeight, option.rect.width(),
                      option.rect.height() - lampHeight);
    if (below.height() > 0) {
        const int percent = index.data(PenModel::ProgressRole).toInt();
        const QRect bar(below.left() + (below.width() - _lampWidth) / 2, below.top() + 1, _lampWidth, BarHeight);
        // The model gives -1 when there is no progress to show. The caption keeps its place even
        // without a bar.
        if (percent >= 0 && below.height() > BarHeight) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.color(QPalette::Mid));
            painter->drawRect(bar);
            painter->setBrush(option.palette.color(QPalette::Highlight));
            // Whole-number division rounds down: a bar 50 wide at 33 per cent is filled for 16.
            // The bounds keep a value above 100 inside the bar.
            painter->drawRect(QRect(bar.topLeft(), QSize(bar.width() * qBound(0, percent, 100) / 100, bar.height())));
        }
        const QRect text = below.adjusted(0, BarHeight + 2, 0, 0);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::WindowText));
        const QFontMetrics metrics(option.font);
        const QStringList lines =
            captionLines(index.data(PenModel::CaptionRole).toString(), metrics, text.width() - 4, CaptionLines);
        int top = text.top();
        for (const QString &line : lines) {
            painter->drawText(QRect(text.left(), top, text.width(), metrics.height()), Qt::AlignHCenter, line);
            top += metrics.height();
        }
    }
    painter->restore();
}

QSize PenDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QFontMetrics metrics(option.font);
    // BarHeight + 2 is the offset paint() gives the caption. A lamp 32 high with text lines of 15
    // needs 32 + 4 + 2 + 30 = 68.
    return {qMax(_lampWidth, CaptionWidth), _lampHeight + BarHeight + 2 + CaptionLines * metrics.height()};
}

bool PenDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                            const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        // Given the cell's rectangle, Qt hides the tip once the pointer leaves this lamp.
        QToolTip::showText(event->globalPos(), index.data(Qt::AccessibleTextRole).toString(), view, option.rect);
        return true;
    }
    return QItemDelegate::helpEvent(event, view, option, index);
}
