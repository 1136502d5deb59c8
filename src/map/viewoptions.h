#pragma once

#include "listhighlight.h"
#include "mapview.h"

#include <QCommandLineOption>
#include <QString>

#include <optional>
#include <utility>

class QCommandLineParser;
struct PublicModule;

// What the command line asks of the view: a pick, a centre, a magnification. Each is optional.
struct ViewRequest
{
    ListWindow pickKind = ListWindow::Station;
    qint16 pick = 0;                // table index; 0 for no pick
    std::optional<MapPoint> center; // map pixels
    qint16 scale = 0;               // 1, 2, 4 or 8; 0 when not given

    bool empty() const { return pick == 0 && !center && scale == 0; }
};

// Two integers joined by `separator` ("1280x800", "1681,2082"), blanks around each allowed;
// nothing for any other text.
std::optional<std::pair<int, int>> ParseIntegerPair(const QString &text, QChar separator);

// The options that open the map on a pick, shared by every program that takes them so that
// their names, values and messages never drift apart:
//   --station N|NAME, --route N|NAME, --train N|NAME (a table index or an exact name; at most
//   one of the three), --center X,Y (map pixels), --scale 1|2|4|8.
// The messages are plain English for standard error; the caller adds the program's name.
class ViewOptions
{
public:
    // Adds the options to the parser. The two texts say what a missing centre and magnification
    // fall back to in this program.
    ViewOptions(QCommandLineParser &parser, const QString &centerDefault,
                const QString &scaleDefault);

    // Checks what needs no data: at most one pick, the centre's form and range, the scale.
    // Returns the message of the first fault, or an empty string.
    QString checkValues(const QCommandLineParser &parser) const;

    // The request against the data read: a pick by index must be in its table and a pick by
    // name must name a row exactly (the first row of that name). Call after checkValues() found
    // no fault. Returns the message of a fault ("no such train: …"), or an empty string.
    QString read(const QCommandLineParser &parser, const PublicModule &state,
                 ViewRequest &request) const;

private:
    QCommandLineOption m_station;
    QCommandLineOption m_route;
    QCommandLineOption m_train;
    QCommandLineOption m_center;
    QCommandLineOption m_scale;
};
