#pragma once

#include "common/filesystem.h"

#include <QString>
#include <QStringList>

#include <algorithm>

// The settings a job runs with, built by the window when the operator starts
// a job. The controller takes them as they are.
struct JobParameters
{
    static constexpr int MaxCopies = 99;
    // A pen needs a drive letter of its own, and D to Z are the letters
    // pens are given.
    static constexpr int MaxPorts = 'Z' - 'D' + 1;
    // The most ports a job of so many copies can use: never more than its
    // copies, nor than there are letters.
    static constexpr int mostPorts(int copies) { return std::max(1, std::min(MaxPorts, copies)); }

    bool virusProtection = false;
    bool format = true;
    bool integrity = false;
    IntegrityMode integrityMode = IntegrityMode::Quick;
    FileSystem fileSystem = FileSystem::Fat32; // what a format makes
    QString label;                             // empty: pens are not labelled
    QString sourcePath;
    int portsUsb = 2; // pens in a full set
    // Each port on its own: a pen starts as soon as it is plugged and a port
    // is free, and nobody waits for a set to fill or to be taken out.
    bool continuousPorts = false;
    int totalCopies = 1;
    quint64 sourceSize = 0; // bytes
    // The physical USB ports in the order the operator taught them (or they
    // were first used): the job takes pens from the first portsUsb of them.
    QStringList ports;
    // The operator's names for them, in the same order, empty where none.
    QStringList portNames;
};
