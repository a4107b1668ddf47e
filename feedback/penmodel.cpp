#include "feedback/penmodel.h"

#include "feedback/feedbacklog.h"

#include <QLocale>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// The red lamp crossed out, so that a failed pen is told from a plugged one
// without its colour: a dark cross with a light rim reads on any background.
QPixmap crossedOut(const QPixmap &lamp)
{
    if (lamp.isNull())
        return lamp;
    QPixmap crossed = lamp.copy();
    QPainter painter(&crossed);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box = QRectF(crossed.rect()).adjusted(9, 9, -9, -9);
    for (const auto &[colour, width] : {std::pair{QColor(Qt::white), 9.0}, std::pair{QColor(40, 0, 0), 5.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
    }
    return crossed;
}

} // namespace

PenModel::PenModel(QObject *parent)
    : QStandardItemModel(parent)
{
    // The order of the images is the order of the lamp states.
    for (const char *name : {":/ledGray.png", ":/ledRed.png", ":/ledYellow.png", ":/ledGreen.png", ":/ledGray.png"}) {
        QPixmap lamp(QString::fromLatin1(name));
        if (lamp.isNull())
            qCWarning(lcFeedback) << "lamp image missing:" << name;
        _images.append(lamp);
    }
    _images.append(crossedOut(_images.at(PluggedIn)));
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
    switch (role) {
    case Qt::DecorationRole:
        return _images.value(state);
    case Qt::AccessibleTextRole:
        return spokenAt(index.row());
    case CaptionRole:
        return captionAt(index.row());
    case ProgressRole: {
        const Lamp &lamp = _lamps.at(index.row());
        return state == OnCopy && (lamp.step == PenState::Copying || lamp.step == PenState::Checking) ? lamp.percent
                                                                                                      : -1;
    }
    default:
        return {};
    }
}

QString PenModel::words(int row) const
{
    const Lamp &lamp = _lamps.at(row);
    const QString percent = QLocale().toString(lamp.percent);
    switch (_modelinfo.at(row)) {
    case PluggedIn:
        //: What a red lamp says: a pen plugged in, in no set.
        return tr("plugged in");
    case Loaded:
        //: What a green lamp says: the pen is copied, checked and ejected.
        return tr("done — remove");
    case Used:
        //: What a grey lamp with a letter says: a pen left by an aborted job.
        return tr("used — remove");
    case Failed:
        //: What a crossed-out lamp says; %1 is why the pen failed.
        return lamp.reason.isEmpty() ? tr("failed") : tr("failed: %1").arg(lamp.reason);
    case OnCopy:
        break;
    default:
        //: What a grey lamp says: a port with no pen.
        return tr("free");
    }
    switch (lamp.step) {
    case PenState::Formatting:
        return tr("formatting");
    case PenState::Labelling:
        return tr("labelling");
    case PenState::Copying:
        //: %1 is how much of the copy is written, in per cent.
        return lamp.percent < 0 ? tr("copying") : tr("copying %1 %").arg(percent);
    case PenState::Protecting:
        return tr("protecting");
    case PenState::Checking:
        //: %1 is how much of the copy is checked, in per cent.
        return lamp.percent < 0 ? tr("checking") : tr("checking %1 %").arg(percent);
    case PenState::Ejecting:
        return tr("ejecting");
    default:
        //: What a yellow lamp says: the pen is in the set being processed.
        return tr("being copied");
    }
}

QString PenModel::captionAt(int row) const
{
    const int state = stateAt(row);
    if (state < 0)
        return {};
    const QString name = portNameAt(row);
    if (state == Free)
        //: The words under a grey lamp of a named port: %1 is the port's name, %2 says it is free.
        return name.isEmpty() ? words(row) : tr("%1 · %2", "free port").arg(name, words(row));
    if (!name.isEmpty())
        //: The words under a lamp of a named port: %1 is the port's name, %2 the pen's drive letter, %3 what
        //: it is doing.
        return tr("%1 · %2 · %3").arg(name, letterAt(row), words(row));
    //: The words under a lamp: %1 is the pen's drive letter, %2 what it is doing.
    return tr("%1 · %2").arg(letterAt(row), words(row));
}

QString PenModel::spokenAt(int row) const
{
    const int state = stateAt(row);
    if (state < 0)
        return {};
    const QString name = portNameAt(row);
    if (state == Free && name.isEmpty())
        //: Spoken name of a grey lamp, a port with no pen.
        return tr("Free USB port");
    if (state == Free)
        //: Spoken name of a grey lamp of a named port; %1 is the port's name.
        return tr("Free USB port %1").arg(name);
    if (!name.isEmpty())
        //: Spoken name and tool tip of a lamp of a named port: %1 is the port's name, %2 the pen's drive
        //: letter, %3 what it is doing.
        return tr("USB pen %2 in port %1: %3").arg(name, letterAt(row), words(row));
    //: Spoken name and tool tip of a lamp: %1 is the pen's drive letter, %2 what it is doing.
    return tr("USB pen %1: %2").arg(letterAt(row), words(row));
}

void PenModel::setPortLayout(const PortLayout &layout)
{
    _ports = layout;
    // Pens plugged in and in no set move to the lamps of their ports; a pen
    // of a set keeps its lamp until its end.
    Tools::PenList waiting;
    for (int slot = 0; slot < _modelinfo.size(); ++slot) {
        const QChar letter = _slotToLetter.value(slot);
        if (_modelinfo.at(slot) != PluggedIn || _letterToSlot.value(letter, -1) != slot)
            continue;
        waiting.append(letter);
        _letterToSlot.remove(letter);
        _modelinfo[slot] = Free;
        _lamps[slot] = Lamp();
    }
    for (QChar letter : std::as_const(waiting))
        addPen(letter);
    for (int row = 0; row < _modelinfo.size(); ++row)
        refreshRow(row);
}

void PenModel::setPenPort(QChar letter, const QString &port)
{
    if (port.isEmpty())
        _penPorts.remove(letter);
    else
        _penPorts.insert(letter, port);
}

QString PenModel::portNameAt(int row) const
{
    if (stateAt(row) < 0)
        return {};
    if (stateAt(row) == Free)
        return _ports.name(_ports.ports().value(row));
    return _ports.name(_penPorts.value(_slotToLetter.value(row)));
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
    // A pen that ended its set keeps its lamp in the new layout: one that is
    // still plugged stays its own, one whose volume went waits to be taken
    // out, or for a new pen to need its port.
    const QList<int> oldStates = _modelinfo;
    const QList<Lamp> oldLamps = _lamps;
    const QHash<QChar, int> oldSlots = _letterToSlot;
    _modelinfo.clear();
    _lamps.clear();
    _letterToSlot.clear();
    qCDebug(lcFeedback) << ":setTotalPens total<<" << total;
    // A smaller layout keeps the ports of those lamps too.
    int count = total;
    for (int j = 0; j < oldStates.size(); ++j) {
        if (ended(oldStates.at(j)))
            count = std::max(count, j + 1);
    }
    for (int j = 0; j < count; ++j) {
        const bool kept = j < oldStates.size() && ended(oldStates.at(j));
        _modelinfo.append(kept ? oldStates.at(j) : Free);
        _lamps.append(kept ? oldLamps.at(j) : Lamp());
        const QChar held = _slotToLetter.value(j);
        if (kept && oldSlots.value(held, -1) == j && letters.contains(held))
            _letterToSlot.insert(held, j);
    }
    for (QChar letter : letters) {
        if (!_letterToSlot.contains(letter))
            addPen(letter);
    }
    for (int j = 0; j < count; ++j)
        refreshRow(j);
}

void PenModel::addPen(QChar letter)
{
    // The letter back while its old pen's end was awaited: that one is gone.
    if (const int old = slotOf(letter); old >= 0 && _lamps.at(old).ejected) {
        _letterToSlot.remove(letter);
        _modelinfo[old] = Free;
        _lamps[old] = Lamp();
        refreshRow(old);
    }
    const int slot = slotFor(_penPorts.value(letter));
    if (slot < 0 || slot >= _modelinfo.size())
        return;
    _letterToSlot.insert(letter, slot);
    _slotToLetter.insert(slot, letter);
    _modelinfo[slot] = PluggedIn;
    _lamps[slot] = Lamp();
    refreshRow(slot);
}

void PenModel::removePen(QChar letter)
{
    const auto it = _letterToSlot.constFind(letter);
    if (it == _letterToSlot.constEnd())
        return;
    const int slot = *it;
    // A pen that left by its eject before its end was told keeps its slot
    // until then.
    if (slot < _modelinfo.size() && _modelinfo.at(slot) == OnCopy && _lamps.at(slot).step == PenState::Ejecting) {
        _lamps[slot].ejected = true;
        return;
    }
    _letterToSlot.erase(it);
    // A pen that ended its set left by its eject: its lamp stays.
    if (slot < _modelinfo.size() && !ended(_modelinfo.at(slot))) {
        _modelinfo[slot] = Free;
        _lamps[slot] = Lamp();
        refreshRow(slot);
    }
}

void PenModel::markOnCopy(QChar letter)
{
    setPenState(letter, PenState::InSet);
}

void PenModel::markUsed(QChar letter)
{
    if (!_letterToSlot.contains(letter))
        addPen(letter);
    const int slot = slotOf(letter);
    if (slot < 0 || slot >= _modelinfo.size())
        return;
    _modelinfo[slot] = Used;
    _lamps[slot] = Lamp();
    refreshRow(slot);
}

void PenModel::setPenState(QChar letter, PenState state, const QString &reason)
{
    if (!_letterToSlot.contains(letter) && state == PenState::InSet)
        addPen(letter);
    const int slot = slotOf(letter);
    if (slot < 0 || slot >= _modelinfo.size())
        return;
    switch (state) {
    case PenState::Plugged:
        _modelinfo[slot] = PluggedIn;
        break;
    case PenState::Done:
        _modelinfo[slot] = Loaded;
        break;
    case PenState::Failed:
        _modelinfo[slot] = Failed;
        break;
    default:
        _modelinfo[slot] = OnCopy;
        break;
    }
    const bool ejected = _lamps.at(slot).ejected;
    _lamps[slot] = Lamp{state, -1, reason, false};
    // Its volume went already: the port waits for the operator or a new pen.
    if (ejected && ended(_modelinfo.at(slot)))
        _letterToSlot.remove(letter);
    refreshRow(slot);
}

void PenModel::setPenProgress(QChar letter, int percent)
{
    const int slot = slotOf(letter);
    if (slot < 0 || slot >= _modelinfo.size() || _lamps.at(slot).percent == percent)
        return;
    _lamps[slot].percent = percent;
    refreshRow(slot);
}

void PenModel::forgetFinished()
{
    for (int slot = 0; slot < _modelinfo.size(); ++slot) {
        if (!ended(_modelinfo.at(slot)))
            continue;
        const bool held = _letterToSlot.value(_slotToLetter.value(slot), -1) == slot;
        _modelinfo[slot] = held ? PluggedIn : Free;
        _lamps[slot] = Lamp();
        refreshRow(slot);
    }
}

int PenModel::slotFor(const QString &port)
{
    // A slot whose pen ended its set and whose volume went is given away
    // only when no slot is free.
    QList<PortLayout::Lamp> lamps;
    for (int slot = 0; slot < _modelinfo.size(); ++slot) {
        if (_letterToSlot.value(_slotToLetter.value(slot), -1) == slot)
            lamps.append(PortLayout::Lamp::Held);
        else
            lamps.append(PenModel::ended(_modelinfo.at(slot)) ? PortLayout::Lamp::Reusable : PortLayout::Lamp::Free);
    }
    const qsizetype known = _ports.ports().size();
    const int slot = _ports.lampFor(port, lamps);
    if (_ports.ports().size() != known)
        emit portsLearned(_ports.ports());
    return slot;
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
