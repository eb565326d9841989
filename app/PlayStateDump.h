#pragma once
// --dump: one JSON object per line for each second of game time, describing the play state.

#include <fstream>
#include <memory>
#include <string>

namespace dm {
class World;
}

namespace dm::app {

class PlayStateDump {
public:
    // Nullptr with `error` set when the file cannot be written.
    static std::unique_ptr<PlayStateDump> Open(const std::string& path, std::string& error);

    // After each frame: writes a line whenever game time has passed another whole second.
    void AfterFrame(const World& world);
    // The closing line, so even a run shorter than a second leaves its state. False with
    // `error` set when any line did not reach the file (a full disk).
    bool Finish(const World& world, std::string& error);

    // One line of the dump for the world as it is now (the browser's test reads it so).
    static std::string Line(const World& world);

private:
    PlayStateDump(std::ofstream out, std::string path)
        : out_(std::move(out)), path_(std::move(path)) {}
    void Write(const World& world);

    std::ofstream out_;
    std::string path_;
    long long lastSecond_ = 0;
    long long lastFrameWritten_ = -1;
};

}  // namespace dm::app
