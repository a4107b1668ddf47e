/*
 * Defines the logging category lcCopy, whose messages carry the name vexo.copy.
 */
#include "copy/copylog.h"

Q_LOGGING_CATEGORY(lcCopy, "vexo.copy")
