#include "sound/module1.h"

#include <utility>

#include "runtime/app.h"
#include "runtime/resources.h"
#include "runtime/sound.h"

namespace Module1 {

std::vector<uint8_t> SoundBuffer;

void PlaySoundEffect(int16_t n) {
    auto image = rt::LoadResData(n, "sounds");
    if (!image) return;  // every number in use has its resource

    // The replaced bytes are let go once the request has ended the sound they started; the
    // player plays from a copy of its own, made at the request.
    std::vector<uint8_t> replaced = std::exchange(SoundBuffer, std::move(*image));
    rt::sndPlaySoundA(SoundBuffer, rt::SND_ASYNC | rt::SND_NODEFAULT | rt::SND_MEMORY);
    replaced.clear();
    replaced.shrink_to_fit();

    rt::DoEvents();
}

}  // namespace Module1
