#pragma once

#include "common/penstate.h"
#include "common/tools.h"
#include "feedback/portlayout.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStandardItemModel>

// One lamp per USB port of the job. A row is a slot, not a pen: a pen in a
// known physical port takes that port's slot (see PortLayout), a pen with no
// port the lowest free slot, and it gives it back when it leaves.
//
// A pen that ended its set (done, or failed) keeps its lamp after its volume
// went away by the eject: the pen still sits in its port until the operator
// takes it out, which the system cannot see. Its slot is then given to the
// next pen that needs one, free slots first.
class PenModel : public QStandardItemModel
{
    Q_OBJECT

public:
    // The value kept per slot, which is also the index of its lamp image.
    // Used: a pen still in its port after an aborted job, to be taken out
    // before it counts again; a grey lamp with its letter. Loaded: done and
    // safe to take out (green); Failed: a red lamp crossed out.
    enum LampState { Free = 0, PluggedIn = 1, OnCopy = 2, Loaded = 3, Used = 4, Failed = 5 };
    Q_ENUM(LampState)

    // The words under a lamp, and the progress of its current step (an int
    // from 0 to 100, or -1 when the step shows none).
    enum Role { CaptionRole = Qt::UserRole + 1, ProgressRole = Qt::UserRole + 2 };

    explicit PenModel(QObject *parent = nullptr);

    // Lamp image for Qt::DecorationRole, the lamp's spoken text for
    // Qt::AccessibleTextRole, and the roles above; nothing else, so no text
    // of ours is drawn but what the delegate draws.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The letter last placed in the slot, or an empty string if it never had one.
    QString letterAt(int row) const;
    // The slot's lamp state, or -1 for a row outside the layout.
    int stateAt(int row) const;
    // The slot a pen is shown in, or -1.
    int slotOf(QChar letter) const;
    int totalPens() const;
    // The caption under the slot's lamp, and its spoken text (also its tool tip).
    QString captionAt(int row) const;
    QString spokenAt(int row) const;

    // The ports in their learned order and the operator's names for them.
    const PortLayout &portLayout() const { return _ports; }
    void setPortLayout(const PortLayout &layout);
    // The physical port a pen is in, told before the pen is added; an empty
    // port (or none told) lays the pen out by the lowest free slot.
    void setPenPort(QChar letter, const QString &port);
    // The operator's name for the port of the slot: its pen's port, or for
    // a free slot the learned port of that place; empty when it has none.
    QString portNameAt(int row) const;

signals:
    // A pen came in a port never seen before, which now has its place.
    void portsLearned(const QStringList &ports);

public slots:
    void setTotalPens(int total, const Tools::PenList &letters);
    void addPen(QChar letter);
    void removePen(QChar letter);
    void markOnCopy(QChar letter);
    void markUsed(QChar letter);
    // Where a pen of the job stands; a pen without a slot gets one only when
    // it joins a set (a pen that failed after it left stays gone).
    void setPenState(QChar letter, PenState state, const QString &reason = QString());
    void setPenProgress(QChar letter, int percent);
    // A new job: lamps of pens that ended a set of the job before are
    // forgotten (free again, or plugged when the pen is still in).
    void forgetFinished();

private:
    struct Lamp
    {
        PenState step = PenState::Plugged;
        int percent = -1;
        QString reason;
        // The pen's volume went while it was ejected: the lamp waits for the
        // pen's end (done or failed), which may be told after.
        bool ejected = false;
    };

    static bool ended(int state) { return state == Loaded || state == Failed; }
    // The slot a pen in port takes, or -1; learns the port when it is new.
    int slotFor(const QString &port);
    void refreshRow(int row);
    // The words for a slot's state, without its letter.
    QString words(int row) const;

    QList<int> _modelinfo;
    QList<Lamp> _lamps;
    QHash<QChar, int> _letterToSlot;
    QHash<int, QChar> _slotToLetter;
    QList<QPixmap> _images;
    PortLayout _ports;
    QHash<QChar, QString> _penPorts;
};
