// CP932 through ICU's converter.
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <memory>

#include "platform/TextFile.h"
#include "platform/TextInternals.h"

namespace platform {

namespace {

// Writes U+FFFD for every byte sequence CP932 does not define (ICU's own substitute for some
// of them is U+001A, which a trim takes for a blank) and notes that it did.
void substituteReplacement(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                           UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
    *static_cast<bool*>(const_cast<void*>(context)) = true;
    static const UChar replacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

}  // namespace

std::string detail::cp932ToUtf8(const std::string& bytes, bool& replaced)
{
    replaced = false;
    if (bytes.empty()) return {};
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open("windows-31j", &err), &ucnv_close);
    if (U_FAILURE(err)) {
        replaced = true;
        return toValidUtf8(bytes);
    }
    ucnv_setToUCallBack(conv.get(), substituteReplacement, &replaced, nullptr, nullptr, &err);
    // Every CP932 byte sequence yields at most one UTF-16 unit per byte.
    std::u16string wide(bytes.size() + 1, u'\0');
    const int32_t wlen =
        ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    if (U_FAILURE(err)) {
        replaced = true;
        return toValidUtf8(bytes);
    }
    for (int32_t i = 0; i < wlen; ++i) {
        if (wide[static_cast<size_t>(i)] == 0) {
            wide[static_cast<size_t>(i)] = 0xFFFD;
            replaced = true;
        }
    }
    int32_t ulen = 0;
    err = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &ulen, reinterpret_cast<const UChar*>(wide.data()), wlen, &err);
    std::string out(static_cast<size_t>(ulen), '\0');
    err = U_ZERO_ERROR;
    u_strToUTF8(out.data(), ulen, &ulen, reinterpret_cast<const UChar*>(wide.data()), wlen, &err);
    if (U_FAILURE(err)) {
        replaced = true;
        return toValidUtf8(bytes);
    }
    return out;
}

}  // namespace platform
