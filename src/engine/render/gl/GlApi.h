/*
 * Keeps one list of GL functions and expands it twice: here to define a null pointer for each, and
 * in Load to look each one up and store it. Load has to succeed before the first GL call, since
 * calling through a null pointer is undefined. The pointers are shared by the whole program rather
 * than held per context, so a later Load overwrites what an earlier one found. A null lookup, or a
 * null getProc, makes Load return false with a message in `error`.
 */
#pragma once
// The OpenGL functions the backend uses, looked up at run time from the context's loader
// (SDL_GL_GetProcAddress), so one build runs on OpenGL 3.3 core and on OpenGL ES 3.0. Only
// calls common to both are listed. The pointers live in dm::gl and never clash with a GL
// library's own symbols.

#include <string>

#include <GL/glcorearb.h>

namespace dm::gl {

// X is a macro taking a pointer type and a name, and it is applied to each pair in turn. The name
// serves both as the variable and, turned into a string, as the key given to the loader, so it
// must be spelled exactly as GL spells it. The last pair makes Load assign glFinish from
// getProc("glFinish"), cast to PFNGLFINISHPROC. Adding a function takes one line here, but it also
// becomes mandatory: Load fails on a context without it. Each line but the last needs its trailing
// backslash.
#define DM_GL_FUNCTIONS(X)                                                   \
    X(PFNGLGETSTRINGPROC, glGetString)                                       \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                   \
    X(PFNGLGETERRORPROC, glGetError)                                         \
    X(PFNGLVIEWPORTPROC, glViewport)                                         \
    X(PFNGLSCISSORPROC, glScissor)                                           \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                     \
    X(PFNGLCLEARPROC, glClear)                                               \
    X(PFNGLENABLEPROC, glEnable)                                             \
    X(PFNGLDISABLEPROC, glDisable)                                           \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                       \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                       \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                               \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                       \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                       \
    X(PFNGLCULLFACEPROC, glCullFace)                                         \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                       \
    X(PFNGLCOLORMASKPROC, glColorMask)                                       \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                   \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                     \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                               \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                     \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                     \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                               \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                     \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)           \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                   \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                             \
    X(PFNGLVERTEXATTRIB3FPROC, glVertexAttrib3f)                             \
    X(PFNGLVERTEXATTRIB2FPROC, glVertexAttrib2f)                             \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                             \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                   \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                               \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                     \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                               \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                               \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                             \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                     \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                           \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)             \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                         \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                   \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                         \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                   \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                           \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                 \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                 \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                               \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                   \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                         \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                 \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                               \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                 \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                   \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                       \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                               \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                     \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)                         \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                       \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                       \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                       \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                       \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                       \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                     \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                     \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                         \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                 \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                     \
    X(PFNGLFINISHPROC, glFinish)

// Turns a pair into a definition such as `inline PFNGLCLEARPROC glClear = nullptr;`. The PFN types
// are already pointers, so no star is added. `inline` lets every source file that includes this
// header share one variable; without it each file would define its own and the link would fail on
// duplicates. The semicolon belongs to the macro because the list puts no separator between its
// entries.
#define DM_GL_DECLARE(type, name) inline type name = nullptr;
// Expanded inside dm::gl, so code in that namespace writes glClear(...) as if it were an ordinary
// function, and code outside has to qualify the name. The helper macro is dropped straight
// afterwards, which keeps it out of the files that include this header.
DM_GL_FUNCTIONS(DM_GL_DECLARE)
#undef DM_GL_DECLARE

// Looks every function up; false with the first missing name in `error`.
bool Load(void* (*getProc)(const char*), std::string& error);

}  // namespace dm::gl
