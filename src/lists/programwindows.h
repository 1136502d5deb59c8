#pragma once

#include "listhighlight.h"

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
    PublicModule &m_state;
};
