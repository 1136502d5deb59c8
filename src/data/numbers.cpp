#include "numbers.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

double roundHalfEven(double value)
{
    // nearbyint rounds in the current rounding mode, which is round-to-nearest-even unless a
    // program changes it; Quelbrin never does.
    return std::nearbyint(value);
}

std::optional<qint16> roundToInt16(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<qint16>::min() &&
          rounded <= std::numeric_limits<qint16>::max()))
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

qint16 roundAndClampToInt16(double value)
{
    const double rounded = roundHalfEven(value);
    if (std::isnan(rounded))
        return 0;
    return qint16(std::clamp(rounded, -32768.0, 32767.0));
}

double leadingDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    qsizetype digitCount = i - digitsStart;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        digitCount += i - fractionStart;
    }
    if (digitCount == 0)
        return 0.0;
    // Only ASCII characters were accepted above, so the Latin-1 form is exact.
    return text.mid(start, i - start).toString().toDouble();
}
