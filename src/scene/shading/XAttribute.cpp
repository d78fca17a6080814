#include "src/scene/shading/XAttribute.h"

// The type code of container references: a field of that type makes two attributes unequal.
namespace {
constexpr uint32_t kTypeCodeContainerReference = 24;
}  // namespace

QIM_BEGIN_FIELDS(XAttribute)
QIM_END_FIELDS()

bool XAttribute::IsEqual(XAttribute* pOther)
{
    if (!pOther || pOther->GetClass() != GetClass()) return false;  // a subclass is not its parent
    XContainerClass* cls = GetContainerClass();
    for (uint32_t i = 0, n = cls->GetAllFieldCount(); i < n; ++i) {
        const XFieldDescriptor* d = cls->GetField(i);
        if (d->GetFlags() & kFieldFlagTransient) continue;
        if (d->GetType()->GetTypeCode() == kTypeCodeContainerReference) return false;
        if (!d->ValuesEqual(this, pOther)) return false;
    }
    return true;
}
