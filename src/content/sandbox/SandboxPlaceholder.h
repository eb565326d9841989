#pragma once
// The sandbox scene until its chart editor is built: a plain chart-blue screen that says the
// editor is coming, with a way back to the menu (its button or Escape).

namespace dm {
class World;
}

namespace dm::content {

void BuildSandboxPlaceholder(World& world);

}  // namespace dm::content
