// Drive line: any text either fails with the program's own errors, or decodes to a record
// whose line is a fixed point of decode-then-encode, with sizes inside their range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "nosleep/DiskDriveL.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    nosleep::TDiskDriveRec rec;
    try {
        nosleep::DecodeDriveLine(line, rec);
    } catch (const platform::Error&) {
        return 0;
    }
    for (const std::int64_t v : {rec.TotalSize, rec.FreeSize, rec.UsedSize})
        FUZZ_CHECK(v >= 0 && v <= nosleep::MaxDriveSize);
    const std::string encoded = nosleep::EncodeDriveLine(rec);
    nosleep::TDiskDriveRec back;
    nosleep::DecodeDriveLine(encoded, back);  // must not throw
    FUZZ_CHECK(nosleep::EncodeDriveLine(back) == encoded);
    FUZZ_CHECK(back.Drive == rec.Drive && back.VolumeName == rec.VolumeName && back.TotalSize == rec.TotalSize);
    return 0;
}
