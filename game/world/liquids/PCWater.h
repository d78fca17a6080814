// The water surface the water manager makes: the theme's front, back and top textures over the
// shared wave geometry. Also the maker of the liquids' shaders and strips, which the lava uses.
#pragma once
#include <string>

#include "game/world/liquids/BaseWater.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureStage.h"

class XImage;

QIM_DECLARE_GUID(CLSID_PCWater);

class PCWater : public BaseWater {
    QIM_DECLARE_CLASS(PCWater)
public:
    void CreateResources() override;
    void DrawFront(XActionBase* pAction, XCustomDraw* pNode) override;
    void DrawBack(XActionBase* pAction, XCustomDraw* pNode) override;

    // A shader over the texture "<prefix><name>", else "Arctic_<name>", else "Hell_<name>":
    // each a bitmap resource of the bundles or, until the bundles hold the liquids' pictures,
    // the picture file "Liquids/<that name>.tga" of the game folder. Null when none exists.
    static QimPtr<XSimpleShader> CreateShader(const char* pPrefix, const char* pName, BlendFactor source, BlendFactor dest,
                                              AddressMode address);
    // The shader over exactly that picture (depth writes off); null without a picture.
    static QimPtr<XSimpleShader> CreateImageShader(XImage* pImage, BlendFactor source, BlendFactor dest,
                                                   AddressMode address);
    // A strip of n vertices with empty coordinate, colour and texture-coordinate sets; the last
    // vertex, a repeat, is not drawn.
    static QimPtr<XTriangleStripSet> CreateStrip(uint32_t n);
    // The image a shader samples (null for none).
    static XImage* GetShaderImage(const XSimpleShader* pShader);

    XSimpleShader* GetFrontShader() const { return m_pFrontShader; }
    XSimpleShader* GetBackShader() const { return m_pBackShader; }
    XSimpleShader* GetTopShader() const { return m_pTopShader; }

private:
    QimPtr<XSimpleShader> m_pFrontShader;
    QimPtr<XSimpleShader> m_pBackShader;
    QimPtr<XSimpleShader> m_pTopShader;
};

// The liquid picture of the name: a bitmap resource of the bundles, else the picture file
// "Liquids/<name>.tga" of the game folder; null when neither exists.
QimPtr<XImage> FindLiquidImage(const std::string& name);
// Whether the match is on a level picture, whose sea is drawn opaque.
bool IsImageFileLevel();
// The match's theme name followed by "_" (the first theme's when the set-up names none that
// exists); "Arctic_" without a set-up store.
std::string LiquidTexturePrefix();
// Draws the shader and then the geometry through the action, as the engine draws a shape's;
// nothing when the shader is missing (it had no picture).
void DrawLiquidPart(XActionBase* pAction, XSimpleShader* pShader, XContainer* pGeometry);
