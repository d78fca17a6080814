// The verify action's messages, byte for byte, over a fixture with each kind of fault:
//   R (interior node) children [E, E, S1, K, G, S2]
//     E   a leaf node held twice         -> duplicate reference (0, 1)
//     S1  shape with geometry and shader; the shader's Attributes [a, a, d, base]
//         (a an alpha test, d a depth test, base a plain XAttribute)
//                                        -> duplicate reference (0, 1), same type (0, 1),
//                                           derived type (0, 3), (1, 3), (2, 3)
//     K   skin shape "skinny" without bones, geometry or shader -> three warnings
//     G   group holding E2 twice         -> nothing (groups are not checked)
//     S2  shape "bare" without geometry or shader -> two warnings
#include <cstdio>
#include <string>
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/actions/XVerifyAction.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"

namespace {

// Checks the verify action's text output and its two counters against messages assembled here
// piece by piece. The helpers fill in the same formats as the action and print addresses cut to 32
// bits, so the expected text follows wherever the objects happen to be allocated. The action
// writes into a memory stream, which a test sets before Apply and reads back as one string
// afterwards. Because the whole text is compared at once, the order of the walk, the order of the
// checks on a node and every space count.
std::string Format(const char* format, const void* a)
{
    char text[256];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(reinterpret_cast<uintptr_t>(a)));
    return text;
}

// The arguments go in the order field, class, address, first index, second index. The three error
// formats below share that order, and a new format has to keep it, since snprintf cannot check a
// format passed as a variable.
std::string Line(const char* format, const char* field, const char* cls, const void* object, int i, int j)
{
    char text[512];
    std::snprintf(text, sizeof text, format, field, cls, static_cast<unsigned>(reinterpret_cast<uintptr_t>(object)), i, j);
    return text;
}

// Builds the indented line that follows an error and names an object involved. The label is
// "object" for a repeated reference, and "Object1" or "Object2" for a pair compared by type.
std::string Referenced(const char* label, const char* cls, const void* object)
{
    char text[256];
    std::snprintf(text, sizeof text, "       (Referenced %s: %s container @ %08x)\n", label, cls,
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(object)));
    return text;
}

class VerifyAction : public SceneTest {
protected:
    // Queues the class of the stream that SetUp creates, in addition to the scene classes.
    void QueueSceneTestClasses() override { QimClass::QueueRegistration(XMemoryStream::GetClassObject()); }
    void SetUp() override
    {
        SceneTest::SetUp();
        IUnknown* object = QimCreateInstance(CLSID_XVerifyAction);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->QueryInterface(IID_IXVerifyAction, reinterpret_cast<void**>(action.Receive())), S_OK);
        stream = XMemoryStream::Create();
    }
    void TearDown() override
    {
        // The action is let go before the stream it writes to and the objects it walked.
        action = nullptr;
        stream = nullptr;
        objects.clear();
        SceneTest::TearDown();
    }
    template <class T>
    T* Make(const char* name = nullptr)
    {
        T* object = QimNewContainer<T>();
        if constexpr (std::is_base_of_v<XNode, T>)
            if (name) object->SetName(name);
        objects.emplace_back(object);
        return object;
    }
    // Takes the length from Stat rather than from a terminator, so the result is exactly the bytes
    // written so far.
    std::string Written()
    {
        XStreamBuffer buffer = {};
        XStreamStat stat = {};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    }

    QimPtr<IXVerifyAction> action;
    QimPtr<XMemoryStream> stream;
    std::vector<QimPtr<XContainer>> objects;
};

TEST_F(VerifyAction, WritesEachFaultsMessagesInWalkOrder)
{
    XInteriorNode* r = Make<XInteriorNode>();
    XNode* e = Make<XNode>();
    XShape* s1 = Make<XShape>("dressed");
    XSimpleShader* shader = Make<XSimpleShader>();
    XAlphaTest* a = Make<XAlphaTest>();
    XDepthTest* d = Make<XDepthTest>();
    XAttribute* base = Make<XAttribute>();
    // The casts give the braced list a single element type. With a at 0 and 1, d at 2 and base at
    // 3, one list triggers all three kinds of error.
    for (XAttribute* attribute : {static_cast<XAttribute*>(a), static_cast<XAttribute*>(a), static_cast<XAttribute*>(d), base})
        shader->m_Attributes.Append(attribute);
    s1->SetShader(shader);
    // With both a shader and a geometry this shape gives no warning, so its part of the output
    // comes from the shader's attributes alone.
    s1->SetGeometry(Make<XTriangleSet>());
    XSkinShape* k = Make<XSkinShape>("skinny");
    XGroup* g = Make<XGroup>();
    XNode* e2 = Make<XNode>();
    g->GetChildren().Append(e2);
    g->GetChildren().Append(e2);
    XShape* s2 = Make<XShape>("bare");
    for (XContainer* child : {static_cast<XContainer*>(e), static_cast<XContainer*>(e), static_cast<XContainer*>(s1),
                              static_cast<XContainer*>(k), static_cast<XContainer*>(g), static_cast<XContainer*>(s2)})
        r->GetChildren().Append(child);

    // The space before the line break belongs to the message, as the comparison is exact.
    const char* dupRef = "ERROR: Duplicate reference at field '%s' of %s container @ %08x  ([%d] == [%d]) \n";
    const char* sameType = "ERROR: Duplicate instances of same type at field '%s' of %s container @ %08x  ([%d] == [%d]) \n";
    const char* derived = "ERROR: Duplicate instances of derived type at field '%s' of %s container @ %08x  ([%d] == [%d]) \n";
    std::string expected;
    // A node's own list is reported before anything below it. Children are checked for repeated
    // references, not for types: S1 and S2 are both XShape and yet bring no error.
    expected += Line(dupRef, "Children", "XInteriorNode", r, 0, 1) + Referenced("object", "XNode", e);
    expected += Line(dupRef, "Attributes", "XSimpleShader", shader, 0, 1) + Referenced("object", "XAlphaTest", a);
    // The same object twice counts as two faults, a repeated reference and two instances of one
    // type, so both lines below name a.
    expected += Line(sameType, "Attributes", "XSimpleShader", shader, 0, 1) + Referenced("Object1", "XAlphaTest", a) +
                Referenced("Object2", "XAlphaTest", a);
    // Each pair is reported with the lower index first. Both entries of a pair with base, since
    // XAlphaTest derives from XAttribute, and so does d. The pairs (0, 2) and (1, 2) give nothing,
    // because neither an alpha test nor a depth test derives from the other.
    expected += Line(derived, "Attributes", "XSimpleShader", shader, 0, 3) + Referenced("Object1", "XAlphaTest", a) +
                Referenced("Object2", "XAttribute", base);
    expected += Line(derived, "Attributes", "XSimpleShader", shader, 1, 3) + Referenced("Object1", "XAlphaTest", a) +
                Referenced("Object2", "XAttribute", base);
    expected += Line(derived, "Attributes", "XSimpleShader", shader, 2, 3) + Referenced("Object1", "XDepthTest", d) +
                Referenced("Object2", "XAttribute", base);
    // The skin shape gets the check for bones first and then the two checks of an ordinary shape.
    // The group after it adds no text, although it holds e2 twice.
    expected += Format("Warning: no bones in XSkinShape node @ %08x\n", k);
    expected += Format("Warning: No geometry attached to shape 'skinny' @ %08x\n", k);
    expected += Format("Warning: No shader attached to shape 'skinny' @ %08x\n", k);
    expected += Format("Warning: No geometry attached to shape 'bare' @ %08x\n", s2);
    expected += Format("Warning: No shader attached to shape 'bare' @ %08x\n", s2);

    EXPECT_EQ(action->SetStream(stream), S_OK);
    EXPECT_EQ(action->GetStream(), static_cast<IXStream*>(stream.get()));
    EXPECT_EQ(action->Apply(r), S_OK);
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(action->GetFirstCounter(), 5u);   // warnings
    // One error comes from the children and five from the attributes: one repeated reference, one
    // same type and three derived types. The warnings are three for "skinny" and two for "bare".
    EXPECT_EQ(action->GetSecondCounter(), 6u);  // errors

    // Without a stream the messages are dropped; the walk and its result are the same.
    EXPECT_EQ(action->SetStream(nullptr), S_OK);
    EXPECT_EQ(action->Apply(r), S_OK);
    // Still 5 and not 10, so the counters start again with each Apply, and they count messages
    // that have no stream to go to.
    EXPECT_EQ(action->GetFirstCounter(), 5u);
}

TEST_F(VerifyAction, AMessageIsCutAtItsLimit)
{
    std::string longName(2000, 'n');
    XShape* shape = Make<XShape>(longName.c_str());
    // The shader suppresses the second warning, leaving a single message to be cut.
    shape->SetShader(Make<XSimpleShader>());
    action->SetStream(stream);
    EXPECT_EQ(action->Apply(shape), S_OK);
    std::string expected = "Warning: No geometry attached to shape '" + longName;
    // The prefix has 40 characters, so the text is 2040 long before the cut. The limit must not
    // exceed that, or resize would pad the expected text with zero bytes. The closing quote, the
    // address and the line break are lost in the cut.
    expected.resize(kVerifyMessageMaxLength);
    EXPECT_EQ(Written(), expected);
}

TEST_F(VerifyAction, AnswersItsInterfacesInMapOrder)
{
    for (const GUID* iid : {&IID_IXTypedObject, &IID_IXAction, &IID_IXVerifyAction}) {
        void* p = nullptr;
        EXPECT_EQ(action->QueryInterface(*iid, &p), S_OK);
        if (p) static_cast<IUnknown*>(p)->Release();
    }
    // No Apply has run yet, so both counters must start at zero.
    EXPECT_EQ(action->GetFirstCounter(), 0u);
    EXPECT_EQ(action->GetSecondCounter(), 0u);
}

}  // namespace
