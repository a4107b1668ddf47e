#pragma once

#include <QObject>
#include <QString>

class QLabel;

// Shows a text that may be too long for its label (a deep folder path has
// no place to wrap) on one line, cut in the middle to the label's width;
// the tool tip and the name read to screen readers keep the whole of it.
// The label never widens the window.
class LabelElider : public QObject
{
    Q_OBJECT

public:
    explicit LabelElider(QLabel *label);

    void setText(const QString &text);
    QString text() const { return fullText; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QLabel *label;
    QString fullText;
};
