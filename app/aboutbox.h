#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The Help menu's About box: the program, its version and the Qt it runs on.
class AboutBox
{
    Q_DECLARE_TR_FUNCTIONS(AboutBox)

public:
    // The box's rich text for a program version and a Qt version.
    static QString text(const QString &version, const QString &qtVersion);
    static void show(QWidget *window);
};
