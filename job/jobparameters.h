#pragma once

#include <QString>

// The settings a job runs with, built by the window when the operator starts
// a job. The controller takes them as they are.
struct JobParameters
{
    bool virusProtection = false;
    bool format = true;
    bool integrity = false;
    int integrityMd5 = 0; // 1: compare MD5 digests, 0: quick presence check
    int fileSystem = 0;   // 0: FAT32, 1: NTFS
    QString label;        // empty: pens are not labelled
    QString sourcePath;
    int portsUsb = 2; // pens in a full set
    int totalCopies = 1;
    quint64 sourceSize = 0; // bytes
};
