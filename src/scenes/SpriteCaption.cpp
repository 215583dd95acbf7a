/*
 * Matches the image's current sprite against the list; an unlisted picture leaves the old text.
 */
#include "scenes/SpriteCaption.h"

namespace scenes {

void SpriteCaption::lateUpdate() {
    if (!image || !caption) return;
    for (const auto& [picture, words] : captions)
        if (image->sprite == picture) {
            if (caption->text() != words) caption->setText(words);
            return;
        }
}

}  // namespace scenes
