#include "app/lineedit.h"

LineEdit::LineEdit(QWidget *parent)
    : QLineEdit(parent)
    , normalPalette(palette())
    , hintPalette(palette())
{
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        hintPalette.setColor(group, foregroundRole(), Qt::gray);
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    connect(this, &QLineEdit::textChanged, this, &LineEdit::slot_textChanged);
}

void LineEdit::setHint(const QString &h)
{
    const bool hintShown = text() == hint;
    // A hint longer than the field accepts would be cut when shown and then
    // no longer read as the hint.
    hint = maxLength() > 0 ? h.left(maxLength()) : h;
    if (hintShown) {
        clear();
        setText(hint);
    }
}

QString LineEdit::enteredText() const
{
    const QString current = text();
    return current == hint ? QString() : current;
}

void LineEdit::clearText()
{
    clear();
    setText(hint);
}

bool LineEdit::isTextEmpty() const
{
    return enteredText().isEmpty();
}

void LineEdit::slot_textChanged(const QString &text)
{
    if (text == hint && normalShown) {
        normalShown = false;
        setPalette(hintPalette);
    } else if (text != hint && !normalShown) {
        normalShown = true;
        setPalette(normalPalette);
    }
}

void LineEdit::focusInEvent(QFocusEvent *event)
{
    if (!hint.isEmpty() && text() == hint)
        clear();
    QLineEdit::focusInEvent(event);
}

void LineEdit::focusOutEvent(QFocusEvent *event)
{
    if (!hint.isEmpty() && text().isEmpty())
        setText(hint);
    QLineEdit::focusOutEvent(event);
}
