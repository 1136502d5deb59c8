#pragma once

#include <QStringView>

#include <algorithm>
#include <array>

// The kind of a Shinkansen train, as the train file writes it; a route whose name ends in it is a
// Shinkansen line, drawn wider and used only by Shinkansen trains.
inline constexpr QStringView kShinkansen = u"新幹線";

// Every kind a train may be of.
inline constexpr std::array<QStringView, 3> kTrainKinds = {kShinkansen, u"寝台特急", u"特急"};

inline bool IsTrainKind(QStringView kind)
{
    return std::find(kTrainKinds.begin(), kTrainKinds.end(), kind) != kTrainKinds.end();
}
