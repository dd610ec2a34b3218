// The gimmick templates: the hell switch's show, the fireworks, tutorials with pages, and a
// plain fade for any other effect. Pictures come from the gimmick's folder; the layout and the
// timing of each show live here.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/World.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/screen/GimmickDescription.h"
#include "ui/CanvasGroup.h"

namespace {

constexpr eng::Vec2 kScreen{1080, 1920};
constexpr eng::Vec2 kCharaSize{400, 500};
constexpr eng::Vec2 kPageSize{900, 700};

// A piece's look at a moment of its show; between keys the values ease in and out.
struct TweenKey {
    float t;
    float alpha;
    float scale;
    eng::Vec2 offset{};
};

// Plays a piece's keys from the moment it is shown: its alpha (through a canvas group), its
// scale and its offset from where the template put it, with an optional shake.
class GimmickTween : public eng::Component {
public:
    std::vector<TweenKey> keys;
    eng::Vec2 base;
    float shakeFrom = 0, shakeTo = 0, shakeAmplitude = 0;
    // After the last key the time goes back here (a pulse); below 0 the last key holds.
    float loopFrom = -1;

    void OnEnable() override {
        time_ = 0;
        Apply();
    }
    void Update() override {
        time_ += static_cast<float>(world().deltaTime());
        if (loopFrom >= 0 && !keys.empty() && time_ > keys.back().t) time_ = loopFrom + (time_ - keys.back().t);
        Apply();
    }

private:
    void Apply() {
        if (keys.empty()) return;
        TweenKey k = keys.back();
        if (time_ <= keys.front().t) {
            k = keys.front();
        } else {
            for (size_t i = 1; i < keys.size(); ++i)
                if (time_ <= keys[i].t) {
                    const TweenKey& a = keys[i - 1];
                    const TweenKey& b = keys[i];
                    float u = b.t > a.t ? (time_ - a.t) / (b.t - a.t) : 1;
                    u = u * u * (3 - 2 * u);
                    k = {time_, a.alpha + (b.alpha - a.alpha) * u, a.scale + (b.scale - a.scale) * u,
                         a.offset + (b.offset - a.offset) * u};
                    break;
                }
        }
        eng::Vec2 shake{};
        if (time_ >= shakeFrom && time_ < shakeTo) {
            // A fixed pattern, not random: drawing never draws from the game's stream.
            shake = {shakeAmplitude * std::sin(time_ * 71.f), shakeAmplitude * 0.6f * std::sin(time_ * 53.f + 1.f)};
        }
        eng::Transform& t = gameObject().transform;
        t.position = base + k.offset + shake;
        t.scale = {k.scale, k.scale};
        if (auto* group = gameObject().GetComponent<eng::CanvasGroup>()) group->alpha = std::clamp(k.alpha, 0.f, 1.f);
    }
    float time_ = 0;
};

GimmickTween* Tween(eng::Object* o, std::vector<TweenKey> keys) {
    if (!o->GetComponent<eng::CanvasGroup>()) o->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    auto* tween = o->AddComponent<GimmickTween>();
    tween->base = o->transform.position;
    tween->keys = std::move(keys);
    return tween;
}

eng::Object* Piece(eng::World& world, eng::Object* root, const GimmickDescription& d, const std::string& piece,
                   eng::Vec2 pos, eng::Vec2 size) {
    eng::Image* image = ShellUi::Picture(world, root, piece, d.PicturePath(piece), pos, size);
    image->preserveAspect = true;
    return &image->gameObject();
}

bool Has(const GimmickDescription& d, const std::string& piece) {
    return std::find(d.pictures.begin(), d.pictures.end(), piece) != d.pictures.end();
}

// The hell switch: the screen cracks, Kao is startled and turns into his hell self, the hell
// frame closes in and the banner drops; all of it fades just before the stage reloads.
void BuildHellShow(eng::World& world, eng::Object* root, const GimmickDescription& d) {
    float end = d.waitTime;
    float out = std::max(0.f, end - 0.5f);
    if (Has(d, "flash"))
        Tween(Piece(world, root, d, "flash", {0, 0}, kScreen), {{0, 0, 1},
                                                                {0.1f, 0.95f, 1},
                                                                {0.7f, 0.2f, 1},
                                                                {1.75f, 0.2f, 1},
                                                                {1.95f, 1, 1},
                                                                {2.6f, 0.45f, 1},
                                                                {out, 0.45f, 1},
                                                                {end, 0, 1}});
    if (Has(d, "cracks"))
        Tween(Piece(world, root, d, "cracks", {0, 0}, kScreen), {{0, 0, 1.15f},
                                                                 {0.06f, 1, 1.05f},
                                                                 {0.2f, 1, 1},
                                                                 {1.9f, 1, 1},
                                                                 {2.4f, 0.55f, 1},
                                                                 {out, 0.55f, 1},
                                                                 {end, 0, 1}});
    if (Has(d, "frame"))
        Tween(Piece(world, root, d, "frame", {0, 0}, kScreen),
              {{0, 0, 1.08f}, {1.9f, 0, 1.08f}, {2.6f, 1, 1}, {out, 1, 1}, {end, 0, 1}});
    if (Has(d, "kao")) {
        GimmickTween* kao =
            Tween(Piece(world, root, d, "kao", {0, 60}, kCharaSize),
                  {{0, 0, 0.5f}, {0.25f, 0, 0.5f}, {0.45f, 1, 1.08f}, {0.6f, 1, 1}, {1.85f, 1, 1}, {2.0f, 0, 1.1f}});
        kao->shakeFrom = 1.0f;
        kao->shakeTo = 1.9f;
        kao->shakeAmplitude = 10;
    }
    if (Has(d, "kao_hell")) {
        GimmickTween* hell =
            Tween(Piece(world, root, d, "kao_hell", {0, 60}, kCharaSize),
                  {{0, 0, 1.35f}, {1.85f, 0, 1.35f}, {2.05f, 1, 1.12f}, {2.3f, 1, 1}, {out, 1, 1.04f}, {end, 0, 1.1f}});
        hell->shakeFrom = 2.0f;
        hell->shakeTo = 2.35f;
        hell->shakeAmplitude = 7;
    }
    if (Has(d, "banner"))
        Tween(Piece(world, root, d, "banner", {0, -540}, {900, 320}), {{0, 0, 1.3f, {0, -160}},
                                                                       {2.5f, 0, 1.3f, {0, -160}},
                                                                       {2.8f, 1, 1, {0, 20}},
                                                                       {2.95f, 1, 1},
                                                                       {out, 1, 1},
                                                                       {end, 0, 1}});
}

// Bursts over the sky above the board, one after another.
void BuildFireworks(eng::World& world, eng::Object* root, const GimmickDescription& d) {
    // In the sky between the HUD and the board.
    const eng::Vec2 places[] = {{-260, -470}, {250, -540}, {30, -420}, {-90, -560}};
    float start = 0;
    size_t i = 0;
    for (const std::string& piece : d.pictures) {
        eng::Vec2 at = places[i++ % std::size(places)];
        Tween(Piece(world, root, d, piece, at, {360, 360}),
              {{start, 0, 0.3f}, {start + 0.05f, 1, 0.45f}, {start + 0.35f, 1, 1}, {start + 0.8f, 0, 1.15f}});
        start += 0.25f;
    }
}

// Any other effect: its pictures over the screen's centre, faded in and out.
void BuildPlainShow(eng::World& world, eng::Object* root, const GimmickDescription& d) {
    float end = std::max(0.4f, d.waitTime);
    for (const std::string& piece : d.pictures)
        Tween(Piece(world, root, d, piece, {0, 0}, kScreen),
              {{0, 0, 1}, {0.2f, 1, 1}, {end - 0.3f, 1, 1}, {end, 0, 1}});
}

// A tutorial: a dim that takes every touch, and the pages shown one at a time, each with a
// pulsing mark once it may be touched away.
void BuildTutorial(eng::World& world, eng::Object* root, const GimmickDescription& d, PuzzleGimmickObject* gimmick) {
    eng::Image* dim = ShellUi::Fill(world, root, "Dim", ShellUi::kDim, {0, 0}, kScreen, true);
    Tween(&dim->gameObject(), {{0, 0, 1}, {0.2f, 1, 1}});
    // The dim stops the HUD's buttons under it; the board is held by the gimmick itself.
    dim->gameObject().GetComponent<eng::CanvasGroup>()->blocksRaycasts = true;
    for (const std::string& name : d.pages) {
        eng::Object* page = ShellUi::Node(world, root, name, {0, -60}, kPageSize);
        ShellUi::Picture(world, page, "Picture", d.PicturePath(name), {0, 0}, kPageSize)->preserveAspect = true;
        Tween(page, {{0, 0, 0.85f}, {0.2f, 1, 1.02f}, {0.3f, 1, 1}});
        eng::Text* mark =
            ShellUi::Label(world, page, "Next", "\u25BC", {0, 410}, {120, 90}, 64, eng::Color::Rgb(0xffd24a));
        mark->outlineColor = eng::Color::Rgb(0x7a1a14);
        mark->outlineWidth = 5;
        float ready = d.waitTime;
        GimmickTween* pulse = Tween(
            &mark->gameObject(),
            {{0, 0, 1}, {ready, 0, 1}, {ready + 0.2f, 1, 1}, {ready + 0.55f, 1, 1, {0, 14}}, {ready + 0.9f, 1, 1}});
        pulse->loopFrom = ready + 0.2f;
        page->SetActive(false);
        gimmick->pageList.push_back(page->handle());
    }
}

}  // namespace

TemplateRef MakeGimmickTemplate(GimmickDescription d) {
    return TemplateRef([d](eng::World& world, eng::Object* parent) {
        eng::Object* root = ShellUi::Node(world, parent, d.name, {0, 0}, kScreen);
        auto* gimmick = root->AddComponent<PuzzleGimmickObject>();
        gimmick->gimmickType = d.gimmickType;
        gimmick->fileNameSE = d.fileNameSE;
        gimmick->waitTime = d.waitTime;
        if (d.gimmickType == GimmickObjectType::Tutorial)
            BuildTutorial(world, root, d, gimmick);
        else if (d.name == "Gimmick_Kao2Hell")
            BuildHellShow(world, root, d);
        else if (d.name == "Gimmick_Fireworks")
            BuildFireworks(world, root, d);
        else
            BuildPlainShow(world, root, d);
        return root;
    });
}
