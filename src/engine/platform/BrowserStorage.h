#pragma once
// In the browser a written file lives in the page's memory until it is copied to the
// browser's own storage, which the page does (after the current frame, so the write that
// asked has finished) whenever a writer calls PersistFilesSoon. Elsewhere files are on disk
// already and this does nothing.

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace dm {

inline void PersistFilesSoon() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.dmPersist) Module.dmPersist();
    });
#endif
}

}  // namespace dm
