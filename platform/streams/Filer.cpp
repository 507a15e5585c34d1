/*
 * Defines TFiler's defaulted virtual destructor out of line.
 */
#include "platform/streams/Filer.h"

TFiler::~TFiler() = default;
