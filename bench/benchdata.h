#pragma once

// The data the benchmarks draw: the bundled data, loaded once per program, and the heaviest
// train in it to select.

#include "publicmodule.h"
#include "startup.h"

#include <cstdio>
#include <cstdlib>

namespace benchdata {

// The bundled data, read once; the program ends if they cannot be read.
inline PublicModule &bundledData()
{
    static PublicModule state = [] {
        PublicModule loaded;
        if (!RunStartup(loaded, GetAppPath(), [](const QString &, const QString &text) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
            }))
            std::exit(1);
        return loaded;
    }();
    return state;
}

// The train whose running section has the most items: the heaviest selection to draw.
inline qint16 longestTrain(const PublicModule &state)
{
    qint16 best = 0;
    qsizetype most = -1;
    for (qint16 i = 1; i <= state.nTrainCount; ++i) {
        const qsizetype items = state.TrainTable[std::size_t(i)].strTrainCourse.count(u'～');
        if (items > most) {
            most = items;
            best = i;
        }
    }
    return best;
}

} // namespace benchdata
