/*
 * Sends a message of either level, without marking which, to standard error and then to the
 * current world's log if one exists.
 */
#include "core/Log.h"

#include <cstdio>
#include <string>

#include "core/World.h"

namespace dm {

static void Write(std::string_view message) {
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    if (World* world = World::CurrentOrNull()) world->AppendLog(std::string(message));
}

void Log::Error(std::string_view message) { Write(message); }
void Log::Info(std::string_view message) { Write(message); }

}  // namespace dm
