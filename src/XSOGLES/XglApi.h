// The back end's one way to OpenGL ES 1.1: a table of function pointers to the GL library's
// entry points. Everything in the back end calls GL through g_gl, so a test can put recording
// functions in front of the real ones.
//
// This header carries no GL header: GL's types appear under their fixed Linux widths
// (GLenum, GLbitfield and GLuint are uint32_t; GLint and GLsizei int32_t; GLfloat and GLclampf
// float; GLboolean uint8_t), and the enum values the back end uses are in namespace xgl.
// The table's source checks every one of them against the GL headers.
#pragma once
#include <cstdint>
#include <type_traits>

// name, type: one entry per GL function the engine calls, in alphabetical order.
#define XGL_FUNCTIONS(X)                                                                               \
    X(ActiveTexture, void(uint32_t texture))                                                           \
    X(Clear, void(uint32_t mask))                                                                      \
    X(ClearColor, void(float red, float green, float blue, float alpha))                               \
    X(ClearDepthf, void(float depth))                                                                  \
    X(ClearStencil, void(int32_t s))                                                                   \
    X(ClientActiveTexture, void(uint32_t texture))                                                     \
    X(Color4f, void(float red, float green, float blue, float alpha))                                  \
    X(DepthFunc, void(uint32_t func))                                                                  \
    X(DepthMask, void(uint8_t flag))                                                                   \
    X(Disable, void(uint32_t cap))                                                                     \
    X(DisableClientState, void(uint32_t array))                                                        \
    X(Enable, void(uint32_t cap))                                                                      \
    X(EnableClientState, void(uint32_t array))                                                         \
    X(Finish, void())                                                                                  \
    X(GenTextures, void(int32_t n, uint32_t* textures))                                                \
    X(GetError, uint32_t())                                                                            \
    X(GetFloatv, void(uint32_t pname, float* data))                                                    \
    X(GetIntegerv, void(uint32_t pname, int32_t* data))                                                \
    X(GetString, const uint8_t*(uint32_t name))                                                        \
    X(IsEnabled, uint8_t(uint32_t cap))                                                                \
    X(LoadIdentity, void())                                                                            \
    X(LoadMatrixf, void(const float* m))                                                               \
    X(MatrixMode, void(uint32_t mode))                                                                 \
    X(MultMatrixf, void(const float* m))                                                               \
    X(ReadPixels, void(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type, \
                       void* pixels))                                                                  \
    X(Rotatef, void(float angle, float x, float y, float z))                                           \
    X(Viewport, void(int32_t x, int32_t y, int32_t width, int32_t height))

struct XglApi {
#define XGL_MEMBER(name, type) std::add_pointer_t<type> name;
    XGL_FUNCTIONS(XGL_MEMBER)
#undef XGL_MEMBER
};

// The table every GL call of the engine goes through; it starts with the GL library's entry
// points.
extern XglApi g_gl;

// The GL library's own entry points (what g_gl holds until a test replaces entries).
const XglApi& XglLibraryApi();
// Puts the GL library's entry points into g_gl.
void XglLoadLibraryApi();

// PVRTC compressed textures: the phone's GPUs have them, Mesa has not.
constexpr const char* kXglPvrtcExtension = "GL_IMG_texture_compression_pvrtc";

// Whether the current context's extension string names the extension as one whole token.
bool XglHasExtension(const char* pName);
// Whether a space-separated extension list holds the name as one whole token.
bool XglExtensionListHas(const char* pList, const char* pName);

// The GL values the engine uses (their GL names without the GL_ prefix).
namespace xgl {
constexpr uint8_t TRUE_ = 1;

constexpr uint32_t DEPTH_BUFFER_BIT = 0x0100;
constexpr uint32_t STENCIL_BUFFER_BIT = 0x0400;
constexpr uint32_t COLOR_BUFFER_BIT = 0x4000;

constexpr uint32_t LEQUAL = 0x0203;

// Capabilities
constexpr uint32_t ALPHA_TEST = 0x0BC0;
constexpr uint32_t BLEND = 0x0BE2;
constexpr uint32_t COLOR_LOGIC_OP = 0x0BF2;
constexpr uint32_t CLIP_PLANE0 = 0x3000;
constexpr uint32_t COLOR_MATERIAL = 0x0B57;
constexpr uint32_t CULL_FACE = 0x0B44;
constexpr uint32_t DEPTH_TEST = 0x0B71;
constexpr uint32_t DITHER = 0x0BD0;
constexpr uint32_t FOG = 0x0B60;
constexpr uint32_t LIGHT0 = 0x4000;
constexpr uint32_t LIGHTING = 0x0B50;
constexpr uint32_t LINE_SMOOTH = 0x0B20;
constexpr uint32_t MULTISAMPLE = 0x809D;
constexpr uint32_t NORMALIZE = 0x0BA1;
constexpr uint32_t POINT_SMOOTH = 0x0B10;
constexpr uint32_t POINT_SPRITE_OES = 0x8861;
constexpr uint32_t POLYGON_OFFSET_FILL = 0x8037;
constexpr uint32_t RESCALE_NORMAL = 0x803A;
constexpr uint32_t SAMPLE_ALPHA_TO_COVERAGE = 0x809E;
constexpr uint32_t SAMPLE_ALPHA_TO_ONE = 0x809F;
constexpr uint32_t SCISSOR_TEST = 0x0C11;
constexpr uint32_t STENCIL_TEST = 0x0B90;
constexpr uint32_t TEXTURE_2D = 0x0DE1;

// Client arrays
constexpr uint32_t VERTEX_ARRAY = 0x8074;
constexpr uint32_t NORMAL_ARRAY = 0x8075;
constexpr uint32_t COLOR_ARRAY = 0x8076;
constexpr uint32_t TEXTURE_COORD_ARRAY = 0x8078;

constexpr uint32_t TEXTURE0 = 0x84C0;

// Matrices
constexpr uint32_t MODELVIEW = 0x1700;
constexpr uint32_t PROJECTION = 0x1701;
constexpr uint32_t TEXTURE = 0x1702;

// Queries
constexpr uint32_t VIEWPORT = 0x0BA2;
constexpr uint32_t MODELVIEW_MATRIX = 0x0BA6;
constexpr uint32_t PROJECTION_MATRIX = 0x0BA7;
constexpr uint32_t COLOR_CLEAR_VALUE = 0x0C22;
constexpr uint32_t DEPTH_CLEAR_VALUE = 0x0B73;
constexpr uint32_t STENCIL_CLEAR_VALUE = 0x0B91;
constexpr uint32_t DEPTH_FUNC = 0x0B74;
constexpr uint32_t ACTIVE_TEXTURE = 0x84E0;
constexpr uint32_t CLIENT_ACTIVE_TEXTURE = 0x84E1;
constexpr uint32_t RENDERER = 0x1F01;
constexpr uint32_t EXTENSIONS = 0x1F03;

// Pixels
constexpr uint32_t RGBA = 0x1908;
constexpr uint32_t UNSIGNED_BYTE = 0x1401;
}  // namespace xgl
