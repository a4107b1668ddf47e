#pragma once

#include "storage/jobfile.h"

#include <QString>

// A job of as many copies as ports, checked with MD5: the shape the real-pen
// suites run, each adding its own preparation.
inline JobFile md5Job(const QString &source, int copies)
{
    JobFile job;
    job.spinBoxTotalCopies = copies;
    job.spinBoxThreadNum = copies;
    job.sourcePath = source;
    job.groupBoxIntegrity = true;
    job.radioButtonCheckQuick = false;
    job.radioButtonCheckMd5 = true;
    return job;
}
