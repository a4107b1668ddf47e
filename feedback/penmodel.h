#pragma once

#include "common/tools.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStandardItemModel>

// One lamp per USB port of the job. A row is a slot, not a pen: a pen takes
// the lowest free slot when it arrives and gives it back when it leaves.
class PenModel : public QStandardItemModel
{
    Q_OBJECT

public:
    // The value kept per slot, which is also the index of its lamp image.
    // Used: a pen still in its port after a set or an aborted job, to be
    // taken out before it counts again; a grey lamp with its letter.
    enum LampState { Free = 0, PluggedIn = 1, OnCopy = 2, Loaded = 3, Used = 4 };
    Q_ENUM(LampState)

    explicit PenModel(QObject *parent = nullptr);

    // Lamp image for Qt::DecorationRole and the lamp's spoken text for
    // Qt::AccessibleTextRole; nothing else, so no text of ours is drawn.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The letter last placed in the slot, or an empty string if it never had one.
    QString letterAt(int row) const;
    // The slot's lamp state, or -1 for a row outside the layout.
    int stateAt(int row) const;
    // The slot a pen is shown in, or -1.
    int slotOf(QChar letter) const;
    int totalPens() const;

public slots:
    void setTotalPens(int total, const Tools::PenList &letters);
    void addPen(QChar letter);
    void removePen(QChar letter);
    void markOnCopy(QChar letter);
    void markUsed(QChar letter);

private:
    int nextFreeSlot() const;
    void refreshRow(int row);

    QList<int> _modelinfo;
    QHash<QChar, int> _letterToSlot;
    QHash<int, QChar> _slotToLetter;
    QList<QPixmap> _lamps;
};
