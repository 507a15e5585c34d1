/*
 * Gives the filer base class its defaulted destructor.
 */
#include "platform/Filer.h"

TFiler::~TFiler() = default;
