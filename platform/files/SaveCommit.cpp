/*
 * The step hook stays empty until a test sets it.
 */
#include "platform/files/SaveCommit.h"

std::function<void(TSaveStep)> SaveStepHook;
