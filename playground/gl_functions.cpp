/*
 * Defines a null pointer for each listed OpenGL function and fills them from the driver, naming
 * the first one it lacks.
 */
#include "playground/gl_functions.h"

namespace playground {

namespace gl {
#define SLAMFORGE_GL_DEFINE(type, name) type name = nullptr;
SLAMFORGE_GL_FUNCTIONS(SLAMFORGE_GL_DEFINE)
#undef SLAMFORGE_GL_DEFINE
} // namespace gl

bool LoadGlFunctions(GlFunctionAddress (*lookUp)(const char* name), std::string& missing)
{
    missing.clear();
// Every function is still looked up after a miss, but only the first missing name is kept.
#define SLAMFORGE_GL_LOAD(type, name)                              \
    gl::name = reinterpret_cast<type>(lookUp(#name));              \
    if (gl::name == nullptr && missing.empty()) missing = #name;
    SLAMFORGE_GL_FUNCTIONS(SLAMFORGE_GL_LOAD)
#undef SLAMFORGE_GL_LOAD
    return missing.empty();
}

} // namespace playground
