#include "feedback/pendelegate.h"

#include "feedback/penmodel.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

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
    QItemDelegate::paint(painter, option, index);
    if (!_model)
        return;
    const int state = _model->stateAt(index.row());
    if (state == PenModel::Free || state == -1)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::black);
    // The lamp font is registered as family "DejaVu Sans" with a bold style, so
    // asking for a family named after the file would fall back to a regular face.
    QFont font(QStringLiteral("DejaVu Sans"), 15, QFont::Bold, false);
    painter->setFont(font);
    painter->drawText(option.rect, Qt::AlignHCenter | Qt::AlignVCenter, _model->letterAt(index.row()));
    painter->restore();
}

QSize PenDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {_lampWidth, _lampHeight};
}
