#include "export/TextComposition.h"

#include <unicode/unorm2.h>

#include <limits>

namespace TextComposition {

QString composed(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    // Composition lengthens a text at most threefold; a text too long for ICU's int32 lengths
    // (gigabytes) goes to Qt's normalizer instead.
    constexpr qsizetype MaxLength = std::numeric_limits<int32_t>::max() / 3;
    if (U_FAILURE(status) || text.size() > MaxLength)
        return text.toString().normalized(QString::NormalizationForm_C);

    const auto length = int32_t(text.size());
    const int32_t composedLength = unorm2_spanQuickCheckYes(nfc, text.utf16(), length, &status);
    if (U_SUCCESS(status) && composedLength == length)
        return text.toString();

    status = U_ZERO_ERROR;
    QString out(3 * text.size(), Qt::Uninitialized);
    const int32_t outLength = unorm2_normalize(
        nfc, text.utf16(), length, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &status);
    if (U_FAILURE(status))
        return text.toString().normalized(QString::NormalizationForm_C);
    out.truncate(outLength);
    return out;
}

} // namespace TextComposition
