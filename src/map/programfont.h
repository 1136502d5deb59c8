#pragma once

#include <QFont>

// The program's Japanese face: a proportional Gothic, the lists' look on every system, also used
// for the texts drawn into pictures of the map (legend, scale bar, print).
inline QFont ProgramFont()
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}
