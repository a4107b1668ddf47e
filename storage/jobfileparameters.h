#pragma once

#include "common/jobparameters.h"

struct JobFile;

// What the values a job file keeps mean to the controller: the one mapping
// from a job file (as read from disk, or as the window's form holds it) to
// the parameters a job runs with, shared by the window and the runner.
namespace JobFileParameters {

JobParameters of(const JobFile &job, quint64 sourceSize);

} // namespace JobFileParameters
