/*
 * Puts the English wording and font size on a text widget at start unless the language is
 * Japanese.
 */
#include "foundation/TextLanguage.h"

#include "core/Object.h"
#include "foundation/UserData.h"

void TextLanguage::Start() {
    if (UserData::IsJapaneseLanguage()) return;
    eng::Text* widget = text ? text.Get() : gameObject().GetComponent<eng::Text>();
    if (!widget) return;
    widget->text = englishText;
    widget->fontSize = englishFontSize;
}
