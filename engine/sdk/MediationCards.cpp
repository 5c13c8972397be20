/*
 * Turns a plain description of what should be visible into UI objects, and is meant to be called
 * again and again with the latest view. For each card it drops the objects when the view no longer
 * wants them, builds them when its handle is not alive, and then updates the parts that change
 * while the card is up. Buttons do not alter the cards themselves: they call the SDK, whose
 * changed state arrives in a later view. The handles are what ties one call to the next, so a card
 * destroyed from outside is simply built again.
 */
#include "engine/sdk/MediationCards.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Sdk {
namespace {

using Ui::RectTransform;

// The values a widget's RectTransform gets. Anchors are fractions of the parent, from (0, 0) at
// the bottom left to (1, 1) at the top right. Size goes into SizeDelta, so with equal anchors it
// is the widget's size, and with stretched anchors it is the difference from the parent's size.
struct Place {
  Vec2 AnchorMin{0.5f};
  Vec2 AnchorMax{0.5f};
  Vec2 Pivot{0.5f};
  Vec2 Position{0.0f};
  Vec2 Size{100.0f};
};

// Anchors in opposite corners with a zero size difference, which makes the widget cover its parent
// exactly.
Place Stretch() { return {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)}; }
Place Centred(Vec2 size, Vec2 offset = Vec2(0.0f)) { return {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), offset, size}; }

SceneObject& Widget(Scene& scene, SceneObject& parent, const std::string& name, const Place& place) {
  SceneObject& o = scene.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.AnchorMin = place.AnchorMin;
  rt.AnchorMax = place.AnchorMax;
  rt.Pivot = place.Pivot;
  rt.AnchoredPosition = place.Position;
  rt.SizeDelta = place.Size;
  return o;
}

// The raycast flag decides whether the panel takes pointer hits. Decorations inside the ad pass
// false so that a tap on them reaches the backdrop's button; shades and cards keep the default and
// stop taps from going through.
Ui::Image& Panel(Scene& scene, SceneObject& parent, const std::string& name, const Place& place, Color color,
                 float corner = 0.0f, float shadow = 0.0f, bool raycast = true) {
  auto& image = Widget(scene, parent, name, place).AddComponent<Ui::Image>();
  image.Color = color;
  image.CornerRadius = corner;
  image.ShadowSize = shadow;
  image.RaycastTarget = raycast;
  return image;
}

// Labels take no pointer hits, otherwise the caption of a button would catch the taps meant for
// the button under it.
Ui::Label& Text(Scene& scene, SceneObject& parent, const std::string& name, const Place& place, const std::string& text,
                float size, Color color, bool bold = false) {
  auto& label = Widget(scene, parent, name, place).AddComponent<Ui::Label>();
  label.Text = text;
  label.FontSize = size;
  label.Color = color;
  label.Bold = bold;
  label.RaycastTarget = false;
  return label;
}

// Everything scales from the height: the corner radius is half of it, giving round ends, and the
// caption is 0.42 of it. A button 74 high gets a radius of 37 and text of about 31. The height
// must therefore be a real size, not a stretch difference.
Ui::Button& TextButton(Scene& scene, SceneObject& parent, const std::string& name, const Place& place,
                       const std::string& text, Color color, Color textColor, std::function<void()> onClick) {
  Ui::Image& image = Panel(scene, parent, name, place, color, place.Size.y * 0.5f, 4.0f);
  auto& button = image.Object().AddComponent<Ui::Button>();
  button.AddListener(std::move(onClick));
  Text(scene, image.Object(), "Text", Stretch(), text, place.Size.y * 0.42f, textColor, true).WordWrap = false;
  return button;
}

// Makes the root of one card, an object without a parent that outlives scene loads. The input
// receiver is needed for the card's buttons to get the pointer.
SceneObject& CardCanvas(Scene& scene, const std::string& name, int sortOrder) {
  SceneObject& root = scene.CreateObject(name);
  root.SetDontDestroyOnLoad(true);
  auto& canvas = root.AddComponent<Ui::Canvas>();
  canvas.SortOrder = sortOrder;
  canvas.Expand = true;  // the SDK's cards fit a tall phone's width
  root.AddComponent<Ui::CanvasInputReceiver>();
  return root;
}

// The object is destroyed through the scene it belongs to now, which need not be the scene passed
// to Sync. The handle is cleared even when the object was already gone, so calling this on an
// empty handle does no harm.
void Drop(ObjectHandle& handle) {
  if (SceneObject* o = handle.Get()) o->GetScene().Destroy(*o);
  handle = {};
}

// Finds a built widget by the names given when the card was made. Renaming a widget there without
// changing its path here would silently stop its updates, since callers skip a null result.
SceneObject* Child(const ObjectHandle& root, std::string_view path) {
  SceneObject* o = root.Get();
  return o == nullptr ? nullptr : o->Find(path);
}

const Color kInk{0.1f, 0.14f, 0.24f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// Calls with an unchanged view build nothing new. The order of the four does not decide which card
// lies on top; the canvas sort orders do.
void MediationCards::Sync(Scene& scene, const View& view, MediationSdk& sdk) {
  SyncBanner(scene, view);
  SyncAd(scene, view, sdk);
  SyncConsent(scene, view, sdk);
  SyncDebugger(scene, view, sdk);
}

void MediationCards::SyncConsent(Scene& scene, const View& view, MediationSdk& sdk) {
  if (!view.Consent) {
    Drop(_consent);
    return;
  }
  // Nothing on this card changes while it is up, so a living card needs no update.
  if (_consent.IsAlive()) return;
  SceneObject& root = CardCanvas(scene, "OrvaneConsentCard", ConsentSortOrder);
  _consent = &root;
  Panel(scene, root, "Shade", Stretch(), {0.04f, 0.07f, 0.14f, 0.78f});
  SceneObject& card = Panel(scene, root, "Card", Centred({470.0f, 520.0f}), kWhite, 28.0f, 10.0f).Object();
  // A corner radius of 44 on an 88 square makes the badge a circle.
  Panel(scene, card, "Badge", Centred({88.0f, 88.0f}, {0.0f, 190.0f}), {0.25f, 0.55f, 1.0f, 1.0f}, 44.0f, 0.0f, false);
  Text(scene, card, "Lock", Centred({88.0f, 88.0f}, {0.0f, 190.0f}), "i", 54.0f, kWhite, true);
  Text(scene, card, "Title", Centred({420.0f, 50.0f}, {0.0f, 110.0f}), "Your privacy", 38.0f, kInk, true);
  Text(scene, card, "Body", Centred({410.0f, 170.0f}, {0.0f, 5.0f}),
       "We and our ad partners use data from this device to show ads and to see how the game is played. "
       "Accept for ads that suit you, or decline for non-personalised ads.",
       22.0f, {0.3f, 0.34f, 0.42f, 1.0f});
  TextButton(scene, card, "Accept", Centred({360.0f, 74.0f}, {0.0f, -135.0f}), "ACCEPT", {0.22f, 0.75f, 0.38f, 1.0f},
             kWhite, [&sdk] { sdk.AnswerConsent(true); });
  TextButton(scene, card, "Decline", Centred({360.0f, 58.0f}, {0.0f, -212.0f}), "DECLINE", {0.88f, 0.9f, 0.93f, 1.0f},
             {0.35f, 0.38f, 0.45f, 1.0f}, [&sdk] { sdk.AnswerConsent(false); });
}

void MediationCards::SyncAd(Scene& scene, const View& view, MediationSdk& sdk) {
  // Tint, title and tagline are chosen only while building, so a living card of the other kind has
  // to be dropped and made anew.
  if (!view.Ad || (_ad.IsAlive() && _adRewarded != view.Rewarded)) Drop(_ad);
  if (!view.Ad) return;
  if (!_ad.IsAlive()) {
    _adRewarded = view.Rewarded;
    SceneObject& root = CardCanvas(scene, "OrvaneAdCard", AdSortOrder);
    _ad = &root;
    // The whole card is the ad: a tap anywhere but the close button is a click.
    Ui::Image& backdrop = Panel(scene, root, "Backdrop", Stretch(), {0.07f, 0.09f, 0.17f, 1.0f});
    backdrop.Object().AddComponent<Ui::Button>().AddListener([&sdk] { sdk.ClickAd(); });
    SceneObject& back = backdrop.Object();
    const Color tint = view.Rewarded ? Color{0.56f, 0.36f, 0.95f, 1.0f} : Color{1.0f, 0.55f, 0.2f, 1.0f};
    SceneObject& creative =
        Panel(scene, back, "Creative", Centred({470.0f, 600.0f}, {0.0f, -10.0f}), tint, 36.0f, 12.0f, false).Object();
    // The tiles grow to the right but share a bottom edge, because each step adds 40 to the height
    // and half of that to the centre. Heights 96, 136 and 176 around centres 80, 100 and 120 all
    // end at 32.
    for (int i = 0; i < 3; ++i) {
      const float x = -120.0f + 120.0f * static_cast<float>(i);
      const Color tile = i == 1 ? Color{1.0f, 0.84f, 0.25f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 0.9f};
      Panel(scene, creative, "Tile" + std::to_string(i + 1),
            Centred({96.0f, 96.0f + 40.0f * i}, {x, 80.0f + 20.0f * i}), tile, 16.0f, 6.0f, false);
    }
    Text(scene, creative, "Title", Centred({440.0f, 80.0f}, {0.0f, -55.0f}), view.Rewarded ? "GEM QUEST" : "SKY TILES",
         64.0f, kWhite, true)
        .OutlineWidth = 4.0f;
    Text(scene, creative, "Tagline", Centred({440.0f, 40.0f}, {0.0f, -125.0f}),
         view.Rewarded ? "Dig deep, find gems!" : "Stack tiles, build a city!", 26.0f, kWhite, true)
        .WordWrap = false;
    SceneObject& install =
        Panel(scene, creative, "Install", Centred({300.0f, 76.0f}, {0.0f, -225.0f}), kWhite, 38.0f, 6.0f, false)
            .Object();
    Text(scene, install, "Text", Stretch(), "PLAY NOW", 32.0f, kInk, true);
    // The badge and the countdown bar along the top.
    SceneObject& badge = Panel(scene, back, "Badge",
                               {Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), {24.0f, -24.0f}, {76.0f, 44.0f}},
                               {1.0f, 0.84f, 0.25f, 1.0f}, 10.0f, 0.0f, false)
                             .Object();
    Text(scene, badge, "Text", Stretch(), "AD", 28.0f, kInk, true);
    // The text is filled in below on every call. Its right edge lies 110 from the screen's edge,
    // while the close button covers 24 to 88, so the two do not overlap.
    Text(scene, back, "Countdown",
         {Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), {-110.0f, -24.0f}, {260.0f, 44.0f}}, "", 26.0f,
         {1.0f, 1.0f, 1.0f, 0.85f}, true)
        .Alignment = Ui::TextAlignment::Right;
    Text(scene, back, "Personalisation",
         {Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), {0.0f, 24.0f}, {480.0f, 36.0f}},
         view.NonPersonalised ? "Non-personalised ad" : "Ad picked for you", 22.0f, {1.0f, 1.0f, 1.0f, 0.6f});
    Ui::Button& close = TextButton(
        scene, back, "Close", {Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), {-24.0f, -18.0f}, {64.0f, 64.0f}},
        "X", {1.0f, 1.0f, 1.0f, 0.95f}, kInk, [&sdk] { sdk.CloseAd(); });
    // Built hidden; the end of this method shows it once the view says that closing is allowed.
    close.Object().SetActive(false);
  }
  if (SceneObject* countdown = Child(_ad, "Backdrop/Countdown")) {
    // Rounding up keeps the number from reaching 0 early: 2.1 seconds left reads as 3, and 1 stays
    // until the time has run out.
    const int seconds = static_cast<int>(std::ceil(view.Countdown));
    std::string text;
    // A rewarded ad counts down to its reward even after its close button has appeared. An
    // interstitial counts down to the button, and then the text stays empty.
    if (view.Rewarded && !view.RewardEarned) {
      text = "Reward in " + std::to_string(seconds);
    } else if (view.Rewarded) {
      text = "Reward earned";
    } else if (!view.CloseVisible) {
      text = "Close in " + std::to_string(seconds);
    }
    countdown->GetComponent<Ui::Label>()->SetText(text);
  }
  if (SceneObject* close = Child(_ad, "Backdrop/Close")) {
    // The active state is touched only when it differs, so the button is not switched again on
    // every frame.
    if (close->ActiveSelf() != view.CloseVisible) close->SetActive(view.CloseVisible);
  }
}

void MediationCards::SyncBanner(Scene& scene, const View& view) {
  if (!view.Banner) {
    Drop(_banner);
    return;
  }
  if (!_banner.IsAlive()) {
    SceneObject& root = CardCanvas(scene, "OrvaneBanner", BannerSortOrder);
    _banner = &root;
    SceneObject& bar =
        Panel(scene, root, "Bar", {Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), {0.0f, 0.0f}, {540.0f, 84.0f}},
              view.BannerColor)
            .Object();
    SceneObject& badge = Panel(scene, bar, "Badge",
                               {Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), {16.0f, 0.0f}, {48.0f, 30.0f}},
                               {1.0f, 0.84f, 0.25f, 1.0f}, 6.0f, 0.0f, false)
                             .Object();
    Text(scene, badge, "Text", Stretch(), "AD", 20.0f, kInk, true);
    // Stretched across the 540 wide bar, less 100 and moved right by 30, the text runs from 80 to
    // 520 and clears the badge, which ends at 64.
    Text(scene, bar, "Text", {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), {30.0f, 0.0f}, {-100.0f, 0.0f}},
         "Sky Tiles: stack, match, build!", 24.0f, {0.85f, 0.87f, 0.92f, 1.0f}, true)
        .WordWrap = false;
  }
  // Set on every call, so a colour changed while the banner is up shows without a rebuild.
  if (SceneObject* bar = Child(_banner, "Bar")) bar->GetComponent<Ui::Image>()->Color = view.BannerColor;
}

void MediationCards::SyncDebugger(Scene& scene, const View& view, MediationSdk& sdk) {
  if (!view.Debugger) {
    Drop(_debugger);
    return;
  }
  if (!_debugger.IsAlive()) {
    SceneObject& root = CardCanvas(scene, "OrvaneMediationDebugger", DebuggerSortOrder);
    _debugger = &root;
    Panel(scene, root, "Shade", Stretch(), {0.04f, 0.07f, 0.14f, 0.85f});
    SceneObject& card = Panel(scene, root, "Card", Centred({500.0f, 700.0f}), kWhite, 24.0f, 10.0f).Object();
    Text(scene, card, "Title", Centred({460.0f, 50.0f}, {0.0f, 300.0f}), "Mediation test screen", 32.0f, kInk, true);
    // Left empty here because the unit list changes while the screen is open; the last line of
    // this method refills it on each call.
    auto& list = Text(scene, card, "Units", Centred({450.0f, 480.0f}, {0.0f, 20.0f}), "", 22.0f, kInk);
    list.Alignment = Ui::TextAlignment::TopLeft;
    TextButton(scene, card, "Close", Centred({300.0f, 64.0f}, {0.0f, -290.0f}), "CLOSE", {0.25f, 0.55f, 1.0f, 1.0f},
               kWhite, [&sdk] { sdk.CloseDebugger(); });
  }
  if (SceneObject* units = Child(_debugger, "Card/Units")) units->GetComponent<Ui::Label>()->SetText(view.DebugText);
}

}  // namespace Engine::Sdk
