// Sound file decoding from memory, through the same virtual I/O that reads the user's files: any bytes
// either decode to a clip within the limits or are refused with a reason, and nothing is read outside
// the bytes given (AddressSanitizer watches the copy of exactly `size` bytes).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzCheck.h"
#include "platform/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A heap copy of exactly the input, so a read past its end is caught.
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size == 0 ? 1 : size]);
    if (size > 0) std::memcpy(bytes.get(), data, size);
    constexpr int rate = 48000;
    const platform::DecodedSound d = platform::decodeSoundBytes(bytes.get(), size, rate);
    if (d.problem == platform::SoundFileProblem::None) {
        FUZZ_CHECK(d.clip != nullptr);
        FUZZ_CHECK(!d.clip->samples.empty());
        FUZZ_CHECK(d.clip->rate == rate);
        FUZZ_CHECK(d.seconds > 0 && d.seconds <= platform::kSoundFileMaxSeconds + 1);
        // The resampled length follows the file's own length.
        FUZZ_CHECK(static_cast<double>(d.clip->samples.size()) <= d.seconds * rate + 2);
    } else {
        FUZZ_CHECK(d.clip == nullptr);
        FUZZ_CHECK(!d.detail.empty());
    }
    return 0;
}
