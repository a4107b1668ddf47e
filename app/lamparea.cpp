#include "app/lamparea.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLayout>
#include <QListView>
#include <QScrollBar>

#include <algorithm>

LampArea::LampArea(QListView *view)
    : QObject(view)
    , view(view)
{
    view->setViewMode(QListView::IconMode);
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(true);
    view->setMovement(QListView::Static);
    // Lay the lamps out again whenever the width changes, so they wrap.
    view->setResizeMode(QListView::Adjust);
    view->setUniformItemSizes(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The frame around the lamps grows no further than they need either, so
    // that the room they do not need goes to the log.
    if (QWidget *frame = view->parentWidget(); frame && frame->layout())
        frame->layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // The lamps only show; nothing is selected. The keyboard may still
    // reach them to read their names, but a lamp counts as the focused one
    // only while the list has the focus: the view keeps its current lamp
    // after the focus has gone, which a screen reader reads as focused.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->installEventFilter(this);
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &LampArea::scheduleFit);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &LampArea::scheduleFit);
        connect(model, &QAbstractItemModel::modelReset, this, &LampArea::scheduleFit);
        connect(model, &QAbstractItemModel::layoutChanged, this, &LampArea::scheduleFit);
        connect(model, &QAbstractItemModel::dataChanged, this, &LampArea::scheduleFit);
    }
    scheduleFit();
}

int LampArea::neededHeight() const
{
    const QAbstractItemModel *model = view->model();
    const int frame = 2 * view->frameWidth();
    if (!model || model->rowCount() == 0)
        return frame;
    // The lamps' places in the viewport, moved back by what is scrolled.
    const int scrolled = view->verticalScrollBar()->value();
    int bottom = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        bottom = std::max(bottom, view->visualRect(model->index(row, 0)).bottom() + 1 + scrolled);
    return bottom + view->spacing() + frame;
}

bool LampArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        scheduleFit();
    if (watched == view && event->type() == QEvent::FocusOut)
        forgetCurrentLamp();
    return QObject::eventFilter(watched, event);
}

void LampArea::forgetCurrentLamp()
{
    if (!view->hasFocus() && view->selectionModel())
        view->selectionModel()->clearCurrentIndex();
}

void LampArea::scheduleFit()
{
    // After the view has laid its lamps out at its new width.
    if (fitPending)
        return;
    fitPending = true;
    QMetaObject::invokeMethod(this, &LampArea::fit, Qt::QueuedConnection);
}

void LampArea::fit()
{
    fitPending = false;
    forgetCurrentLamp();
    const QAbstractItemModel *model = view->model();
    const int needed = neededHeight();
    int row = 0;
    if (model && model->rowCount() > 0)
        row = view->visualRect(model->index(0, 0)).height() + view->spacing();
    const int least = std::min(needed, 2 * row + 2 * view->frameWidth());
    if (view->minimumHeight() != least)
        view->setMinimumHeight(least);
    if (view->maximumHeight() != needed)
        view->setMaximumHeight(std::max(needed, least));
}
