/*
 * Defines ReportError so that it ignores its message and error and does nothing.
 */
#include "framework/handlers.h"

void ReportError(HostMessage*, HostError) {}
