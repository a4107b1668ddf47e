#pragma once

#include <QLineEdit>

// A text field that shows a grey hint while it is empty. The hint is the
// field's placeholder, never its text, so no reader can take it for a value.
class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget *parent = nullptr);

    void setHint(const QString &h) { setPlaceholderText(h); }
    QString hintText() const { return placeholderText(); }
    QString enteredText() const { return text(); }
    void clearText() { clear(); }
    bool isTextEmpty() const { return enteredText().isEmpty(); }
};
