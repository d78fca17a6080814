/*
 * Builds the one translator on the first call and returns it from then on.
 */
#include "RawInputTranslator.h"

RawInputTranslator* RawInputTranslator::GetInstance()
{
    static RawInputTranslator s_translator;
    return &s_translator;
}
