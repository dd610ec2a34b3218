#pragma once
#include <array>
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "ui/Text.h"

// A plain panel that stands in for a dialog of the puzzle screen that is not built yet (the
// settings, debug, clear and game-over dialogs): a message, the score and the stars of the
// stage, and the one button that lets the flow go on.
class PuzzleStandInDialog : public eng::Component {
public:
    eng::Handle<eng::Text> messageText;
    eng::Handle<eng::Text> scoreText;
    std::array<eng::Handle<eng::Object>, 3> stars;

    void Open(const std::string& message, int score, int star) {
        if (eng::Text* t = messageText.Get()) t->text = message;
        if (eng::Text* t = scoreText.Get()) t->text = std::to_string(score);
        for (size_t i = 0; i < stars.size(); ++i)
            if (eng::Object* s = stars[i].Get()) s->SetActive(static_cast<int>(i) < star);
        gameObject().SetActive(true);
    }
    void Close() { gameObject().SetActive(false); }
    bool IsOpen() const { return gameObject().activeSelf(); }
};
