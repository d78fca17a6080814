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
    X(ActiveTexture, void(uint32_t texture))                                                                               \
    X(AlphaFunc, void(uint32_t func, float ref))                                                                           \
    X(BindTexture, void(uint32_t target, uint32_t texture))                                                            \
    X(BlendFunc, void(uint32_t sfactor, uint32_t dfactor))                                                                 \
    X(Clear, void(uint32_t mask))                                                                                          \
    X(ClearColor, void(float red, float green, float blue, float alpha))                                                   \
    X(ClearDepthf, void(float depth))                                                                                      \
    X(ClearStencil, void(int32_t s))                                                                                       \
    X(ClientActiveTexture, void(uint32_t texture))                                                                         \
    X(Color4f, void(float red, float green, float blue, float alpha))                                                      \
    X(ColorPointer, void(int32_t size, uint32_t type, int32_t stride, const void* pointer))                                \
    X(CompressedTexImage2D, void(uint32_t target, int32_t level, uint32_t internalformat, int32_t width, int32_t height, int32_t border, int32_t imageSize, const void* data))\
    X(CopyTexImage2D, void(uint32_t target, int32_t level, uint32_t internalformat, int32_t x, int32_t y, int32_t width, int32_t height, int32_t border))\
    X(DepthFunc, void(uint32_t func))                                                                                      \
    X(DepthMask, void(uint8_t flag))                                                                                       \
    X(Disable, void(uint32_t cap))                                                                                         \
    X(DisableClientState, void(uint32_t array))                                                                            \
    X(DrawArrays, void(uint32_t mode, int32_t first, int32_t count))                                                       \
    X(DrawElements, void(uint32_t mode, int32_t count, uint32_t type, const void* indices))                                \
    X(Enable, void(uint32_t cap))                                                                                          \
    X(EnableClientState, void(uint32_t array))                                                                             \
    X(Finish, void())                                                                                                      \
    X(GenTextures, void(int32_t n, uint32_t* textures))                                                                    \
    X(GetError, uint32_t())                                                                                                \
    X(GetFloatv, void(uint32_t pname, float* data))                                                                        \
    X(GetIntegerv, void(uint32_t pname, int32_t* data))                                                                    \
    X(GetString, const uint8_t*(uint32_t name))                                                                            \
    X(IsEnabled, uint8_t(uint32_t cap))                                                                                    \
    X(LineWidth, void(float width))                                                                                        \
    X(LoadIdentity, void())                                                                                                \
    X(LoadMatrixf, void(const float* m))                                                                                   \
    X(Materialf, void(uint32_t face, uint32_t pname, float param))                                                         \
    X(Materialfv, void(uint32_t face, uint32_t pname, const float* params))                                                \
    X(MatrixMode, void(uint32_t mode))                                                                                     \
    X(MultMatrixf, void(const float* m))                                                                                   \
    X(NormalPointer, void(uint32_t type, int32_t stride, const void* pointer))                                             \
    X(Orthof, void(float left, float right, float bottom, float top, float zNear, float zFar))                         \
    X(PixelStorei, void(uint32_t pname, int32_t param))                                                                \
    X(PointSize, void(float size))                                                                                         \
    X(PolygonOffset, void(float factor, float units))                                                                      \
    X(PopMatrix, void())                                                                                               \
    X(PushMatrix, void())                                                                                              \
    X(ReadPixels, void(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type, void* pixels)) \
    X(Rotatef, void(float angle, float x, float y, float z))                                                               \
    X(Scalef, void(float x, float y, float z))                                                                         \
    X(Scissor, void(int32_t x, int32_t y, int32_t width, int32_t height))                                                  \
    X(ShadeModel, void(uint32_t mode))                                                                                     \
    X(StencilFunc, void(uint32_t func, int32_t ref, uint32_t mask))                                                        \
    X(StencilOp, void(uint32_t fail, uint32_t zfail, uint32_t zpass))                                                      \
    X(TexCoordPointer, void(int32_t size, uint32_t type, int32_t stride, const void* pointer))                             \
    X(TexEnvfv, void(uint32_t target, uint32_t pname, const float* params))                                            \
    X(TexEnvi, void(uint32_t target, uint32_t pname, int32_t param))                                                   \
    X(TexImage2D, void(uint32_t target, int32_t level, int32_t internalformat, int32_t width, int32_t height, int32_t border, uint32_t format, uint32_t type, const void* pixels))\
    X(TexParameterf, void(uint32_t target, uint32_t pname, float param))                                               \
    X(TexParameteri, void(uint32_t target, uint32_t pname, int32_t param))                                             \
    X(VertexPointer, void(int32_t size, uint32_t type, int32_t stride, const void* pointer))                               \
    X(Viewport, void(int32_t x, int32_t y, int32_t width, int32_t height))

// Members carry the GL names without the gl prefix, so g_gl.Clear stands for glClear. It is a
// plain aggregate: assignment copies every pointer, and a single entry can be replaced without
// touching the others.
struct XglApi {
// The list gives function types such as void(uint32_t mask). A * written after that text would not
// declare a pointer, so add_pointer_t makes void (*)(uint32_t) from it.
#define XGL_MEMBER(name, type) std::add_pointer_t<type> name;
    // A function added to the list gains its member here and its initialiser in XglApi.cpp
    // together, in the same position.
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
// The underscore keeps the name clear of a TRUE macro, which would replace it before compilation.
// The type is GLboolean's, as DepthMask takes it.
constexpr uint8_t TRUE_ = 1;

// Clear takes these bits joined with |: depth and colour together are 0x4100.
constexpr uint32_t DEPTH_BUFFER_BIT = 0x0100;
// All three buffers in one Clear make the mask 0x4500.
constexpr uint32_t STENCIL_BUFFER_BIT = 0x0400;
// The same number as LIGHT0. The two do not clash because one goes into a Clear mask and the other
// to Enable and Disable.
constexpr uint32_t COLOR_BUFFER_BIT = 0x4000;

// Passes when the incoming value is less than or equal to the stored one, so a second pass at the
// same depth still draws.
constexpr uint32_t LEQUAL = 0x0203;
// Comparison functions
constexpr uint32_t NEVER = 0x0200;
// The low three bits of a comparison say which outcomes pass: 1 for less, 2 for equal, 4 for
// greater. LEQUAL is therefore 0x0200 + 1 + 2.
constexpr uint32_t LESS = 0x0201;
constexpr uint32_t EQUAL = 0x0202;
constexpr uint32_t GREATER = 0x0204;
// Less or greater: 1 + 4.
constexpr uint32_t NOTEQUAL = 0x0205;
constexpr uint32_t GEQUAL = 0x0206;
// All three outcome bits set; NEVER has none.
constexpr uint32_t ALWAYS = 0x0207;
// Stencil operations
constexpr uint32_t ZERO = 0x0000;
// Leaves the stored stencil value as it is.
constexpr uint32_t KEEP = 0x1E00;
// Writes the reference value last given to StencilFunc.
constexpr uint32_t REPLACE = 0x1E01;
// Stops at the largest value instead of wrapping: with 8 stencil bits, 255 stays 255.
constexpr uint32_t INCR = 0x1E02;
// Stops at 0.
constexpr uint32_t DECR = 0x1E03;
// Flips every bit: with 8 stencil bits, 0x0F becomes 0xF0.
constexpr uint32_t INVERT = 0x150A;
// Blend factors
constexpr uint32_t ONE = 0x0001;
// OpenGL ES 1.1 takes the source colour factors only as the destination factor of BlendFunc.
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
// Reads the alpha stored in the framebuffer, which counts as 1 where the framebuffer has no alpha
// bits.
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
// The destination colour factors are valid only as the source factor. Paired with ZERO, this one
// multiplies the old colour by the new.
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
// Source factor only: colour is scaled by the smaller of source alpha and 1 - destination alpha,
// so 0.75 over 0.5 gives 0.5.
constexpr uint32_t SRC_ALPHA_SATURATE = 0x0308;
// Shading and materials
constexpr uint32_t FLAT = 0x1D00;
// Interpolates colours between vertices, where FLAT gives the whole primitive one vertex's colour.
constexpr uint32_t SMOOTH = 0x1D01;
// The only face value OpenGL ES 1.1 accepts for materials; front and back cannot differ.
constexpr uint32_t FRONT_AND_BACK = 0x0408;
// The colour parameters take four floats, so they go through Materialfv.
constexpr uint32_t AMBIENT = 0x1200;
constexpr uint32_t DIFFUSE = 0x1201;
constexpr uint32_t SPECULAR = 0x1202;
constexpr uint32_t EMISSION = 0x1600;
// A single number from 0 to 128, which Materialf can carry.
constexpr uint32_t SHININESS = 0x1601;
// Primitives and data types
constexpr uint32_t POINTS = 0x0000;
// Vertices are taken in pairs; an odd last one is ignored.
constexpr uint32_t LINES = 0x0001;
// n vertices give n - 1 joined segments.
constexpr uint32_t LINE_STRIP = 0x0003;
// Vertices are taken in threes: 7 of them give 2 triangles and the last is ignored.
constexpr uint32_t TRIANGLES = 0x0004;
// n vertices give n - 2 triangles, so 6 give 4. GL allows for the alternating winding when
// culling.
constexpr uint32_t TRIANGLE_STRIP = 0x0005;
// Also n - 2 triangles, all sharing the first vertex.
constexpr uint32_t TRIANGLE_FAN = 0x0006;
constexpr uint32_t SHORT = 0x1402;
// As an index type it reaches vertices 0 to 65535 in one DrawElements call.
constexpr uint32_t UNSIGNED_SHORT = 0x1403;
constexpr uint32_t FLOAT = 0x1406;

// Capabilities
constexpr uint32_t ALPHA_TEST = 0x0BC0;
// BlendFunc has no effect on drawing until this is enabled.
constexpr uint32_t BLEND = 0x0BE2;
constexpr uint32_t COLOR_LOGIC_OP = 0x0BF2;
// Plane i is CLIP_PLANE0 + i.
constexpr uint32_t CLIP_PLANE0 = 0x3000;
// While enabled, the current colour replaces the ambient and diffuse material colours.
constexpr uint32_t COLOR_MATERIAL = 0x0B57;
constexpr uint32_t CULL_FACE = 0x0B44;
// Disabling it stops depth writes as well as the test, whatever DepthMask says.
constexpr uint32_t DEPTH_TEST = 0x0B71;
constexpr uint32_t DITHER = 0x0BD0;
constexpr uint32_t FOG = 0x0B60;
// Light i is LIGHT0 + i, so light 7 is 0x4007. A light counts only while LIGHTING is enabled too.
constexpr uint32_t LIGHT0 = 0x4000;
constexpr uint32_t LIGHTING = 0x0B50;
constexpr uint32_t LINE_SMOOTH = 0x0B20;
constexpr uint32_t MULTISAMPLE = 0x809D;
// Brings normals back to unit length after any scaling, at more cost than RESCALE_NORMAL.
constexpr uint32_t NORMALIZE = 0x0BA1;
constexpr uint32_t POINT_SMOOTH = 0x0B10;
constexpr uint32_t POINT_SPRITE_OES = 0x8861;
// Switches on the depth shift that PolygonOffset sets.
constexpr uint32_t POLYGON_OFFSET_FILL = 0x8037;
// Corrects normals by one factor, so it is right only for uniform scaling of unit normals.
constexpr uint32_t RESCALE_NORMAL = 0x803A;
constexpr uint32_t SAMPLE_ALPHA_TO_COVERAGE = 0x809E;
constexpr uint32_t SAMPLE_ALPHA_TO_ONE = 0x809F;
constexpr uint32_t SCISSOR_TEST = 0x0C11;
constexpr uint32_t STENCIL_TEST = 0x0B90;
// Serves both as a capability and as a texture target. The enable belongs to the active texture
// unit, not to the whole context.
constexpr uint32_t TEXTURE_2D = 0x0DE1;

// Client arrays
constexpr uint32_t VERTEX_ARRAY = 0x8074;
// The vertex, normal and colour arrays are consecutive, which XglES.cpp relies on when it adds a
// slot to VERTEX_ARRAY.
constexpr uint32_t NORMAL_ARRAY = 0x8075;
constexpr uint32_t COLOR_ARRAY = 0x8076;
// Outside that run (VERTEX_ARRAY + 3 is 0x8077), and its enable is kept per client texture unit.
constexpr uint32_t TEXTURE_COORD_ARRAY = 0x8078;

// Unit n is TEXTURE0 + n, so unit 1 is 0x84C1; the bare number n is not valid for ActiveTexture.
constexpr uint32_t TEXTURE0 = 0x84C0;

// Matrices
constexpr uint32_t MODELVIEW = 0x1700;
// MatrixMode picks the stack that later matrix calls change, so code that switches it has to
// switch back.
constexpr uint32_t PROJECTION = 0x1701;
constexpr uint32_t TEXTURE = 0x1702;

// Textures
constexpr uint32_t TEXTURE_ENV_MODE = 0x2200;
// The constant colour of the active unit, four floats through TexEnvfv.
constexpr uint32_t TEXTURE_ENV_COLOR = 0x2201;
constexpr uint32_t TEXTURE_ENV = 0x2300;
// Multiplies texture and incoming colour: 0.5 times 0.5 gives 0.25, and white leaves the texture
// unchanged.
constexpr uint32_t MODULATE = 0x2100;
constexpr uint32_t DECAL = 0x2101;
// Sums texture and incoming colour, clamped to 1.
constexpr uint32_t ADD = 0x0104;
constexpr uint32_t NEAREST = 0x2600;
constexpr uint32_t LINEAR = 0x2601;
// The four mipmap filters need a complete chain of levels; without one GL treats the unit as
// untextured.
constexpr uint32_t NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr uint32_t LINEAR_MIPMAP_NEAREST = 0x2701;
constexpr uint32_t NEAREST_MIPMAP_LINEAR = 0x2702;
constexpr uint32_t LINEAR_MIPMAP_LINEAR = 0x2703;
// Accepts only NEAREST and LINEAR, since magnification does not use mipmaps.
constexpr uint32_t TEXTURE_MAG_FILTER = 0x2800;
// Starts as NEAREST_MIPMAP_LINEAR in GL, so a texture with a single level needs another filter set
// before it shows.
constexpr uint32_t TEXTURE_MIN_FILTER = 0x2801;
constexpr uint32_t TEXTURE_WRAP_S = 0x2802;
constexpr uint32_t TEXTURE_WRAP_T = 0x2803;
constexpr uint32_t REPEAT = 0x2901;
constexpr uint32_t CLAMP_TO_EDGE = 0x812F;
// Has to be set before level 0 is uploaded, because that upload triggers the building of the
// smaller levels.
constexpr uint32_t GENERATE_MIPMAP = 0x8191;
// Starts at 4 in GL: an RGB row of 3 pixels is 9 bytes and is read as 12 unless this is lowered to
// 1.
constexpr uint32_t UNPACK_ALIGNMENT = 0x0CF5;
// Four bits per pixel: a 64 x 64 level takes 2048 bytes.
constexpr uint32_t COMPRESSED_RGB_PVRTC_4BPPV1_IMG = 0x8C00;
// Two bits per pixel: the same level takes 1024 bytes.
constexpr uint32_t COMPRESSED_RGB_PVRTC_2BPPV1_IMG = 0x8C01;
constexpr uint32_t COMPRESSED_RGBA_PVRTC_4BPPV1_IMG = 0x8C02;
constexpr uint32_t COMPRESSED_RGBA_PVRTC_2BPPV1_IMG = 0x8C03;

// Queries
constexpr uint32_t MATRIX_MODE = 0x0BA0;
// Fills four integers: x, y, width and height.
constexpr uint32_t VIEWPORT = 0x0BA2;
// Fills sixteen floats, column by column.
constexpr uint32_t MODELVIEW_MATRIX = 0x0BA6;
constexpr uint32_t PROJECTION_MATRIX = 0x0BA7;
// 0 means that there is no stencil buffer.
constexpr uint32_t STENCIL_BITS = 0x0D57;
// Fills four floats, in the order red, green, blue, alpha.
constexpr uint32_t COLOR_CLEAR_VALUE = 0x0C22;
constexpr uint32_t DEPTH_CLEAR_VALUE = 0x0B73;
constexpr uint32_t STENCIL_CLEAR_VALUE = 0x0B91;
constexpr uint32_t DEPTH_FUNC = 0x0B74;
// Answers with TEXTURE0 + n, so TEXTURE0 has to be subtracted to get the unit number.
constexpr uint32_t ACTIVE_TEXTURE = 0x84E0;
constexpr uint32_t CLIENT_ACTIVE_TEXTURE = 0x84E1;
constexpr uint32_t RENDERER = 0x1F01;
constexpr uint32_t EXTENSIONS = 0x1F03;

// Pixels
constexpr uint32_t ALPHA = 0x1906;
constexpr uint32_t RGB = 0x1907;
constexpr uint32_t RGBA = 0x1908;
// Red sits in the top four bits and alpha in the lowest: 0xF00F is opaque red.
constexpr uint32_t UNSIGNED_SHORT_4_4_4_4 = 0x8033;
// Alpha is the lowest bit: 0xF801 is opaque red.
constexpr uint32_t UNSIGNED_SHORT_5_5_5_1 = 0x8034;
// Goes with RGB and has no alpha; green takes the middle six bits, 0x07E0.
constexpr uint32_t UNSIGNED_SHORT_5_6_5 = 0x8363;
constexpr uint32_t UNSIGNED_BYTE = 0x1401;
}  // namespace xgl
