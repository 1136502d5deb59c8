#pragma once

#include <QStringView>

#include <optional>

// Every conversion of a floating-point value to an integer in Quelbrin rounds to the nearest
// integer with exact halves going to the even neighbour (400.5 -> 400, 401.5 -> 402), so that
// positions computed here match the ones stored data and tests were made with.
double roundHalfEven(double value);

// The value rounded half to even when it fits into 16 bits; nothing otherwise (NaN included).
// For data fields, where a value that does not fit is an error.
std::optional<qint16> roundToInt16(double value);

// The value rounded half to even and held at the 16-bit limits; NaN gives 0. For values that
// must always give a usable number: the view's screen and map values, a hand-edited setting, a
// list's "No." cell.
qint16 roundAndClampToInt16(double value);

// Reads a decimal number the way data fields are read: blanks at the start are skipped, the
// longest leading decimal number (optional sign, digits, optional fraction) is taken, and text
// that does not begin with a number counts as 0.
double leadingDecimal(QStringView text);
