/*
 * Keeps the full text aside and puts a shortened copy into the label, working out the cut again on
 * each new text, resize or font change.
 */
#include "app/labelelider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

LabelElider::LabelElider(QLabel *label)
    : QObject(label)
    , label(label)
{
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
    label->installEventFilter(this);
}

void LabelElider::setText(const QString &text)
{
    fullText = text;
    label->setToolTip(text);
    label->setAccessibleName(text);
    fit();
}

bool LabelElider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == label && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fit();
    return QObject::eventFilter(watched, event);
}

void LabelElider::fit()
{
    const QFontMetrics metrics(label->font());
    // A contents width of 200 with a margin of 2 and an indent of -1 leaves 196: a negative indent
    // counts as zero.
    const int room = label->contentsRect().width() - 2 * label->margin() - 2 * std::max(label->indent(), 0);
    const QString shown = metrics.elidedText(fullText, Qt::ElideMiddle, std::max(room, 0));
    if (label->text() != shown)
        label->setText(shown);
}
