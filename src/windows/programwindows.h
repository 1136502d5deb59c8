#pragma once

#include "listhighlight.h"

#include <QPoint>
#include <QStringView>

#include <functional>

struct PublicModule;
class frmMap;
class frmInfoList;
class frmInfoStation;
class frmInfoRoute;
class frmInfoTrain;

// The child windows of a run and what links them: the map window and the three lists. The frame
// creates the windows and fills this in; every window and dialog that reaches another one does so
// through it, so that no window keeps its own pointer to each of the others.
class ProgramWindows : public ListHighlight
{
public:
    explicit ProgramWindows(PublicModule &state) : m_state(state) {}

    PublicModule &state() const { return m_state; }

    frmMap *map = nullptr;
    frmInfoStation *station = nullptr;
    frmInfoRoute *route = nullptr;
    frmInfoTrain *train = nullptr;

    // The list window of a kind; null before the frame made it.
    frmInfoList *list(ListWindow kind) const;

    // The selection index of a kind in the shared state.
    qint16 &selectionIndex(ListWindow kind);

    // Making a station, route or train the program's only pick. All three store the index
    // after clearing the other two; they differ in what they draw.
    //
    // As a list does: draws the old pick back in the normal colours and resets the station
    // points, stores the index, then draws the new pick and sets the map's caption.
    void pick(ListWindow kind, qint16 n);
    // As the search does: stores the index, centres the map on the entry, draws a station's
    // point at once, selects the entry's row in its list and sets the map's caption. A route or
    // train shows when the map is next drawn.
    void pickAndCentre(ListWindow kind, qint16 n);
    // As the station dialog does: stores the index, selects the entry's row in its list and
    // sets the map's caption; the map shows the pick when it is next drawn.
    void pickForNextDraw(ListWindow kind, qint16 n);

    // Centres the map on a map point; while no dialog is open also brings the map forward and
    // redraws it.
    void centreMap(QPoint point);

    // Switches the grid of one list to show its selection always and the other two to never:
    // the list that holds the selection shows it.
    void HighlightOnly(ListWindow kind);
    void SetListHighlightMode(ListWindow kind, HighlightMode mode) override;

    // Draws the old selection back in the normal colours and every station point in the
    // unselected colour. Run before a new selection is stored, while the indices still name the
    // old one.
    void ClearSelectHighlight();
    // Every station point in the unselected colour, in index order.
    void ResetStationPoints();

    // Shows the map window, brings it to the front and gives it the focus (no redraw).
    void showMapInFront();

    // Sets the map window's caption after "路線地図 - ".
    void setMapCaption(QStringView text);

    // Opens the help topic of a context number; set by the frame, may be empty in tests.
    std::function<void(int contextId)> showHelpTopic;

private:
    // Selects the entry's row in its list, when the list shows it.
    void selectListRow(ListWindow kind, qint16 n);

    PublicModule &m_state;
};
