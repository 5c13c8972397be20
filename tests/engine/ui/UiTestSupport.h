// A scene on its own clock with quick ways to build canvases and widgets.
#pragma once

#include <string>

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Tests {

// Builds small UI trees in a scene of its own: canvases at the root, widgets under whatever parent
// is passed in. The builders stack, AddButton on AddImage on AddWidget, so a button's object
// carries a RectTransform, an Image and a Button. The references they return point into World and
// are dead once the UiScene is gone.
struct UiScene {
  Engine::GameClock Clock;
  // World is constructed from Clock, so Clock has to stay declared above it; members are also
  // destroyed in reverse order, which lets the clock outlive the scene.
  Engine::Scene World{Clock};

  Engine::Ui::Canvas& AddCanvas(int sortOrder = 0, bool receiver = true) {
    Engine::SceneObject& o = World.CreateObject("Canvas");
    auto& canvas = o.AddComponent<Engine::Ui::Canvas>();
    canvas.SortOrder = sortOrder;
    // Without a receiver the canvas is still there, but a press on its widgets goes through to the
    // world.
    if (receiver) o.AddComponent<Engine::Ui::CanvasInputReceiver>();
    return canvas;
  }

  // A widget of `size` reference units centred `offset` from its parent's centre.
  Engine::SceneObject& AddWidget(Engine::SceneObject& parent, const std::string& name, Engine::Vec2 size,
                                 Engine::Vec2 offset = Engine::Vec2(0.0f)) {
    Engine::SceneObject& o = World.CreateObject(name, &parent);
    auto& rt = o.AddComponent<Engine::Ui::RectTransform>();
    rt.SizeDelta = size;
    rt.AnchoredPosition = offset;
    return o;
  }

  Engine::Ui::Image& AddImage(Engine::SceneObject& parent, const std::string& name, Engine::Vec2 size,
                              Engine::Vec2 offset, Engine::Color color) {
    auto& image = AddWidget(parent, name, size, offset).AddComponent<Engine::Ui::Image>();
    image.Color = color;
    return image;
  }

  Engine::Ui::Button& AddButton(Engine::SceneObject& parent, const std::string& name, Engine::Vec2 size,
                                Engine::Vec2 offset, int* clicks) {
    Engine::SceneObject& o = AddImage(parent, name, size, offset, Engine::Color::White()).Object();
    auto& button = o.AddComponent<Engine::Ui::Button>();
    // The listener keeps the raw pointer, so the counter must live as long as the button can be
    // clicked. Null gives a button with no listener.
    if (clicks != nullptr) button.AddListener([clicks] { ++*clicks; });
    return button;
  }
};

}  // namespace Tests
