#pragma once
#include <array>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "render/Sprite.h"
#include "ui/Image.h"
#include "ui/Text.h"

// The map page of the 20 stages around the next one: its first and last stage's names, the
// last stage's picture (highlighted when it is the next to play) and a dot per stage, cleared or
// not.
class HomeMap : public eng::Component {
public:
    static constexpr int kPageSize = 20;

    eng::Handle<eng::Text> startMapName;
    eng::Handle<eng::Text> endMapName;
    eng::Handle<eng::Image> endMapImage;
    eng::Handle<eng::Image> endMapEffect;
    std::vector<eng::Handle<eng::Image>> dotImage;
    // 0: a stage not cleared yet, 1: a cleared one.
    std::array<eng::SpritePtr, 2> dotSpr;
    // Beyond the fields of the map: the page's own picture (one per page of 20) and the stage
    // number on each dot.
    eng::Handle<eng::Image> pageImage;
    std::vector<eng::Handle<eng::Text>> dotLabel;

    void Initialize();
    static int MaxLimit(int value, int max) { return value < max ? value : max; }

    // The page of a cleared-stage count: its first and last stage.
    static int FirstStage(int cleared);
    static int LastStage(int cleared);
};
