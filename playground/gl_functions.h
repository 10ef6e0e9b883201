#pragma once

// The OpenGL functions past 1.1 that the playground's drawing calls (gl_scene.cpp,
// gl_text.cpp, renderer.cpp), loaded at run time once a context is current: Windows'
// opengl32 exports OpenGL 1.1 alone, and asking the driver for the rest is the one way
// on every system, so Linux takes the same path and its tests try it.
// Include this instead of <GL/gl.h> where OpenGL is called.
#include <string>

#if defined(_WIN32)
#  include <windows.h>  // GL/gl.h needs APIENTRY and WINGDIAPI
#endif
#include <GL/gl.h>
#include <GL/glext.h>

// One line a function: its pointer type from glext.h, and its name.
#define SLAMFORGE_GL_FUNCTIONS(X)                              \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                 \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                   \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                       \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)             \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)         \
    X(PFNGLBUFFERDATAPROC, glBufferData)                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                 \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                 \
    X(PFNGLCREATESHADERPROC, glCreateShader)                   \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                 \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                 \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                       \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)             \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)           \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)       \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                     \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                   \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                         \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                         \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                         \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)           \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                       \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)

namespace playground {

namespace gl {
#define SLAMFORGE_GL_DECLARE(type, name) extern type name;
SLAMFORGE_GL_FUNCTIONS(SLAMFORGE_GL_DECLARE)
#undef SLAMFORGE_GL_DECLARE
} // namespace gl

// The playground's calls find the loaded pointers before any prototype the system's
// headers declare.
#define SLAMFORGE_GL_USE(type, name) using gl::name;
SLAMFORGE_GL_FUNCTIONS(SLAMFORGE_GL_USE)
#undef SLAMFORGE_GL_USE

using GlFunctionAddress = void (*)();

// Loads every function of the table through `lookUp` (glfwGetProcAddress) for the current
// context; false, with the first one the driver does not have named in `missing`.
bool LoadGlFunctions(GlFunctionAddress (*lookUp)(const char* name), std::string& missing);

} // namespace playground
