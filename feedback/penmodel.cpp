#include "feedback/penmodel.h"

#include "feedback/feedbacklog.h"

#include <algorithm>

PenModel::PenModel(QObject *parent)
    : QStandardItemModel(parent)
{
    // The order of the images is the order of the lamp states.
    for (const char *name : {":/ledGray.png", ":/ledRed.png", ":/ledYellow.png", ":/ledGreen.png", ":/ledGray.png"}) {
        QPixmap lamp(QString::fromLatin1(name));
        if (lamp.isNull())
            qCWarning(lcFeedback) << "lamp image missing:" << name;
        _lamps.append(lamp);
    }
    // The one column comes first so that the rows laid out below have valid indexes.
    setColumnCount(1);
    setTotalPens(3, {});
    setRowCount(int(_modelinfo.size()));
}

QVariant PenModel::data(const QModelIndex &index, int role) const
{
    const int state = index.isValid() ? stateAt(index.row()) : -1;
    if (state < 0)
        return {};
    if (role == Qt::DecorationRole)
        return _lamps.value(state);
    if (role == Qt::AccessibleTextRole) {
        const QString letter = letterAt(index.row());
        switch (state) {
        case PluggedIn:
            //: Spoken name of a red lamp; %1 is the pen's drive letter.
            return tr("USB pen %1: plugged in").arg(letter);
        case OnCopy:
            //: Spoken name of a yellow lamp; %1 is the pen's drive letter.
            return tr("USB pen %1: being copied").arg(letter);
        case Loaded:
            //: Spoken name of a green lamp; %1 is the pen's drive letter.
            return tr("USB pen %1: ready").arg(letter);
        case Used:
            //: Spoken name of a grey lamp with a letter; %1 is the pen's drive letter.
            return tr("USB pen %1: used, take it out").arg(letter);
        default:
            //: Spoken name of a grey lamp, a port with no pen.
            return tr("Free USB port");
        }
    }
    return {};
}

QString PenModel::letterAt(int row) const
{
    const auto it = _slotToLetter.constFind(row);
    return it == _slotToLetter.constEnd() ? QString() : QString(*it);
}

int PenModel::stateAt(int row) const
{
    return row >= 0 && row < _modelinfo.size() ? _modelinfo.at(row) : -1;
}

int PenModel::slotOf(QChar letter) const
{
    return _letterToSlot.value(letter, -1);
}

int PenModel::totalPens() const
{
    return int(_modelinfo.size());
}

void PenModel::setTotalPens(int total, const Tools::PenList &letters)
{
    _modelinfo.clear();
    _letterToSlot.clear();
    qCDebug(lcFeedback) << ":setTotalPens total<<" << total;
    int next = 0;
    for (int j = 0; j < total; ++j) {
        _modelinfo.append(Free);
        if (next < letters.size())
            addPen(letters.at(next++));
        else
            refreshRow(j);
    }
}

void PenModel::addPen(QChar letter)
{
    const int slot = nextFreeSlot();
    if (slot < 0 || slot >= _modelinfo.size())
        return;
    _letterToSlot.insert(letter, slot);
    _slotToLetter.insert(slot, letter);
    _modelinfo[slot] = PluggedIn;
    refreshRow(slot);
}

void PenModel::removePen(QChar letter)
{
    const auto it = _letterToSlot.constFind(letter);
    if (it == _letterToSlot.constEnd())
        return;
    const int slot = *it;
    _letterToSlot.erase(it);
    if (slot < _modelinfo.size()) {
        _modelinfo[slot] = Free;
        refreshRow(slot);
    }
}

void PenModel::markOnCopy(QChar letter)
{
    if (!_letterToSlot.contains(letter))
        addPen(letter);
    const int slot = slotOf(letter);
    if (slot < 0 || slot >= _modelinfo.size())
        return;
    _modelinfo[slot] = OnCopy;
    refreshRow(slot);
}

void PenModel::markUsed(QChar letter)
{
    if (!_letterToSlot.contains(letter))
        addPen(letter);
    const int slot = slotOf(letter);
    if (slot < 0 || slot >= _modelinfo.size())
        return;
    _modelinfo[slot] = Used;
    refreshRow(slot);
}

int PenModel::nextFreeSlot() const
{
    if (_letterToSlot.isEmpty())
        return 0;
    QList<int> taken = _letterToSlot.values();
    std::sort(taken.begin(), taken.end());
    int slot = int(taken.size());
    for (int i = 0; i < taken.size(); ++i) {
        if (taken.at(i) != i) {
            slot = i;
            break;
        }
    }
    return slot > _modelinfo.size() ? -1 : slot;
}

void PenModel::refreshRow(int row)
{
    if (row < 0 || row >= _modelinfo.size())
        return;
    setRowCount(int(_modelinfo.size()));
    qCDebug(lcFeedback) << "_modelinfo.size()" << _modelinfo.size();
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell);
}
