#pragma once

#include <QObject>

class QListView;

// Keeps the pen lamps whole as the window changes size: the lamps wrap to
// the view's width, the view asks for the height its rows of lamps need (at
// least one row, two when more are needed, scrolling beyond that while the
// window is small), and never takes more than they need, so the room left
// goes to the log. No lamp claims the focus while the list has not got it.
class LampArea : public QObject
{
    Q_OBJECT

public:
    explicit LampArea(QListView *view);

    // The height the lamps need at the view's present width.
    int neededHeight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void forgetCurrentLamp();
    void scheduleFit();
    void fit();

    QListView *view;
    bool fitPending = false;
};
