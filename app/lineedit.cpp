/*
 * Replaces QLineEdit's expanding width policy with Preferred, which claims no extra room.
 */
#include "app/lineedit.h"

LineEdit::LineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}
