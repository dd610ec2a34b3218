/*
 * Replaces a layout image's sprite with the English one at Start, unless the language is Japanese.
 * The layout's sprite stays in place when no English one is set.
 */
#include "foundation/ui/ImageLanguage.h"

#include "core/Object.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"

void ImageLanguage::Start() {
    if (UserData::IsJapaneseLanguage()) return;
    eng::Image* widget = image ? image.Get() : gameObject().GetComponent<eng::Image>();
    if (!widget) return;
    if (!englishSprite) {
        // A blank box would be worse than the Japanese picture.
        Loggeer::ErrorLog("ImageLanguage on \"" + gameObject().name() +
                          "\" has no English picture; the layout's stays");
        return;
    }
    widget->sprite = englishSprite;
}
