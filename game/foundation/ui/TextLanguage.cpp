/*
 * Leaves the layout's own wording and size alone for a Japanese player, and overwrites both for
 * everyone else.
 */
#include "foundation/ui/TextLanguage.h"

#include "core/Object.h"
#include "foundation/save/UserData.h"

void TextLanguage::Start() {
    if (UserData::IsJapaneseLanguage()) return;
    eng::Text* widget = text ? text.Get() : gameObject().GetComponent<eng::Text>();
    if (!widget) return;
    widget->text = englishText;
    widget->fontSize = englishFontSize;
}
