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
    // A disk image written over each pen's whole medium instead of a folder
    // copied onto its file system; empty for a folder job. The format, the
    // label and the autorun lock do not apply to it, and each pen is always
    // read back and compared.
    QString sourceImage;
    // The SHA-256 the image's bytes must have (64 hex digits), or empty.
    QString imageSha256;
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

    bool imageJob() const { return !sourceImage.isEmpty(); }
};
