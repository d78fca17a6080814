/*
 * Builds the table of GL entry points and answers questions about GL extensions. A constant table
 * is expanded from the function list and copied into the writable g_gl, which is what callers go
 * through; the constant one stays as the source for restoring it. The extension query reads its
 * string through g_gl too, so a replaced GetString entry decides its answer. The assertions at the
 * end tie the header's numbers to the GL headers at build time.
 */
#include "src/XSOGLES/XglApi.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace {

// Pastes the gl prefix onto a list name: Clear becomes &glClear.
#define XGL_ENTRY(name, type) &gl##name,
// Initialisers and struct members expand from the same list, so they line up by position. A
// signature in the list that differs from the GL header's stops the build here.
constexpr XglApi kLibraryApi = {XGL_FUNCTIONS(XGL_ENTRY)};
#undef XGL_ENTRY

}  // namespace

// Constant initialisation fills the table before any dynamic initialiser runs, so there is no
// moment at which its pointers are null.
constinit XglApi g_gl = kLibraryApi;

// Returns a reference to the constant table, which changes to g_gl do not reach.
const XglApi& XglLibraryApi() { return kLibraryApi; }

// Overwrites the whole table, so every replaced entry is undone at once.
void XglLoadLibraryApi() { g_gl = XglLibraryApi(); }

// Splits the list at spaces and compares whole tokens, because a plain substring search would find
// a name inside a longer one. Looking for "GL_ab" in "GL_abc GL_ab" skips the first token (6
// characters against 5) and matches the second.
bool XglExtensionListHas(const char* pList, const char* pName)
{
    // An empty name has to be refused here: trailing spaces produce a token of length 0, which
    // would match it.
    if (!pList || !pName || !*pName) return false;
    size_t length = std::strlen(pName);
    // A turn consumes at least one character, either a space or part of a token, so the loop ends.
    for (const char* p = pList; *p;) {
        while (*p == ' ') ++p;
        // From here to end is one token; it is empty when only spaces were left.
        const char* end = p;
        while (*end && *end != ' ') ++end;
        // The length test comes first, so memcmp does not read past the token.
        if (static_cast<size_t>(end - p) == length && std::memcmp(p, pName, length) == 0) return true;
        p = end;
    }
    return false;
}

// Reads the string anew on each call, so a context must be current. GL returns null without one,
// and the answer is then false.
bool XglHasExtension(const char* pName)
{
    return XglExtensionListHas(reinterpret_cast<const char*>(g_gl.GetString(xgl::EXTENSIONS)), pName);
}

// The values of namespace xgl are GL's own.
static_assert(xgl::TRUE_ == GL_TRUE);
// The Clear mask bits. As with the assertions below, a wrong number fails the build instead of
// reaching GL.
static_assert(xgl::DEPTH_BUFFER_BIT == GL_DEPTH_BUFFER_BIT);
static_assert(xgl::STENCIL_BUFFER_BIT == GL_STENCIL_BUFFER_BIT);
static_assert(xgl::COLOR_BUFFER_BIT == GL_COLOR_BUFFER_BIT);
// The eight comparison functions, shared by the depth, alpha and stencil tests.
static_assert(xgl::LEQUAL == GL_LEQUAL);
static_assert(xgl::NEVER == GL_NEVER);
static_assert(xgl::LESS == GL_LESS);
static_assert(xgl::EQUAL == GL_EQUAL);
static_assert(xgl::GREATER == GL_GREATER);
static_assert(xgl::NOTEQUAL == GL_NOTEQUAL);
static_assert(xgl::GEQUAL == GL_GEQUAL);
static_assert(xgl::ALWAYS == GL_ALWAYS);
static_assert(xgl::ZERO == GL_ZERO);
static_assert(xgl::KEEP == GL_KEEP);
static_assert(xgl::REPLACE == GL_REPLACE);
static_assert(xgl::INCR == GL_INCR);
static_assert(xgl::DECR == GL_DECR);
static_assert(xgl::INVERT == GL_INVERT);
static_assert(xgl::ONE == GL_ONE);
static_assert(xgl::SRC_COLOR == GL_SRC_COLOR);
static_assert(xgl::ONE_MINUS_SRC_COLOR == GL_ONE_MINUS_SRC_COLOR);
static_assert(xgl::SRC_ALPHA == GL_SRC_ALPHA);
static_assert(xgl::ONE_MINUS_SRC_ALPHA == GL_ONE_MINUS_SRC_ALPHA);
static_assert(xgl::DST_ALPHA == GL_DST_ALPHA);
static_assert(xgl::ONE_MINUS_DST_ALPHA == GL_ONE_MINUS_DST_ALPHA);
static_assert(xgl::DST_COLOR == GL_DST_COLOR);
static_assert(xgl::ONE_MINUS_DST_COLOR == GL_ONE_MINUS_DST_COLOR);
static_assert(xgl::SRC_ALPHA_SATURATE == GL_SRC_ALPHA_SATURATE);
static_assert(xgl::FLAT == GL_FLAT);
static_assert(xgl::SMOOTH == GL_SMOOTH);
static_assert(xgl::FRONT_AND_BACK == GL_FRONT_AND_BACK);
static_assert(xgl::AMBIENT == GL_AMBIENT);
static_assert(xgl::DIFFUSE == GL_DIFFUSE);
static_assert(xgl::SPECULAR == GL_SPECULAR);
static_assert(xgl::EMISSION == GL_EMISSION);
static_assert(xgl::SHININESS == GL_SHININESS);
static_assert(xgl::POINTS == GL_POINTS);
static_assert(xgl::LINES == GL_LINES);
static_assert(xgl::LINE_STRIP == GL_LINE_STRIP);
static_assert(xgl::TRIANGLES == GL_TRIANGLES);
static_assert(xgl::TRIANGLE_STRIP == GL_TRIANGLE_STRIP);
static_assert(xgl::TRIANGLE_FAN == GL_TRIANGLE_FAN);
static_assert(xgl::SHORT == GL_SHORT);
static_assert(xgl::UNSIGNED_SHORT == GL_UNSIGNED_SHORT);
static_assert(xgl::FLOAT == GL_FLOAT);
static_assert(xgl::ALPHA_TEST == GL_ALPHA_TEST);
static_assert(xgl::BLEND == GL_BLEND);
static_assert(xgl::COLOR_LOGIC_OP == GL_COLOR_LOGIC_OP);
// First of a numbered series; further planes follow by addition, so only the base needs checking.
static_assert(xgl::CLIP_PLANE0 == GL_CLIP_PLANE0);
static_assert(xgl::COLOR_MATERIAL == GL_COLOR_MATERIAL);
static_assert(xgl::CULL_FACE == GL_CULL_FACE);
static_assert(xgl::DEPTH_TEST == GL_DEPTH_TEST);
static_assert(xgl::DITHER == GL_DITHER);
static_assert(xgl::FOG == GL_FOG);
static_assert(xgl::LIGHT0 == GL_LIGHT0);
static_assert(xgl::LIGHTING == GL_LIGHTING);
static_assert(xgl::LINE_SMOOTH == GL_LINE_SMOOTH);
static_assert(xgl::MULTISAMPLE == GL_MULTISAMPLE);
static_assert(xgl::NORMALIZE == GL_NORMALIZE);
static_assert(xgl::POINT_SMOOTH == GL_POINT_SMOOTH);
// This name comes from an extension, so it needs glext.h as well as gl.h.
static_assert(xgl::POINT_SPRITE_OES == GL_POINT_SPRITE_OES);
static_assert(xgl::POLYGON_OFFSET_FILL == GL_POLYGON_OFFSET_FILL);
static_assert(xgl::RESCALE_NORMAL == GL_RESCALE_NORMAL);
static_assert(xgl::SAMPLE_ALPHA_TO_COVERAGE == GL_SAMPLE_ALPHA_TO_COVERAGE);
static_assert(xgl::SAMPLE_ALPHA_TO_ONE == GL_SAMPLE_ALPHA_TO_ONE);
static_assert(xgl::SCISSOR_TEST == GL_SCISSOR_TEST);
static_assert(xgl::STENCIL_TEST == GL_STENCIL_TEST);
static_assert(xgl::TEXTURE_2D == GL_TEXTURE_2D);
// XglES.cpp computes array names by adding a slot number to VERTEX_ARRAY, so these values matter
// as a sequence too.
static_assert(xgl::VERTEX_ARRAY == GL_VERTEX_ARRAY);
static_assert(xgl::NORMAL_ARRAY == GL_NORMAL_ARRAY);
static_assert(xgl::COLOR_ARRAY == GL_COLOR_ARRAY);
static_assert(xgl::TEXTURE_COORD_ARRAY == GL_TEXTURE_COORD_ARRAY);
static_assert(xgl::TEXTURE0 == GL_TEXTURE0);
static_assert(xgl::MODELVIEW == GL_MODELVIEW);
static_assert(xgl::PROJECTION == GL_PROJECTION);
static_assert(xgl::TEXTURE == GL_TEXTURE);
static_assert(xgl::VIEWPORT == GL_VIEWPORT);
static_assert(xgl::MODELVIEW_MATRIX == GL_MODELVIEW_MATRIX);
static_assert(xgl::PROJECTION_MATRIX == GL_PROJECTION_MATRIX);
static_assert(xgl::STENCIL_BITS == GL_STENCIL_BITS);
static_assert(xgl::COLOR_CLEAR_VALUE == GL_COLOR_CLEAR_VALUE);
static_assert(xgl::DEPTH_CLEAR_VALUE == GL_DEPTH_CLEAR_VALUE);
static_assert(xgl::STENCIL_CLEAR_VALUE == GL_STENCIL_CLEAR_VALUE);
static_assert(xgl::DEPTH_FUNC == GL_DEPTH_FUNC);
static_assert(xgl::ACTIVE_TEXTURE == GL_ACTIVE_TEXTURE);
static_assert(xgl::CLIENT_ACTIVE_TEXTURE == GL_CLIENT_ACTIVE_TEXTURE);
static_assert(xgl::RENDERER == GL_RENDERER);
static_assert(xgl::EXTENSIONS == GL_EXTENSIONS);
static_assert(xgl::RGBA == GL_RGBA);
static_assert(xgl::UNSIGNED_BYTE == GL_UNSIGNED_BYTE);
static_assert(xgl::TEXTURE_ENV_MODE == GL_TEXTURE_ENV_MODE);
static_assert(xgl::TEXTURE_ENV_COLOR == GL_TEXTURE_ENV_COLOR);
static_assert(xgl::TEXTURE_ENV == GL_TEXTURE_ENV);
static_assert(xgl::MODULATE == GL_MODULATE);
static_assert(xgl::DECAL == GL_DECAL);
static_assert(xgl::ADD == GL_ADD);
static_assert(xgl::NEAREST == GL_NEAREST);
static_assert(xgl::LINEAR == GL_LINEAR);
static_assert(xgl::NEAREST_MIPMAP_NEAREST == GL_NEAREST_MIPMAP_NEAREST);
static_assert(xgl::LINEAR_MIPMAP_NEAREST == GL_LINEAR_MIPMAP_NEAREST);
static_assert(xgl::NEAREST_MIPMAP_LINEAR == GL_NEAREST_MIPMAP_LINEAR);
static_assert(xgl::LINEAR_MIPMAP_LINEAR == GL_LINEAR_MIPMAP_LINEAR);
static_assert(xgl::TEXTURE_MAG_FILTER == GL_TEXTURE_MAG_FILTER);
static_assert(xgl::TEXTURE_MIN_FILTER == GL_TEXTURE_MIN_FILTER);
static_assert(xgl::TEXTURE_WRAP_S == GL_TEXTURE_WRAP_S);
static_assert(xgl::TEXTURE_WRAP_T == GL_TEXTURE_WRAP_T);
static_assert(xgl::REPEAT == GL_REPEAT);
static_assert(xgl::CLAMP_TO_EDGE == GL_CLAMP_TO_EDGE);
static_assert(xgl::GENERATE_MIPMAP == GL_GENERATE_MIPMAP);
static_assert(xgl::UNPACK_ALIGNMENT == GL_UNPACK_ALIGNMENT);
// The four PVRTC formats are extension values from glext.h; having them at build time says nothing
// about the running GPU, which XglHasExtension answers.
static_assert(xgl::COMPRESSED_RGB_PVRTC_4BPPV1_IMG == GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
static_assert(xgl::COMPRESSED_RGB_PVRTC_2BPPV1_IMG == GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
static_assert(xgl::COMPRESSED_RGBA_PVRTC_4BPPV1_IMG == GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);
static_assert(xgl::COMPRESSED_RGBA_PVRTC_2BPPV1_IMG == GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG);
static_assert(xgl::MATRIX_MODE == GL_MATRIX_MODE);
static_assert(xgl::ALPHA == GL_ALPHA);
static_assert(xgl::RGB == GL_RGB);
static_assert(xgl::UNSIGNED_SHORT_4_4_4_4 == GL_UNSIGNED_SHORT_4_4_4_4);
static_assert(xgl::UNSIGNED_SHORT_5_5_5_1 == GL_UNSIGNED_SHORT_5_5_5_1);
static_assert(xgl::UNSIGNED_SHORT_5_6_5 == GL_UNSIGNED_SHORT_5_6_5);
