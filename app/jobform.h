#pragma once

#include "job/jobparameters.h"

struct JobFile;

// The job a Source page's values describe: the one place where the values a
// job file keeps become the parameters the controller runs with.
namespace JobForm {

JobParameters parameters(const JobFile &job, quint64 sourceSize);

} // namespace JobForm
