/*
 * Hands the zip classes and the unit record to the engine; both records are constant-initialised,
 * so they are ready before any dynamic initialiser runs.
 */
#include "src/zip/XZipModule.h"

#include "src/core/object/XUnit.h"
#include "src/core/object/XUnitContext.h"
#include "src/zip/XZipArchive.h"
#include "src/zip/XZipManager.h"

namespace {
constinit XUnitContext s_zipContext;
constinit XUnitInfo s_zipUnit = {"XZip", nullptr, nullptr, &GUID_XZip, 0, &s_zipContext, 0, 1};
}  // namespace

void QueueZipModuleClasses()
{
    QimClass::QueueRegistration(XZipManager::GetClassObject());
    QimClass::QueueRegistration(XZipArchive::GetClassObject());
}

void RegisterZipUnit() { RegisterUnit(&s_zipUnit); }
