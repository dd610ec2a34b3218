/*
 * Builds the widgets that the shell's templates are put together from. Every builder except
 * LayoutText gets its object from Node, directly or through another builder, then adds a component
 * and sets its fields. The larger ones are compositions: TextButton is a Framed picture with a
 * Label, and Field is two Fills with two Labels. The returned pointer lets the caller adjust the
 * widget further, as LayoutText does with an existing label.
 */
#include "foundation/ui/ShellUi.h"

#include <memory>

#include "core/Time.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/TextLanguage.h"
#include "render/Sprite.h"

namespace ShellUi {

eng::Object* Node(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size) {
    eng::Object* o = world.CreateObject(name, parent);
    o->transform.position = pos;
    o->transform.size = size;
    return o;
}

eng::Object* CanvasRoot(eng::World& world, eng::Object* parent, const std::string& name, const std::string& layer,
                        int order) {
    // A root object's position is absolute: the canvas centre; a child sits on its parent's centre.
    eng::Vec2 centre = parent ? eng::Vec2{} : eng::Vec2{eng::kCanvasWidth / 2, eng::kCanvasHeight / 2};
    // With the 1080 x 1920 canvas a root is placed at {540, 960}, a child at {0, 0}.
    eng::Object* o = Node(world, parent, name, centre, {eng::kCanvasWidth, eng::kCanvasHeight});
    auto* canvas = o->AddComponent<eng::Canvas>();
    canvas->sortingLayer = layer;
    canvas->sortingOrder = order;
    // Only a canvas under a parent asks to override sorting, so that its own layer and order count
    // there.
    canvas->overrideSorting = parent != nullptr;
    return o;
}

eng::Image* Picture(eng::World& world, eng::Object* parent, const std::string& name, const std::string& sprite,
                    eng::Vec2 pos, eng::Vec2 size, bool raycast) {
    auto* image = Node(world, parent, name, pos, size)->AddComponent<eng::Image>();
    // Callers test the sprite for null after this and set a plain colour instead, so a picture
    // that is not found must stay null here.
    image->sprite = eng::LoadSprite(sprite);
    image->raycastTarget = raycast;
    return image;
}

eng::Image* Framed(eng::World& world, eng::Object* parent, const std::string& name, const std::string& sprite,
                   eng::Vec2 pos, eng::Vec2 size, float border, bool raycast) {
    eng::Image* image = Picture(world, parent, name, sprite, pos, size, raycast);
    // Without a sprite there is nothing to slice: the image is returned as Picture made it, and no
    // border is set.
    if (image->sprite) {
        // A copy of our own: the cached sprite is shared, its border is not ours to change.
        auto framed = std::make_shared<eng::Sprite>(*image->sprite);
        framed->border = {border, border, border, border};
        image->sprite = std::move(framed);
        image->sliced = true;
    }
    return image;
}

eng::Image* Fill(eng::World& world, eng::Object* parent, const std::string& name, eng::Color color, eng::Vec2 pos,
                 eng::Vec2 size, bool raycast) {
    auto* image = Node(world, parent, name, pos, size)->AddComponent<eng::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

eng::Text* Label(eng::World& world, eng::Object* parent, const std::string& name, const std::string& text,
                 eng::Vec2 pos, eng::Vec2 size, int fontSize, eng::Color color) {
    auto* label = Node(world, parent, name, pos, size)->AddComponent<eng::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

eng::Text* LayoutText(eng::Text* label, const std::string& key) {
    // The flag picks the language: true gives the Japanese text, false the English one handed to
    // TextLanguage below.
    label->text = Localize::GetText(key, true);
    auto* english = label->gameObject().AddComponent<TextLanguage>();
    english->text = eng::HandleOf(label);
    english->englishText = Localize::GetText(key, false);
    // The size is read now, so set the label's font size before calling LayoutText; a later change
    // does not reach the English size.
    english->englishFontSize = label->fontSize;
    return label;
}

eng::PointerArea* TapArea(eng::World& world, eng::Object* parent) {
    return Node(world, parent, "TapArea", {0, 0}, {eng::kCanvasWidth, eng::kCanvasHeight})
        ->AddComponent<eng::PointerArea>();
}

eng::Button* TextButton(eng::World& world, eng::Object* parent, const std::string& name, const std::string& caption,
                        eng::Vec2 pos, eng::Vec2 size, std::function<void()> onClick) {
    // The face must stop taps, as the Button sits on this same object.
    eng::Image* face = Framed(world, parent, name, "UI/button", pos, size, 48, true);
    eng::Object* o = &face->gameObject();
    auto* button = o->AddComponent<eng::Button>();
    button->onClick.AddListener(std::move(onClick));
    // The name matters: BuildClipBoard finds the caption by "Label" to give it its localised text.
    // The box is inset by 20 units at each side and 10 at top and bottom, so a 180 x 90 button
    // leaves 140 x 70 for the caption.
    eng::Text* text = Label(world, o, "Label", caption, {0, -4}, {size.x - 40, size.y - 20}, 46, kPaper);
    text->bold = true;
    text->outlineColor = eng::Color::Rgb(0x7a2336, 0.8f);
    return button;
}

eng::InputField* Field(eng::World& world, eng::Object* parent, const std::string& name, const std::string& placeholder,
                       eng::Vec2 pos, eng::Vec2 size, int fontSize) {
    // The frame is 6 units larger than the face in both directions, which leaves a 3-unit border
    // showing on each side.
    eng::Image* frame =
        Fill(world, parent, name, eng::Color::Rgb(0x2b2540, 0.55f), pos, {size.x + 6, size.y + 6}, true);
    eng::Object* box = &frame->gameObject();
    // The face covers the frame but does not stop taps, so they reach the frame's object, which
    // carries the InputField.
    Fill(world, box, "Face", eng::Color::Rgb(0xffffff), {0, 0}, size);
    auto* field = box->AddComponent<eng::InputField>();
    eng::Text* text = Label(world, box, "Text", "", {0, 0}, {size.x - 32, size.y - 12}, fontSize);
    text->align = eng::Text::Align::Left;
    // The hint shares the text's box, so both start at the same left edge, 16 units in. Its font
    // is 4 smaller: 34 at the default size of 38.
    eng::Text* hint =
        Label(world, box, "Placeholder", placeholder, {0, 0}, {size.x - 32, size.y - 12}, fontSize - 4, kInk);
    hint->color.a = 0.38f;
    hint->align = eng::Text::Align::Left;
    field->textComponent = eng::HandleOf(text);
    field->placeholder = eng::HandleOf(hint);
    return field;
}

}  // namespace ShellUi
