/*
 * Publishes the object as the current instance while it lives.
 */
#include "AsyncMatchMan.h"

AsyncMatchMan::AsyncMatchMan() { s_pInstance = this; }

AsyncMatchMan::~AsyncMatchMan() { s_pInstance = nullptr; }
