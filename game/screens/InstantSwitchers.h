// Switchers whose step takes no time: they act and hand over at once, so they
// never lock the screen and cannot be interrupted.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/AScreenSwitcher.h"

namespace UICoreECS {

// Activates (deactivates) an object.
class ActiveSwitcher : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  static void Describe(Engine::FieldList<ActiveSwitcher>& f) { f.Field("_screen", &ActiveSwitcher::_screen); }
  void Show(int current) override;
  void Hide(int current) override;
  void SetTarget(Engine::ObjectHandle target) { _screen = target; }

 private:
  Engine::ObjectHandle _screen;
};

// Enables (disables) a canvas together with its input receiver.
class CanvasSwitcher : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  static void Describe(Engine::FieldList<CanvasSwitcher>& f) {
    f.Field("_canvas", &CanvasSwitcher::_canvas);
    f.Field("_raycaster", &CanvasSwitcher::_raycaster);
  }
  void Show(int current) override;
  void Hide(int current) override;

  Engine::Ui::Canvas* Canvas() const { return _canvas.Get(); }
  void SetCanvas(Engine::Ui::Canvas* canvas) { _canvas = canvas; }
  void SetRaycaster(Engine::Ui::CanvasInputReceiver* raycaster) { _raycaster = raycaster; }

 private:
  Engine::ComponentHandle<Engine::Ui::Canvas> _canvas;
  Engine::ComponentHandle<Engine::Ui::CanvasInputReceiver> _raycaster;
};

// Enables (disables) a canvas's input receiver only.
class RaycasterSwitcher : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  static void Describe(Engine::FieldList<RaycasterSwitcher>& f) {
    f.Field("_raycaster", &RaycasterSwitcher::_raycaster);
  }
  void Show(int current) override;
  void Hide(int current) override;
  void SetRaycaster(Engine::Ui::CanvasInputReceiver* raycaster) { _raycaster = raycaster; }

 private:
  Engine::ComponentHandle<Engine::Ui::CanvasInputReceiver> _raycaster;
};

}  // namespace UICoreECS
