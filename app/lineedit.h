#pragma once

#include <QLineEdit>
#include <QPalette>

// A line edit that shows a grey hint as its own text while nothing is typed;
// readers use enteredText(), which never returns the hint.
class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget *parent = nullptr);

    void setHint(const QString &h);
    QString hintText() const { return hint; }
    QString enteredText() const;
    void clearText();
    bool isTextEmpty() const;

public Q_SLOTS:
    void slot_textChanged(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString hint;
    QPalette normalPalette;
    QPalette hintPalette;
    bool normalShown = true;
};
