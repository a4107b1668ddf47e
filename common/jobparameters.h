#pragma once

#include "common/filesystem.h"

#include <QString>

// The settings a job runs with, built by the window when the operator starts
// a job. The controller takes them as they are.
struct JobParameters
{
    bool virusProtection = false;
    bool format = true;
    bool integrity = false;
    IntegrityMode integrityMode = IntegrityMode::Quick;
    FileSystem fileSystem = FileSystem::Fat32; // what a format makes
    QString label;                             // empty: pens are not labelled
    QString sourcePath;
    int portsUsb = 2; // pens in a full set
    int totalCopies = 1;
    quint64 sourceSize = 0; // bytes
};
