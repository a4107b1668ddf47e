#pragma once

#include <QItemDelegate>
#include <QPointer>

class PenModel;

// Paints a lamp of the pen list and, unless the slot is free, its drive letter over it.
class PenDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit PenDelegate(PenModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int _lampWidth = 0;
    int _lampHeight = 0;
    QPointer<PenModel> _model;
};
