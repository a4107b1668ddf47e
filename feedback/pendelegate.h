#pragma once

#include <QItemDelegate>
#include <QPointer>

class PenModel;

// Paints a lamp of the pen list: the lamp with its drive letter (unless the
// slot is free or the lamp is crossed out), a thin bar with the progress of
// the pen's copy or check, and below them the lamp's caption in words, so
// that colour is never the only sign. The caption in full (spoken text) is
// the lamp's tool tip.
class PenDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit PenDelegate(PenModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The width of a lamp's cell, which its caption takes; its lines.
    static constexpr int CaptionWidth = 132;
    static constexpr int CaptionLines = 2;
    static constexpr int BarHeight = 4;

private:
    int _lampWidth = 0;
    int _lampHeight = 0;
    QPointer<PenModel> _model;
};
