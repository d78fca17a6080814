/*
 * Queues the two XML stream classes for registration and ties the tagging setting to the XML unit
 * through a hook, whose result XmlTaggingEnabled reports.
 */
#include "src/xml/XXmlModule.h"

#include "src/core/object/XUnit.h"
#include "src/core/object/XUnitContext.h"
#include "src/core/storage/XEngineSettings.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"

namespace {

uint32_t s_tagging = 0;

HRESULT ReadTaggingSetting()
{
    // Zeroed first, so that an absent setting reads as 0 and not as an earlier call's value.
    s_tagging = 0;
    GetEngineSetting("XXml.TaggingEnabled", &s_tagging);
    return S_OK;
}

constinit XUnitContext s_xmlContext;
constinit XUnitInfo s_xmlUnit = {"XXml", nullptr, nullptr, &GUID_XXml, 0, &s_xmlContext, 0, 0};
constinit XUnitHook s_taggingHook = {nullptr, "XXml_tagging", &ReadTaggingSetting, nullptr, 0, &s_xmlUnit};

}  // namespace

void QueueXmlModuleClasses()
{
    QimClass::QueueRegistration(XXmlObjectOut::GetClassObject());
    QimClass::QueueRegistration(XXmlObjectIn::GetClassObject());
}

void RegisterXmlUnit()
{
    RegisterUnit(&s_xmlUnit);
    RegisterUnitHook(&s_taggingHook);
}

bool XmlTaggingEnabled() { return s_tagging != 0; }
