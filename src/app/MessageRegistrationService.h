// The message registration service forwards messages whose id has bit 15 set to the tasks
// that registered an interest in that id. Interests are records from one fixed array, entered
// into one of four tables, each indexed by (id & 0x7FFF). The interests and tables outlive
// the service while interests are still held; the last one returned frees them.
#pragma once
#include <vector>

#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_MessageRegistrationService);

constexpr uint32_t kInterestTableCount = 4;

// One task's interest in one message id; releasing the last reference recycles it.
class MessageInterest : public IUnknown {
public:
    HRESULT QueryInterface(const GUID&, void** ppOut) override;
    uint16_t AddRef() override { return static_cast<uint16_t>(uRefCount++); }
    uint16_t Release() override;
    // Takes the interest out of its table and returns it to the free interests.
    virtual void Recycle();

    uint32_t uTarget = kInvalidTaskHandle;  // kInvalidTaskHandle while free
    uint16_t uMessageId = 0;
    uint32_t uRefCount = 0;
    uint8_t bEnabled = 1;
};

class MessageRegistrationService : public Service {
    QIM_DECLARE_CLASS(MessageRegistrationService)
public:
    MessageRegistrationService();
    ~MessageRegistrationService();

    uint32_t Update(uint32_t) override { return kTaskStop; }
    HRESULT HandleMessage(Message* pMessage) override;

    // Enters an interest of the target task in the message id into a table (0 to 3); the
    // caller holds the one reference. Null without a service, for a table or id outside the
    // tables, or when every interest is taken.
    static MessageInterest* RegisterInterest(uint32_t table, uint16_t messageId, uint32_t target);
    static MessageRegistrationService* GetInstance();
    static uint32_t GetFreeInterestCount();
};

// Sends the message to the registration service through the task manager; E_FAIL when there
// is no service (or it is not in the task manager).
HRESULT SendToMessageRegistration(Message* pMessage);
