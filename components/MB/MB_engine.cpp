// TMB's link engine, instantiated once for this version (MBEngine.h).
#include "MB.h"
#include "MBEngineImpl.h"

template class TMBEngine<TMB, TMBTraits>;
