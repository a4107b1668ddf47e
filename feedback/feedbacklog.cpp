/*
 * Defines the log category of the feedback code; debug lines are off by default.
 */
#include "feedback/feedbacklog.h"

Q_LOGGING_CATEGORY(lcFeedback, "vexo.feedback", QtInfoMsg)
