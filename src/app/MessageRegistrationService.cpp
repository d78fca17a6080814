/*
 * Forwards registered messages to the tasks that asked for them. Interests are records in one
 * preallocated array: RegisterInterest takes one off the free list and enters it under a table and
 * message id, HandleMessage sends to the targets found there, and the last Release takes the
 * record out again. The state lives outside the service object because an interest can be held
 * longer than the service; whichever goes last, service or interest, frees the memory.
 */
#include "src/app/MessageRegistrationService.h"

#include <algorithm>

#include "src/app/EngineLimits.h"
#include "src/app/TaskManager.h"
#include "src/core/object/QimNoDestroy.h"

QIM_DEFINE_GUID(CLSID_MessageRegistrationService, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03,
                0x01, 0x06);

namespace {

using InterestList = std::vector<MessageInterest*>;

// The state shared by the service and its interests.
struct InterestState {
    MessageRegistrationService* pInstance = nullptr;
    uint32_t uMaxMessages = 0;
    uint32_t uMaxInterests = 0;
    MessageInterest* pInterests = nullptr;
    // Indexed by table, then by the message id without bit 15.
    std::vector<InterestList> tables[kInterestTableCount];
    InterestList free;
    InterestList waiting;  // recycled during a delivery; free again after it
    uint32_t uDelivering = 0;
};

// Never destroyed at exit: interests may be returned after the service is gone.
InterestState& State()
{
    static QimNoDestroy<InterestState> s_state;
    return *s_state;
}

// Without memory for the interests the service forwards nothing.
void Create()
{
    InterestState& s = State();
    uint32_t messages = ReadEngineLimit("MRS.MaxMessages", 500);
    uint32_t interests = ReadEngineLimit("MRS.MaxInterests", 4096);
    if (messages > 0x8000) messages = 0x8000;  // indices are 15 bits
    s.pInterests = static_cast<MessageInterest*>(QimNew(QimArrayBytes(interests, sizeof(MessageInterest))));
    // Both limits are still 0 on this path, so no index passes the range checks in
    // RegisterInterest and HandleMessage.
    if (!s.pInterests) return;
    s.uMaxMessages = messages;
    s.uMaxInterests = interests;
    for (auto& table : s.tables) table.assign(messages, {});
    // Room for the whole pool at once, so returning records to the free list later needs no
    // allocation.
    s.free.reserve(interests);
    for (uint32_t i = 0; i < interests; ++i) s.free.push_back(new (&s.pInterests[i]) MessageInterest());
}

void DestroyIfUnused()
{
    InterestState& s = State();
    // A full free list means that no interest is held by a caller and none is waiting for a
    // delivery to end.
    if (s.pInstance || !s.pInterests || s.free.size() != s.uMaxInterests) return;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    for (auto& table : s.tables) std::vector<InterestList>().swap(table);
    InterestList().swap(s.free);
    InterestList().swap(s.waiting);
    QimFree(s.pInterests);
    s.pInterests = nullptr;
    s.uMaxMessages = s.uMaxInterests = 0;
}

void ReturnWaiting()
{
    InterestState& s = State();
    s.free.insert(s.free.end(), s.waiting.begin(), s.waiting.end());
    s.waiting.clear();
}

}  // namespace

HRESULT MessageInterest::QueryInterface(const GUID&, void** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return E_FAIL;
}

uint16_t MessageInterest::Release()
{
    // A Release too many stops here; otherwise the record would enter the free list twice and
    // could be handed to two callers.
    if (uRefCount == 0) return 0;
    uint32_t n = --uRefCount;
    if (n == 0) Recycle();
    return static_cast<uint16_t>(n);
}

void MessageInterest::Recycle()
{
    InterestState& s = State();
    // The tables are searched in the order 2, 3, 0, 1 for this very record.
    uint32_t index = uMessageId & 0x7FFFu;
    if (index < s.uMaxMessages) {
        // RegisterInterest enters a record in one list, so the search can stop at the first match.
        // Erasing keeps the others in registration order.
        for (uint32_t t : {2u, 3u, 0u, 1u}) {
            InterestList& list = s.tables[t][index];
            auto it = std::find(list.begin(), list.end(), this);
            if (it == list.end()) continue;
            list.erase(it);
            break;
        }
    }
    // A delivery under way may still have this record in its copied list; the invalid target makes
    // it pass over the record.
    uTarget = kInvalidTaskHandle;
    uMessageId = 0;
    uRefCount = 0;
    bEnabled = 1;
    (s.uDelivering ? s.waiting : s.free).push_back(this);
    DestroyIfUnused();
}

QIM_BEGIN_INTERFACE_MAP(MessageRegistrationService)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(MessageRegistrationService, Service, &CLSID_MessageRegistrationService, nullptr)

MessageRegistrationService::MessageRegistrationService()
{
    // Interests still held from an earlier instance keep their tables.
    if (!State().pInterests) Create();
    // The newest instance takes over the shared state.
    State().pInstance = this;
}

MessageRegistrationService::~MessageRegistrationService()
{
    // An instance that a later one has replaced must leave the shared state alone.
    if (State().pInstance != this) return;
    ReturnWaiting();
    State().pInstance = nullptr;
    // Does nothing while interests are still held; the Recycle of the last one then frees the
    // memory.
    DestroyIfUnused();
}

MessageRegistrationService* MessageRegistrationService::GetInstance() { return State().pInstance; }

uint32_t MessageRegistrationService::GetFreeInterestCount() { return static_cast<uint32_t>(State().free.size()); }

MessageInterest* MessageRegistrationService::RegisterInterest(uint32_t table, uint16_t messageId, uint32_t target)
{
    InterestState& s = State();
    // Ids 0x8005 and 5 both give index 5. The record keeps the full id, and Recycle masks it the
    // same way to find the list again.
    uint32_t index = messageId & 0x7FFFu;
    if (!s.pInstance || table >= kInterestTableCount || index >= s.uMaxMessages || s.free.empty()) return nullptr;
    MessageInterest* interest = s.free.back();
    s.free.pop_back();
    interest->uTarget = target;
    interest->uMessageId = messageId;
    interest->uRefCount = 1;
    s.tables[table][index].push_back(interest);
    return interest;
}

HRESULT MessageRegistrationService::HandleMessage(Message* pMessage)
{
    if (pMessage->m_uId == kMsgTaskBirth) return Service::HandleMessage(pMessage) < 0 ? E_FAIL : S_OK;
    InterestState& s = State();
    uint32_t index = pMessage->m_uId & 0x7FFFu;
    // Ids beyond the tables are not anyone's interest.
    if ((pMessage->m_uId & kMsgRegisteredBit) && index < s.uMaxMessages &&
        !(pMessage->GetDeliveryFlags() & kMsgNotForwarded) && g_pTaskManager) {
        // A count, not a flag: when a delivery nested in another ends, 2 falls to 1 and the
        // waiting records stay put. Were they free at once, a handler could register one anew
        // while an outer copy still points to it, and the new target would get the old message.
        ++s.uDelivering;
        // Tables are served in the order 0, 2, 1, 3, so an interest in table 2 hears the message
        // before one in table 1.
        for (uint32_t t : {0u, 2u, 1u, 3u}) {
            InterestList copy = s.tables[t][index];  // handlers may enter or recycle interests
            for (MessageInterest* interest : copy)
                if (interest->bEnabled && interest->uTarget != kInvalidTaskHandle)
                    g_pTaskManager->SendMessage(pMessage, interest->uTarget, 0);
        }
        --s.uDelivering;
    }
    if (!s.uDelivering) ReturnWaiting();
    return Service::HandleMessage(pMessage);
}

HRESULT SendToMessageRegistration(Message* pMessage)
{
    MessageRegistrationService* service = State().pInstance;
    // The sender gets a failure, not silence, while there is no service or no task manager.
    if (!service || !g_pTaskManager) return E_FAIL;
    return g_pTaskManager->SendMessage(pMessage, service->GetHandle(), 0);
}
