// The render-state manager: state slots, and the exact sends a recording draw action sees.
#include <string>
#include <vector>

#include "src/core/object/QimDebug.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/scene/RecordingDrawAction.h"
#include "tests/scene/SceneTest.h"

namespace {

using Log = std::vector<std::string>;

// Creates an attribute and files its name under the object's address, so that the recording action
// can log it as class and name: MakeNamed<XCullFace>("cull") shows up as "XCullFace cull". The
// returned QimPtr holds the reference, so a test must keep it for as long as a manager may still
// look at the attribute.
template <class C>
QimPtr<C> MakeNamed(const char* name)
{
    QimPtr<C> p(QimNewAttribute<C>());
    // The key is a bare address and keeps nothing alive. The entry outlives the object until
    // TearDown clears the map.
    Names()[p.get()] = name;
    return p;
}

// Each test gets a fresh recording action and an attached manager with an empty log. A test
// applies a list and compares the strings that were sent, so an assertion covers both which
// attributes went out and in what order.
class StateManager : public SceneTest {
protected:
    void QueueSceneTestClasses() override { QueueRecordingActions(); }

    void SetUp() override
    {
        SceneTest::SetUp();
        // The attribute classes first, in this order, then everything else.
        for (const char* name : kSlotOrder) ASSERT_EQ(QimClass::Initialise(QimClass::FindByName(name, 0)), S_OK);
        // Slots are handed out as classes are initialised. By now the eighteen attribute classes
        // have theirs, so the order in which this call walks the remaining classes cannot move
        // them.
        ASSERT_EQ(QimClass::InitialiseAll(), S_OK);
        m_action = QimPtr<RecordingDrawAction>(QimNewObject<RecordingDrawAction>());
        m_manager = QimPtr<XStateManager>(QimNewObject<XStateManager>());
        ASSERT_TRUE(m_action && m_manager);
        ASSERT_TRUE(m_action->RefreshHandlers(RecordingDrawAction::GetClassObject()));
        // Has to come before any Apply that expects output: an unattached manager accepts a list
        // but sends nothing.
        m_manager->Attach(m_action.get(), m_action.get());
        XStateManagerSingleton* s = XStateManagerSingleton::Get();
        ASSERT_NE(s, nullptr);
        // Slot 0 means "no slot", so naming starts at 1. With a slot count of 19 it covers slots 1
        // to 18.
        for (uint32_t slot = 1; slot < XStateManager::GetSlotCount(); ++slot) Names()[s->GetDefault(slot)] = "default";
        // The default texture stage lives outside the numbered slots, so the loop above does not
        // reach it.
        Names()[s->GetDefaultStage()] = "default";
        // Drops whatever set-up may have logged, so a test's first TakeLog holds just its own
        // sends.
        SentLog().clear();
    }
    void TearDown() override
    {
        // The manager was attached to the action, so it is released first, and both go before the
        // base fixture is torn down. The names go last, since they are keyed by the addresses of
        // these and other objects.
        m_manager = nullptr;
        m_action = nullptr;
        Names().clear();
        SentLog().clear();
        SceneTest::TearDown();
    }

    // Applies the list and returns what was sent, clearing the log.
    Log Apply(std::vector<XAttribute*> list)
    {
        // EXPECT is used because gtest's ASSERT macros need a function returning void. An empty
        // list is valid input here: it passes a count of 0 and puts every slot on its default.
        EXPECT_EQ(m_manager->ApplyAttributes(list.data(), static_cast<uint32_t>(list.size())), S_OK);
        return TakeLog();
    }
    // Copies the log before emptying it, so each comparison sees just what was sent since the
    // previous one. Tests that call the manager directly, without Apply, use this themselves.
    static Log TakeLog()
    {
        Log sent = SentLog();
        SentLog().clear();
        return sent;
    }
    // Every default once, in slot order: what the first list after Attach sends besides its own.
    static Log AllDefaultsBut(std::vector<std::string> skipped)
    {
        // The result follows kSlotOrder whatever the order of the skipped names. Skipping two
        // classes leaves sixteen entries.
        Log log;
        for (const char* c : kSlotOrder) {
            bool skip = false;
            for (const std::string& s : skipped) skip = skip || s == c;
            if (!skip) log.push_back(std::string(c) + " default");
        }
        return log;
    }

    // The position in this array fixes the slot: index i gets slot i + 1. XMaterial is slot 1,
    // XCullFace at index 9 is slot 10 and XScissorMode at index 17 is slot 18. Tests use 1, 10 and
    // 18 as literals, so inserting or moving a name here means changing those too.
    static constexpr const char* kSlotOrder[] = {
        "XMaterial",  "XAlphaTest",   "XPerPixelAlphaBlend", "XIgnoreVertexAlpha", "XDrawMask",       "XStencilTest",
        "XZBufferWriteEnable", "XDepthTest", "XShadeMode", "XCullFace", "XFillMode", "XPointSize",
        "XLineWidth", "XLineStipple", "XLightingEnable", "XPolygonOffset", "XBlendModeGL", "XScissorMode"};

    QimPtr<RecordingDrawAction> m_action;
    QimPtr<XStateManager> m_manager;
};

TEST_F(StateManager, SlotsAreNumberedFromOneInInitialisationOrder)
{
    // Eighteen classes plus the unused slot 0.
    EXPECT_EQ(XStateManager::GetSlotCount(), 19u);
    for (uint32_t i = 0; i < std::size(kSlotOrder); ++i) {
        QimClass* c = QimClass::FindByName(kSlotOrder[i], 0);
        ASSERT_NE(c, nullptr) << kSlotOrder[i];
        EXPECT_EQ(c->GetKind(), static_cast<uint32_t>(kClassKindAttribute)) << kSlotOrder[i];
        // The lookup goes from the class's container index to its slot. The two numbers are
        // unrelated, which is why the index is read from the class object instead of being
        // assumed.
        EXPECT_EQ(XStateManager::GetStateSlot(static_cast<XContainerClass*>(c)->GetIndex()), i + 1) << kSlotOrder[i];
        XAttribute* d = XStateManagerSingleton::Get()->GetDefault(i + 1);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetClass(), c);
        EXPECT_EQ(d->GetStateSlot(), i + 1);
        EXPECT_EQ(d->GetInternalFlags(), kAttributeInternalFlag0) << "prototype defaults carry internal flag 0";
    }
    auto* base = static_cast<XContainerClass*>(XAttribute::GetClassObject());
    EXPECT_EQ(base->GetKind(), static_cast<uint32_t>(kClassKindAttribute));
    // The base class has the same kind as its subclasses, so kind alone does not prove that a
    // class has a slot. Code must check for slot 0 as well.
    EXPECT_EQ(XStateManager::GetStateSlot(base->GetIndex()), 0u) << "XAttribute itself has no slot";
    EXPECT_EQ(XStateManager::GetStateSlot(kMaxContainerClasses + 5), 0u) << "an unknown index has none";
    QimPtr<XAttribute> plain(QimNewAttribute<XAttribute>());
    EXPECT_EQ(plain->GetStateSlot(), 0u);
    // Initialising again keeps the slot.
    XStateManagerSingleton::Get()->AssignSlot(static_cast<XContainerClass*>(XCullFace::GetClassObject())->GetIndex());
    EXPECT_EQ(XStateManager::GetSlotCount(), 19u);
    QimPtr<XCullFace> cull(QimNewAttribute<XCullFace>());
    // A new object carries the slot of its class, still 10 after the repeated assignment above.
    EXPECT_EQ(cull->GetStateSlot(), 10u);
    // Every default was registered for sharing.
    EXPECT_EQ(GetResourceManager()->GetSharedCount(), 18u);
}

TEST_F(StateManager, AReservedClassLosesItsMapEntryUntilTheMapIsRebuilt)
{
    const uint32_t index = static_cast<XContainerClass*>(XCullFace::GetClassObject())->GetIndex();
    // Clears just the index-to-slot entry. The default object stays in slot 10, and that is what
    // RebuildSlotMap works from further down.
    XStateManagerSingleton::Get()->OnClassReserved(XCullFace::GetClassObject());
    EXPECT_EQ(XStateManager::GetStateSlot(index), 0u);
    XStateManagerSingleton::Get()->OnClassReserved(XTextureStage::GetClassObject());  // not an attribute: ignored
    XStateManagerSingleton::Get()->RebuildSlotMap();
    EXPECT_EQ(XStateManager::GetStateSlot(index), 10u) << "the map is rebuilt from the defaults";
    // The last slot is checked as well, to show that the rebuild reaches the end of the range and
    // shifts nothing.
    EXPECT_EQ(XStateManager::GetStateSlot(static_cast<XContainerClass*>(XScissorMode::GetClassObject())->GetIndex()), 18u);
}

TEST_F(StateManager, FirstListSendsItsAttributesThenEveryOtherDefaultOnce)
{
    auto cull = MakeNamed<XCullFace>("cull");
    auto blend = MakeNamed<XBlendModeGL>("blend");
    // The list's own attributes go out in list order, not slot order: blend (slot 17) is passed
    // first and logged before cull (slot 10). The sixteen remaining defaults then follow in slot
    // order.
    Log expected = {"XBlendModeGL blend", "XCullFace cull"};
    Log rest = AllDefaultsBut({"XCullFace", "XBlendModeGL"});
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Apply({blend.get(), cull.get()}), expected);
    EXPECT_EQ(Apply({blend.get(), cull.get()}), Log{}) << "the same list again sends nothing";
}

TEST_F(StateManager, AnOmittedSlotFallsBackToItsDefaultOnce)
{
    auto cull = MakeNamed<XCullFace>("cull");
    auto depth = MakeNamed<XDepthTest>("depth");
    // The result is dropped on purpose. Apply still empties the log, so the next comparison starts
    // clean of the eighteen first sends.
    Apply({cull.get(), depth.get()});
    // The cull slot last held "cull" and this list has nothing for it, so the default takes over.
    // Depth is the same unchanged object as before and is not sent again.
    EXPECT_EQ(Apply({depth.get()}), (Log{"XCullFace default"}));
    EXPECT_EQ(Apply({depth.get()}), Log{}) << "a second such shape sends nothing for it";
}

TEST_F(StateManager, ARepeatSendsNothingAndASetterForcesAResend)
{
    auto cull = MakeNamed<XCullFace>("cull");
    Apply({cull.get()});
    EXPECT_FALSE(cull->IsChanged()) << "sending clears the changed bit";
    EXPECT_EQ(Apply({cull.get()}), Log{});
    cull->SetCullMode(kCullModeBack);  // the value it had: still a change
    EXPECT_EQ(Apply({cull.get()}), (Log{"XCullFace cull"}));
    EXPECT_EQ(Apply({cull.get()}), Log{});
    // Another object of the class in between is sent, and so is the first one after it.
    auto other = MakeNamed<XCullFace>("other");
    // With the changed bit cleared, the send below can only come from the object differing from
    // the one last sent for the slot.
    other->ClearChanged();
    EXPECT_EQ(Apply({other.get()}), (Log{"XCullFace other"}));
    // The changed bit of cull was cleared by its last send, so this is again a send caused by the
    // change of object alone. The manager remembers just the last object per slot, not every
    // object it has sent.
    EXPECT_EQ(Apply({cull.get()}), (Log{"XCullFace cull"}));
}

TEST_F(StateManager, AnAttributeWithBit26CountsAsAbsent)
{
    auto cull = MakeNamed<XCullFace>("cull");
    Apply({cull.get()});
    auto ignored = MakeNamed<XCullFace>("ignored");
    ignored->m_uFlags |= kAttributeIgnoredFlag;
    // The flagged attribute does not hold the slot. The slot behaves as if the list had left it
    // out and falls back to its default.
    EXPECT_EQ(Apply({ignored.get()}), (Log{"XCullFace default"}));
    EXPECT_TRUE(ignored->IsChanged()) << "an ignored attribute is never touched";
}

TEST_F(StateManager, AChangedDefaultIsSentAgain)
{
    // An empty list puts all eighteen defaults in use and clears their changed bits, which gives
    // the later comparisons a quiet starting point.
    Apply({});
    // The cast relies on slot 10 belonging to XCullFace, as kSlotOrder arranges.
    auto* cull = static_cast<XCullFace*>(XStateManagerSingleton::Get()->GetDefault(10));
    cull->SetCullMode(cull->GetCullMode());  // the value it had: still a change
    EXPECT_EQ(Apply({}), (Log{"XCullFace default"}));
    EXPECT_EQ(Apply({}), Log{});
    // Left out by a list while it changes, it is sent when the next list leaves it out again.
    auto depth = MakeNamed<XDepthTest>("depth");
    auto cullList = MakeNamed<XCullFace>("cull");
    Apply({depth.get()});
    cull->SetCullMode(kCullModeFront);
    EXPECT_EQ(Apply({depth.get()}), (Log{"XCullFace default"}));
    EXPECT_EQ(Apply({cullList.get(), depth.get()}), (Log{"XCullFace cull"}));
    // The slot is held by cullList at this point, so the change to the default causes no send. It
    // goes out once a list leaves the slot free, which would happen here even without the change,
    // since the slot then moves to another object.
    cull->SetCullMode(kCullModeBack);
    EXPECT_EQ(Apply({cullList.get(), depth.get()}), Log{}) << "the default is not in use";
    EXPECT_EQ(Apply({depth.get()}), (Log{"XCullFace default"}));
}

TEST_F(StateManager, AChangeToAnAttributeNotSentSendsNothing)
{
    Apply({});
    auto other = MakeNamed<XCullFace>("other");
    // This attribute is in no list and is no default. Marking it as changed must not cause its
    // slot to be sent, although it shares the class of the default in use.
    other->SetCullMode(kCullModeFront);
    EXPECT_EQ(Apply({}), Log{});
    // The defaults' own values are what is sent, whichever attribute was marked.
    auto* material = static_cast<XMaterial*>(XStateManagerSingleton::Get()->GetDefault(1));
    const XMath::XColor4f red = {1, 0, 0, 1};
    material->SetDiffuse(&red);
    other->SetCullMode(kCullModeBack);
    // Two attributes were changed since the last Apply, but just the material default is in use,
    // so a single entry appears.
    EXPECT_EQ(Apply({}), (Log{"XMaterial default"}));
}

TEST_F(StateManager, SetDefaultAttributesReplacesAndAnEmptyListRestores)
{
    Apply({});
    auto front = MakeNamed<XCullFace>("front");
    // Clears the bit so that the send below is due to the replaced default and not to a fresh
    // attribute counting as changed.
    front->ClearChanged();
    XAttribute* list[] = {front.get()};
    // A short list replaces just the slots of the attributes it names: one entry changes slot 10,
    // and Apply then sends that slot alone.
    ASSERT_EQ(m_manager->SetDefaultAttributes(list, 1), S_OK);
    uint32_t count = 0;
    XAttribute* const* defaults = m_manager->GetDefaultAttributes(&count);
    ASSERT_EQ(count, 19u);
    EXPECT_EQ(defaults[10], front.get());
    EXPECT_EQ(Apply({}), (Log{"XCullFace front"}));
    ASSERT_EQ(m_manager->SetDefaultAttributes(nullptr, 0), S_OK);
    defaults = m_manager->GetDefaultAttributes(&count);
    // Starts at 0, unlike the naming loop in SetUp: the manager's table and the module's table
    // must agree on the unused slot as well.
    for (uint32_t slot = 0; slot < count; ++slot)
        EXPECT_EQ(defaults[slot], XStateManagerSingleton::Get()->GetDefault(slot)) << "slot " << slot;
    // The slot last held "front", so going back to the module default is a change of object and is
    // sent.
    EXPECT_EQ(Apply({}), (Log{"XCullFace default"}));
}

TEST_F(StateManager, InvalidateSlotOfClassSendsThatSlotAgain)
{
    Apply({});
    // The slot is sent again although neither the object in it nor its changed bit was touched by
    // the test.
    EXPECT_EQ(m_manager->InvalidateSlotOfClass(XDepthTest::GetClassObject()), S_OK);
    EXPECT_EQ(Apply({}), (Log{"XDepthTest default"}));
    // A class without a slot is refused: the attribute base class has slot 0, the next two are not
    // attribute classes, and null is handled like them.
    EXPECT_EQ(m_manager->InvalidateSlotOfClass(XAttribute::GetClassObject()), E_INVALIDARG);
    EXPECT_EQ(m_manager->InvalidateSlotOfClass(XTextureStage::GetClassObject()), E_INVALIDARG);
    EXPECT_EQ(m_manager->InvalidateSlotOfClass(XStateManager::GetClassObject()), E_INVALIDARG);
    EXPECT_EQ(m_manager->InvalidateSlotOfClass(nullptr), E_INVALIDARG);
}

TEST_F(StateManager, TextureUnitsSendTheirDefaultStageOnceUntilInvalidated)
{
    ASSERT_EQ(m_manager->SetTextureUnitCount(2), S_OK);
    EXPECT_EQ(m_manager->ApplyState(0), S_OK);
    EXPECT_EQ(m_manager->ApplyState(1), S_OK);
    // The log does not say which unit a send was for. Two equal entries show that each unit tracks
    // its own last stage: had they shared one, the second call would have been silent.
    EXPECT_EQ(TakeLog(), (Log{"XTextureStage default", "XTextureStage default"}));
    EXPECT_EQ(m_manager->ApplyState(0), S_OK);
    EXPECT_EQ(TakeLog(), Log{}) << "the last one sent";
    EXPECT_EQ(m_manager->InvalidateState(0), S_OK);
    EXPECT_EQ(m_manager->ApplyState(0), S_OK);
    EXPECT_EQ(TakeLog(), (Log{"XTextureStage default"}));

    QimPtr<XTextureStage> stage(QimNewContainer<XTextureStage>());
    Names()[stage.get()] = "mine";
    EXPECT_EQ(m_manager->ApplyTextureStage(1, stage.get()), S_OK);
    EXPECT_EQ(m_manager->ApplyTextureStage(1, stage.get()), S_OK);
    EXPECT_EQ(m_manager->ApplyState(1), S_OK);
    // Four calls' worth of state gives two entries. The second ApplyTextureStage repeats the
    // object and is silent, then ApplyState(1) puts the default stage back in place of "mine".
    EXPECT_EQ(TakeLog(), (Log{"XTextureStage mine", "XTextureStage default"}));
}

TEST_F(StateManager, AUnitPastTheUnitCountIsRefused)
{
    QimPtr<XTextureStage> stage(QimNewContainer<XTextureStage>());
    EXPECT_EQ(m_manager->GetTextureUnitCount(), 1u);
    EXPECT_EQ(m_manager->ApplyState(1), E_INVALIDARG);
    EXPECT_EQ(m_manager->ApplyTextureStage(1, stage.get()), E_INVALIDARG);
    EXPECT_EQ(m_manager->InvalidateState(1), E_INVALIDARG);
    // The largest unit number is tried because a check that added one to it would wrap round to 0
    // and let it through.
    EXPECT_EQ(m_manager->ApplyState(0xFFFFFFFFu), E_INVALIDARG);
    // Each refusal happens before anything reaches the action.
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(StateManager, ANewTextureStageClassObjectReplacesTheDefaultStage)
{
    // Raised to three so that the fall back to one unit below can be seen.
    ASSERT_EQ(m_manager->SetTextureUnitCount(3), S_OK);
    XTextureStage* before = XStateManagerSingleton::Get()->GetDefaultStage();
    ASSERT_NE(before, nullptr);
    // Removed while the address is still known to belong to the old stage, which may be released
    // by the next call.
    Names().erase(before);
    XStateManagerSingleton::Get()->OnNewClass(XTextureStage::GetClassObject());
    XTextureStage* after = XStateManagerSingleton::Get()->GetDefaultStage();
    EXPECT_NE(after, nullptr);
    EXPECT_EQ(m_manager->GetTextureUnitCount(), 1u) << "every manager is back to one unit";
    Names()[after] = "new";
    EXPECT_EQ(m_manager->ApplyState(0), S_OK);
    EXPECT_EQ(TakeLog(), (Log{"XTextureStage new"}));
}

TEST_F(StateManager, AManagerMadeLaterStartsFromTheModuleDefaults)
{
    QimPtr<XStateManager> second(QimNewObject<XStateManager>());
    uint32_t count = 0;
    EXPECT_EQ(second->GetDefaultAttributes(&count), nullptr) << "nothing before it is attached";
    EXPECT_EQ(count, 0u);
    auto cull = MakeNamed<XCullFace>("cull");
    XAttribute* list[] = {cull.get()};
    // Without an action a list is accepted with S_OK, while a texture unit is refused in the next
    // check: unit 0 exists only after Attach.
    EXPECT_EQ(second->ApplyAttributes(list, 1), S_OK) << "unattached: nothing to send with";
    EXPECT_EQ(second->ApplyState(0), E_INVALIDARG);
    second->Attach(m_action.get(), m_action.get());
    // This call also fills in count, which the next line checks, so the two must stay in this
    // order.
    EXPECT_EQ(second->GetDefaultAttributes(&count)[10], XStateManagerSingleton::Get()->GetDefault(10));
    EXPECT_EQ(count, 19u);
    // Neither the unattached apply nor Attach itself sends anything. The first sends wait for the
    // next applied list.
    EXPECT_EQ(TakeLog(), Log{});
}

}  // namespace
