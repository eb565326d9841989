/*
 * Fills the GL function pointers through the caller's lookup in list order, stopping at the first
 * name that comes back null; pointers set before that keep their values, and later ones stay
 * untouched.
 */
#include "render/gl/GlApi.h"

namespace dm::gl {

bool Load(void* (*getProc)(const char*), std::string& error) {
    if (!getProc) {
        error = "no GL function loader";
        return false;
    }
#define DM_GL_LOAD(type, name)                                          \
    name = reinterpret_cast<type>(getProc(#name));                      \
    if (!name) {                                                        \
        error = "the GL context lacks " #name;                          \
        return false;                                                   \
    }
    DM_GL_FUNCTIONS(DM_GL_LOAD)
#undef DM_GL_LOAD
    return true;
}

}  // namespace dm::gl
