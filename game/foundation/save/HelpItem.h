#pragma once

// The help items chosen before a stage; the values are item table ids.
enum class HelpItem {
    Rocket = 7,
    Bomb = 8,
    Mirror = 9,
};
