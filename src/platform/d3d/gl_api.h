// The OpenGL 3.3 core functions the layer calls, loaded through SDL from the
// current context.
#pragma once

#include <GL/glcorearb.h>

namespace platform::d3d {

// Keeps a single list of OpenGL entry points and expands it wherever something is needed per
// function. GlApi expands it into function pointer members, and GlApi::Load expands it again to
// fill those same members, so a member and its lookup can't drift apart. Each entry pairs a name
// without its gl prefix with the pointer type that glcorearb.h declares for it. A new function
// takes one more X entry, and every line of the macro but the last must end in a backslash. Load
// has to run with a context current before anything is called through the table.
#define TESSARAN_GL_FUNCTIONS(X)                                                                                       \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                                                           \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                                                             \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                                                                 \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                                       \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                                                                     \
    X(BindSampler, PFNGLBINDSAMPLERPROC)                                                                               \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                                                               \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                                       \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                                                                                   \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                                                                       \
    X(BufferData, PFNGLBUFFERDATAPROC)                                                                                 \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                                                                           \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                                         \
    X(Clear, PFNGLCLEARPROC)                                                                                           \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                                                                 \
    X(ClearDepth, PFNGLCLEARDEPTHPROC)                                                                                 \
    X(ClearStencil, PFNGLCLEARSTENCILPROC)                                                                             \
    X(ColorMask, PFNGLCOLORMASKPROC)                                                                                   \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                                                           \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                                                           \
    X(CreateShader, PFNGLCREATESHADERPROC)                                                                             \
    X(CullFace, PFNGLCULLFACEPROC)                                                                                     \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                                                           \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                                                                 \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                                                           \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                                                               \
    X(DeleteSamplers, PFNGLDELETESAMPLERSPROC)                                                                         \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                                                             \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                                                         \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                                                 \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                                                                                   \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                                                                   \
    X(Disable, PFNGLDISABLEPROC)                                                                                       \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                                                                                 \
    X(DrawBuffer, PFNGLDRAWBUFFERPROC)                                                                                 \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                                                             \
    X(Enable, PFNGLENABLEPROC)                                                                                         \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                                       \
    X(Finish, PFNGLFINISHPROC)                                                                                         \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                                       \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                                                             \
    X(FrontFace, PFNGLFRONTFACEPROC)                                                                                   \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                                                                 \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                                       \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                                                                     \
    X(GenSamplers, PFNGLGENSAMPLERSPROC)                                                                               \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                                                               \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                                                       \
    X(GetError, PFNGLGETERRORPROC)                                                                                     \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                                                               \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                                                   \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                                                             \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                                                     \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                                                               \
    X(GetString, PFNGLGETSTRINGPROC)                                                                                   \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                                                 \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                                                               \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                                                               \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                                                                                 \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                                                                 \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                                                               \
    X(SamplerParameterfv, PFNGLSAMPLERPARAMETERFVPROC)                                                                 \
    X(SamplerParameteri, PFNGLSAMPLERPARAMETERIPROC)                                                                   \
    X(Scissor, PFNGLSCISSORPROC)                                                                                       \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                                                             \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                                                                 \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                                                           \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                                                           \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                                                                   \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                                                                   \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                                                                   \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                                                                   \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                                                                 \
    X(VertexAttribIPointer, PFNGLVERTEXATTRIBIPOINTERPROC)                                                             \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                                               \
    X(Viewport, PFNGLVIEWPORTPROC)

// GlContext holds one of these tables by value and hands it out by const reference through Api(),
// so callers write gl.Clear(mask) but can't replace a pointer. Each context loads its own table
// because some platforms return pointers that are valid only for the context they were looked up
// in. A failed Load leaves the table partly filled: members that were found are usable and the
// others stay null. That is why the destructor of GlContext tests DeleteTextures before it deletes
// its objects. The struct owns nothing, so dropping it releases no GL resource.
struct GlApi {
// Turns an entry such as X(Clear, PFNGLCLEARPROC) into the member "PFNGLCLEARPROC Clear =
// nullptr;". The initializer matters because it makes a function that was never loaded
// recognisable as null instead of holding a random address. The type must be the one belonging to
// that very entry point: Load converts the looked-up address with reinterpret_cast, which accepts
// any function pointer type, so the compiler doesn't notice a wrong pairing in the list and the
// call would pass its arguments wrongly.
#define TESSARAN_GL_MEMBER(name, type) type name = nullptr;
    // The entries follow each other without separators, so the macro handed in has to bring its
    // own semicolon or full statement. Members are laid out in list order, but the code reaches
    // them by name, so entries can be reordered or inserted freely. Any change to the list alters
    // the size of GlApi, and with it GlContext, which contains one, so all code that includes this
    // header must be rebuilt together. The helper macro is undefined straight after use to keep
    // its name out of the including files.
    TESSARAN_GL_FUNCTIONS(TESSARAN_GL_MEMBER)
#undef TESSARAN_GL_MEMBER

    // Loads every function from the current context; false when one is missing.
    bool Load();
};

} // namespace platform::d3d
