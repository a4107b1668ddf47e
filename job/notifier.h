#pragma once

#include "common/vexomessagetype.h"

#include <QString>

// How the controller calls the operator back (to plug pens, at the end of a
// job). The window backs it with its tray icon; a runner without a window
// passes none.
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void callOperator(const QString &title, const QString &text, VexoMessageType type) = 0;
    virtual void withdraw() = 0;
};
