// The fixture of the front end's widget tests: the front-end fixture with the widget classes (the
// menu rows and the texts they show), a
// monospaced "Font" (every character from ' ' to '}' half a unit wide, so 5 units at text size
// 10; '~' and everything else has no glyph and measures 0), a text service with a small bank,
// and readers of what a text instance shows.
#pragma once
#include <string>

#include "frontend/framework/windows/FlagsBox.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/WindowBox.h"
#include "game/framework/TextMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/nodes/XNode.h"
#include "tests/frontend/FrontendTest.h"

class TextTest : public FrontendTest {
protected:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '}';

    void QueueTestClasses() override
    {
        FrontendTest::QueueTestClasses();
        for (QimClass* c : {TextMan::GetClassObject(), LimitedSizeText::GetClassObject(),
                            ScrollingText::GetClassObject(), BaseMenuItem::GetClassObject(), TextMenuItem::GetClassObject(),
                            EditMenuItem::GetClassObject(), OptionMenuItem::GetClassObject(),
                            JoinGameMenuItem::GetClassObject(), YesNoMenuItem::GetClassObject(),
                            MultiTextMenuItem::GetClassObject(), VolumeItem::GetClassObject(),
                            MeshMenuItem::GetClassObject(), RemoveTeamMenuItem::GetClassObject(),
                            ScrolledMenu::GetClassObject(), WindowBox::GetClassObject(), ListBox::GetClassObject(),
                            FlagsBox::GetClassObject()})
            QimClass::QueueRegistration(c);
    }
    void SetUp() override
    {
        FrontendTest::SetUp();
        ASSERT_EQ(grm->SetPoolSize(kResourceText, 260), S_OK);
        ASSERT_EQ(LoadMemory("font", KindBundle({MonoFont().get()})), S_OK);
        font = static_cast<XTextDescriptor*>(grm->FindDescriptor("Font"));
        ASSERT_TRUE(font);
        text = CreateTask(CLSID_TextMan);
        ASSERT_TRUE(g_pTextMan);
        drm = GetDataResourceManager();
        ASSERT_TRUE(drm);
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.TextEnd", "-END-"},
            {"FEText.Hello", "hello there"},
            {"FEText.Short", "Go"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
    }
    void TearDown() override
    {
        if (drm) drm->ResetGroup(TextMan::kFrontEndGroup);
        text = nullptr;
        FrontendTest::TearDown();
    }

    // Page 0: cell c - ' ' for every character c from ' ' to '}', 8 x 16 pixels (16 after the
    // descriptor's activation takes 1/256 off every height).
    static QimPtr<XTextDescriptor> MonoFont()
    {
        constexpr uint32_t cells = kLast - kFirst + 1;
        QimPtr<XMultiTexFontPage> page(QimNewContainer<XMultiTexFontPage>());
        uint16_t* codes = page->m_CharacterMap.MakeWritable(cells);
        XMath::XCoord2f* coords = page->m_CharCoords.MakeWritable(cells);
        XMath::XVector2f* sizes = page->m_CharSizes.MakeWritable(cells);
        for (uint32_t i = 0; i < cells; ++i) {
            codes[i] = static_cast<uint16_t>(kFirst + i);
            coords[i] = {0.0f, 0.0f};
            sizes[i] = {8.0f, 16.0f + 1.0f / 256.0f};
        }
        QimPtr<XMultiTexFont> mono(QimNewContainer<XMultiTexFont>());
        mono->m_FontPages.Append(page.get());
        uint16_t* ascii = mono->m_AsciiMap.MakeWritable(256);
        for (uint32_t c = 0; c < 256; ++c) ascii[c] = c >= uint32_t(kFirst) && c <= uint32_t(kLast) ? uint16_t(c - kFirst) : 0xFFFF;
        // Entry 0, the fallback of a character outside the map, is no glyph.
        uint16_t* map = mono->m_CharacterMap.MakeWritable(cells + 1);
        map[0] = 0xFFFF;
        std::vector<XTextCharRecord> records;
        for (uint32_t i = 0; i < cells; ++i) {
            map[i + 1] = static_cast<uint16_t>(i);
            records.push_back({static_cast<uint16_t>(kFirst + i), static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
        }
        QimPtr<XShape> shape = QimNewContainer<XShape>();
        shape->SetShader(mono.get());
        QimPtr<XGroup> group = QimNewContainer<XGroup>();
        group->GetChildren().Append(shape.get());
        QimPtr<XTextDescriptor> d = QimNewObject<XTextDescriptor>();
        d->SetResourceId(XString("Font"));
        d->SetTextGraph(group.get(), shape.get(), mono.get());
        d->SetCharacterMap(records);
        return d;
    }
    // What the instance shows, as characters of the fixture font ('#' for no glyph).
    static std::string Shown(const XTextInstance* pText)
    {
        std::string s;
        if (!pText) return "<none>";
        for (uint16_t g : pText->GetRun().Glyphs()) s += g < kLast - kFirst + 1 ? static_cast<char>(kFirst + g) : '#';
        return s;
    }

    XTextDescriptor* font = nullptr;
    QimPtr<BaseTask> text;
    XDataResourceManager* drm = nullptr;
};
