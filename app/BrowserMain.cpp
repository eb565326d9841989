#include "BrowserMain.h"

#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "Game.h"
#include "PlayStateDump.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "store/SettingsStore.h"
#include "ui/Rect.h"
#include "ui/Text.h"
#include "ui/WindowSpace.h"

namespace dm::app {

namespace {

// What the page's frame callback and the test hooks reach, through the pointer the page is
// given: the run, and the text last handed out (valid until the next hook call).
struct BrowserRun {
    std::unique_ptr<GameRun> run;
    std::string reply;
};

void OnFrame(void* arg) {
    auto* browser = static_cast<BrowserRun*>(arg);
    if (browser->run->Frame()) return;
    emscripten_cancel_main_loop();
    const int exit = browser->run->Finish();
    EM_ASM(
        {
            if (Module.dmEnded) Module.dmEnded($0);
        },
        exit);
}

}  // namespace

int RunGameInBrowser(const Options& options) {
    int exit = kExitOk;
    // Never freed: the page calls into it for as long as it is open.
    auto* browser = new BrowserRun{GameRun::Start(options, std::cerr, nullptr, exit), {}};
    if (!browser->run) {
        EM_ASM(
            {
                if (Module.dmEnded) Module.dmEnded($0);
            },
            exit);
        return exit;
    }
    EM_ASM(
        {
            if (Module.dmStarted) Module.dmStarted($0);
        },
        browser);
    // 0: at the browser's own frame rate; false: main returns, the run goes on.
    emscripten_set_main_loop_arg(&OnFrame, browser, 0, false);
    return kExitOk;
}

}  // namespace dm::app

// The page's hooks into a running game, for its automated test: what a player would see,
// read without reading pixels.
extern "C" {

// One line of the --dump, as JSON.
EMSCRIPTEN_KEEPALIVE const char* dm_test_state(void* run) {
    auto* browser = static_cast<dm::app::BrowserRun*>(run);
    browser->reply = dm::app::PlayStateDump::Line(browser->run->world());
    return browser->reply.c_str();
}

// Where the index-th shown widget of that name is, in the window's pixels from its top left:
// "x y width height px py", its centre, the window's size and its pivot, or "" while there is
// none.
EMSCRIPTEN_KEEPALIVE const char* dm_test_widget(void* run, const char* name, int index) {
    auto* browser = static_cast<dm::app::BrowserRun*>(run);
    dm::World& world = browser->run->world();
    browser->reply.clear();
    for (dm::ui::Rect* r : world.FindObjectsOfType<dm::ui::Rect>()) {
        if (r->gameObject().name != name || !r->gameObject().activeInHierarchy()) continue;
        if (index-- > 0) continue;
        const dm::Vec2 window = dm::Input::Of(world)->windowSize();
        const dm::Vec2 at =
            dm::ui::ScreenToWindow(r->LocalToScreenPoint(r->localRect().center()), window);
        const dm::Vec2 pivot = dm::ui::ScreenToWindow(r->screenPosition(), window);
        browser->reply = std::to_string(at.x) + ' ' + std::to_string(at.y) + ' ' +
                         std::to_string(window.x) + ' ' + std::to_string(window.y) + ' ' +
                         std::to_string(pivot.x) + ' ' + std::to_string(pivot.y);
        break;
    }
    return browser->reply.c_str();
}

// What the shown text widget of that name reads, after its colour: "r g b text".
EMSCRIPTEN_KEEPALIVE const char* dm_test_text(void* run, const char* name) {
    auto* browser = static_cast<dm::app::BrowserRun*>(run);
    browser->reply.clear();
    if (dm::GameObject* object = browser->run->world().Find(name)) {
        if (const auto* text = object->GetComponent<dm::ui::Text>()) {
            browser->reply = std::to_string(text->color.r) + ' ' + std::to_string(text->color.g) +
                             ' ' + std::to_string(text->color.b) + ' ' + text->text;
        }
    }
    return browser->reply.c_str();
}

// A stored value as the game would read it: the int, or the string.
EMSCRIPTEN_KEEPALIVE int dm_test_store_int(void* run, const char* key, int fallback) {
    auto* browser = static_cast<dm::app::BrowserRun*>(run);
    const auto* store = browser->run->world().Service<dm::SettingsStore>();
    return store ? store->GetInt(key, fallback) : fallback;
}
EMSCRIPTEN_KEEPALIVE const char* dm_test_store_string(void* run, const char* key) {
    auto* browser = static_cast<dm::app::BrowserRun*>(run);
    const auto* store = browser->run->world().Service<dm::SettingsStore>();
    browser->reply = store ? store->GetString(key) : std::string();
    return browser->reply.c_str();
}

}  // extern "C"
