// A HUD written as a content file loads with its fields and its references,
// without any window: headless runs build the same widgets.
#include <gtest/gtest.h>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Clock.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using namespace Engine;

// Writes this HUD to a temporary content folder, builds a scene from it and checks that values in
// the file arrive in the matching component fields. The same scene then receives a press and a
// release with no window or renderer present. The last check reads rectangles after that input, so
// it also covers the slider driving the size of the object it refers to.
constexpr const char* kHud = R"({"objects": [{
  "name": "Hud",
  "components": [
    {"type": "Canvas", "ReferenceResolution": [540, 960], "MatchWidthOrHeight": 1, "SortOrder": 3},
    {"type": "CanvasInputReceiver"}, {"type": "CanvasGroup", "Alpha": 0.5}],
  "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1], "SizeDelta": [-40, 30]},
      {"type": "Image", "Color": "#33cc33", "Type": "Filled", "FillMethod": "Radial360", "FillOrigin": 2,
       "FillAmount": 0.3, "CornerRadius": 15},
      {"type": "Slider", "FillRect": "#fill", "Value": 0.7}],
     "children": [{"id": "fill", "name": "Fill", "components": [
       {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}]}]},
    {"name": "Coins", "components": [
      {"type": "RectTransform", "SizeDelta": [200, 60]},
      {"type": "Label", "Text": "<sprite=0> 12", "FontSize": 40, "Alignment": "Right", "Bold": true,
       "OutlineWidth": 2}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "AnchoredPosition": [0, -200], "SizeDelta": [300, 100]},
      {"type": "Image"}, {"type": "Button", "Interactable": false}]}
  ]}]})";

TEST(UiContentTest, HudLoadsFromContent) {
  // Comes before the build, which has to turn type names such as "Canvas" in the file into
  // components.
  RegisterUiTypes();
  TempDir dir;
  dir.Write("scenes/hud.json", kHud);
  ContentRoot content(dir.Path());
  AssetCache cache;
  GameClock clock;
  Scene scene(clock);
  ASSERT_TRUE(BuildSceneFromFile(scene, content, "scenes/hud.json", cache));

  SceneObject* hud = scene.FindObject("Hud");
  // Fatal, because the checks below dereference the result.
  ASSERT_NE(hud, nullptr);
  const Ui::Canvas* canvas = hud->GetComponent<Ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortOrder, 3);
  EXPECT_FLOAT_EQ(canvas->MatchWidthOrHeight, 1.0f);
  EXPECT_FLOAT_EQ(hud->GetComponent<Ui::CanvasGroup>()->Alpha, 0.5f);

  SceneObject* bar = scene.FindObject("Hud/Bar");
  const Ui::Image* image = bar->GetComponent<Ui::Image>();
  EXPECT_EQ(image->Method, Ui::FillMethod::Radial360);
  EXPECT_EQ(image->Type, Ui::ImageType::Filled);
  EXPECT_EQ(image->FillOrigin, 2);
  // The image's own fill amount stays at 0.3, independent of the 0.7 held by the slider on the
  // same object.
  EXPECT_FLOAT_EQ(image->FillAmount, 0.3f);
  // Hex 33 is 51 of 255, or 0.2.
  EXPECT_NEAR(image->Color.r, 0.2f, 0.01f);
  const Ui::Slider* slider = bar->GetComponent<Ui::Slider>();
  EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
  // The file writes "#fill" on Bar before the child with the id "fill" appears, so the reference
  // must resolve even to an object that comes later.
  EXPECT_EQ(slider->FillRect.Get(), scene.FindObject("Hud/Bar/Fill"));

  const Ui::Label* label = scene.FindObject("Hud/Coins")->GetComponent<Ui::Label>();
  EXPECT_EQ(label->Text, "<sprite=0> 12");
  EXPECT_EQ(label->Alignment, Ui::TextAlignment::Right);
  EXPECT_TRUE(label->Bold);

  // Laid out and pressed headless: the disabled button takes the press but does not click.
  Ui::Button* play = scene.FindObject("Hud/Play")->GetComponent<Ui::Button>();
  int clicks = 0;
  play->AddListener([&] { ++clicks; });
  Ui::UiInput input;
  // At 1920 high and matched to the height, the canvas scales by 1920/960 = 2. The button's offset
  // of -200 thus puts its centre at 960 - 400 = 560, exactly where the press lands.
  EXPECT_TRUE(input.Dispatch(scene, {1080, 1920}, true, true, false, {540, 560}));
  // The release at the same point would complete a click on an enabled button.
  input.Dispatch(scene, {1080, 1920}, false, false, true, {540, 560});
  EXPECT_EQ(clicks, 0);
  const Ui::Rect fill = scene.FindObject("Hud/Bar/Fill")->GetComponent<Ui::RectTransform>()->LayoutRect();
  const Ui::Rect track = bar->GetComponent<Ui::RectTransform>()->LayoutRect();
  // Fill's anchors in the file span the whole track, so ending at 70% of its width shows the
  // slider's value at work.
  EXPECT_NEAR(fill.Max.x - track.Min.x, track.Size().x * 0.7f, 0.01f);
}

}  // namespace
}  // namespace Tests
