#pragma once

#include <QString>

// One job log line before its time stamp: plain text, never markup, so that
// a file named "<b>x</b>" reads as it is named; and whether it stands out,
// as failures and prompts do. Whoever shows the line decides how.
struct LogText
{
    QString text;
    bool emphasised = false;
};
