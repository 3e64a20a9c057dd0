/*
 * Turns widget fields and the inherited DrawContext (position, rotation, scale, alpha) into
 * ImageDraw and TextDraw records for the Renderer, and answers pointer events. A button draws
 * itself as an image and moves its own scale through a tween held in press_. A slider maps the
 * pointer's x onto its range, and both presses and drags end in SetValue, which clamps and raises
 * the change event.
 */
#include "engine/scene/Widgets.h"

#include "engine/scene/Input.h"
#include "engine/scene/Tweens.h"

#include <algorithm>

namespace engine {

Image::Image(std::string name, std::string s, Vec2 sz) : Node(std::move(name)), sprite(std::move(s)) {
  size = sz;
  raycastTarget = true;
}

void Image::Draw(Renderer& r, const DrawContext& ctx) {
  ImageDraw d;
  d.asset = sprite;
  d.center = ctx.position;
  d.size = Vec2::Scale(size, ctx.scale);
  d.rotation = ctx.rotation;
  d.tint = color.WithAlpha(color.a * ctx.alpha);
  d.fillAmount = fillAmount;
  d.fill = fillMethod;
  d.cornerRadius = cornerRadius * std::min(std::abs(ctx.scale.x), std::abs(ctx.scale.y));
  if (d.tint.a <= 0 || d.fillAmount <= 0) return;
  r.DrawImage(d);
}

Text::Text(std::string name, std::string t, float fs) : Node(std::move(name)), text(std::move(t)), fontSize(fs) {}

// Sizes here are already scaled. With size 40, width 100 and a measured 200, the first try is
// min(40 - step, 20) = 20, which is then measured again. It gives up after 24 tries or at
// kSmallestFit, so a very long text may still be wider than its box.
float Text::Fitted(Renderer& r, float size, float width) {
  if (size == fitFrom_ && width == fitWidth_ && text == fitText_ && font == fitFont_) return fitSize_;
  float fitted = size;
  if (width > 0) {
    // One output pixel: the renderer draws whole pixel sizes, so each try shrinks by at least that.
    const float step = 1.f / std::max(r.OutputScale(), 1e-3f);
    Vec2 m = r.MeasureText(text, font, fitted);
    for (int i = 0; i < 24 && m.x > width && fitted > kSmallestFit; ++i) {
      fitted = std::max(kSmallestFit, std::min(fitted - step, fitted * width / m.x));
      m = r.MeasureText(text, font, fitted);
    }
  }
  fitText_ = text;
  fitFont_ = font;
  fitFrom_ = size;
  fitWidth_ = width;
  fitSize_ = fitted;
  return fitted;
}

void Text::Draw(Renderer& r, const DrawContext& ctx) {
  if (text.empty()) return;
  TextDraw d;
  d.text = text;
  d.font = font;
  const float scale = std::abs(ctx.scale.y);
  d.fontSize = fontSize * scale;
  if (fit && !wrap) d.fontSize = Fitted(r, d.fontSize, std::abs(size.x * ctx.scale.x));
  // Divides the scale out again, so that shownFontSize is in the units of fontSize; a zero scale
  // would divide by zero.
  shown_ = scale > 0 ? d.fontSize / scale : fontSize;
  d.color = color.WithAlpha(color.a * ctx.alpha);
  d.box = ctx.Bounds(size);
  d.align = align;
  d.wrap = wrap;
  d.outline = outline * std::abs(ctx.scale.y);
  d.outlineColor = outlineColor.WithAlpha(outlineColor.a * ctx.alpha);
  r.DrawText(d);
}

Button::Button(std::string name, std::string s, Vec2 sz) : Image(std::move(name), std::move(s), sz) {}

bool Button::OnPointerDown(PointerEvent&) {
  if (!interactable) return true;
  if (!pressed_) {
    // While the release tween still runs, localScale is somewhere between the two sizes. Taking it
    // as the rest scale would leave the button a little smaller after each quick tap.
    if (!press_.IsActive()) restScale_ = localScale;
    press_.Kill();
    pressed_ = true;
    press_ = tweens::Scale(this, restScale_ * pressScale, 0.06).SetEase(Ease::OutQuad);
  }
  return true;
}

bool Button::OnPointerUp(PointerEvent&) {
  if (pressed_) {
    pressed_ = false;
    press_.Kill();
    press_ = tweens::Scale(this, restScale_, 0.12).SetEase(Ease::OutBack);
  }
  return true;
}

bool Button::OnPointerClick(PointerEvent&) {
  if (interactable) onClick.Raise();
  return true;
}

void Button::Draw(Renderer& r, const DrawContext& ctx) {
  if (interactable) {
    Image::Draw(r, ctx);
    return;
  }
  // Image::Draw reads the member colour, so it is swapped for the call and put back after it.
  Color keep = color;
  color = Color(color.r * disabledColor.r, color.g * disabledColor.g, color.b * disabledColor.b, color.a * disabledColor.a);
  Image::Draw(r, ctx);
  color = keep;
}

Slider::Slider(std::string name, Vec2 sz) : Node(std::move(name)) {
  size = sz;
  raycastTarget = false;
}

void Slider::SetValue(float v) {
  // std::clamp needs its bounds in order, and a range may run backwards, as from 10 to 0. An
  // unchanged value returns early, without an event.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float clamped = std::clamp(v, lo, hi);
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A backwards one works: from 10 to 0, value 7 gives -3 /
  // -10 = 0.3.
  if (maxValue == minValue) return 0;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Draw(Renderer& r, const DrawContext& ctx) {
  ImageDraw back;
  back.asset = backSprite;
  back.center = ctx.position;
  back.size = Vec2::Scale(size, ctx.scale);
  back.rotation = ctx.rotation;
  back.tint = backColor.WithAlpha(backColor.a * ctx.alpha);
  back.cornerRadius = cornerRadius;
  r.DrawImage(back);
  float f = normalizedValue();
  if (f <= 0) return;
  ImageDraw fill = back;
  fill.asset = fillSprite;
  fill.tint = fillColor.WithAlpha(fillColor.a * ctx.alpha);
  fill.fillAmount = f;
  r.DrawImage(fill);
}

void Slider::SetFromPointer(Vec2 p) {
  Rect rect = WorldRect();
  if (rect.w <= 0) return;
  // With a rect at x 100 and 200 wide, a pointer at 150 gives 0.25, which is 2 on a range of 0 to
  // 8.
  SetValue(minValue + (maxValue - minValue) * Clamp01((p.x - rect.x) / rect.w));
}

bool Slider::OnPointerDown(PointerEvent& e) {
  if (!interactable) return false;
  SetFromPointer(e.position);
  return true;
}

bool Slider::OnBeginDrag(PointerEvent& e) { return interactable; }

void Slider::OnDrag(PointerEvent& e) { SetFromPointer(e.position); }

}  // namespace engine
