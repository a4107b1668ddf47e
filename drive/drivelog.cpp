/*
 * Defines the drive log category, with debug messages off by default.
 */
#include "drive/drivelog.h"

Q_LOGGING_CATEGORY(lcDrive, "vexo.drive", QtInfoMsg)
