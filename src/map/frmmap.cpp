#include "frmmap.h"

#include "course.h"
#include "entrytext.h"
#include "numbers.h"
#include "profilefile.h"
#include "windowsettingsadapter.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("frmMap");

} // namespace

frmMap::frmMap(PublicModule &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_canvas(state, m_view)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("路線地図"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    // The arrow keys and Home reach the map whenever its window is the active one.
    setFocusPolicy(Qt::StrongFocus);
}

QMdiSubWindow *frmMap::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void frmMap::loadSettings()
{
    m_view.nMapSizeX = 2800;
    m_view.nMapSizeY = 3000;

    // One reading of the file for every key of the map's own.
    const ProfileFile profile(m_state.strIniFile);
    const bool laterRun = profile.exists();
    const ProfileFile::Snapshot settings = profile.load();
    if (laterRun) {
        m_view.nViewCenterX =
            roundAndClampToInt16(settings.readInt(kSection, QStringLiteral("nViewCenterX"), 1500));
        m_view.nViewCenterY =
            roundAndClampToInt16(settings.readInt(kSection, QStringLiteral("nViewCenterY"), 2000));
    } else if (const qint16 tokyo = FindFirstStationNo(m_state, u"東京")) {
        m_view.nViewCenterX = m_state.StationTable[tokyo].nStationX;
        m_view.nViewCenterY = m_state.StationTable[tokyo].nStationY;
    }

    // A magnification other than 1, 2, 4 or 8 can only come from a hand-edited file; it is taken
    // as 1.
    const qint64 scale = laterRun ? settings.readInt(kSection, QStringLiteral("nMapScale"), 1) : 1;
    m_state.nMapScale = IsMagnification(scale) ? qint16(scale) : 1;
    emit frameCaptionChanged(ScaleCaption(m_state));

    bDragging = false;

    if (laterRun && subWindow()) {
        WindowSettingsAdapter adapter(subWindow(), kSection);
        LoadFormSettings(m_state, adapter);
    }
    if (auto *sub = subWindow())
        sub->installEventFilter(this);
}

void frmMap::SaveSettings()
{
    if (auto *sub = subWindow()) {
        WindowSettingsAdapter settings(sub, kSection);
        SaveFormSettings(m_state, settings);
    }
}

void frmMap::SaveSettingsOnClose()
{
    SaveSettings();
    ProfileFile(m_state.strIniFile)
        .writeStrings(kSection,
                      {{QStringLiteral("nViewCenterX"), QString::number(m_view.nViewCenterX)},
                       {QStringLiteral("nViewCenterY"), QString::number(m_view.nViewCenterY)}});
}

bool frmMap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == subWindow() && event->type() == QEvent::Close) {
        if (!m_closingForExit) {
            // Closed by the user: only hidden; the view and picture stay for the map command.
            event->ignore();
            subWindow()->hide();
        }
        SaveSettingsOnClose();
        return !m_closingForExit;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMap::DrawMap()
{
    m_canvas.DrawMap();
    m_drawn = true;
    update();
}

void frmMap::DrawMapPoint(qint16 nPoint, ColorValue lFillColor)
{
    m_canvas.DrawMapPoint(nPoint, lFillColor);
    update();
}

void frmMap::DrawMapCourse(QStringView strName, QStringView strcourse, ColorValue lColor,
                           bool bOnTheCourse)
{
    m_canvas.DrawMapCourse(strName, strcourse, lColor, bOnTheCourse);
    update();
}

void frmMap::DrawMapSelectTrain(QStringView strDrawTrainCourse, ColorValue lColor)
{
    m_canvas.DrawMapSelectTrain(strDrawTrainCourse, lColor);
    update();
}

void frmMap::DrawCourseStations(QStringView strCourse)
{
    m_canvas.DrawCourseStations(strCourse);
    update();
}

void frmMap::paintEvent(QPaintEvent *event)
{
    // The window's own repaint (first showing, a new size) composes the map; any other paint
    // only shows the retained picture, which may carry the lists' drawing.
    if (!m_drawn || m_canvas.image().size() != size()) {
        m_canvas.DrawMap();
        m_drawn = true;
    }
    // One copy of the exposed part of the finished picture onto the window, nothing else.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(event->rect(), m_canvas.image(), event->rect());
}

void frmMap::resizeEvent(QResizeEvent *event)
{
    m_view.setDrawingSize(width(), height());
    QWidget::resizeEvent(event);
}

void frmMap::showEvent(QShowEvent *event)
{
    m_view.setDrawingSize(width(), height());
    m_drawn = false;
    QWidget::showEvent(event);
}

void frmMap::mousePressEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    picMap_MouseDown(event->button(), float(pos.x()), float(pos.y()),
                     event->globalPosition().toPoint());
}

void frmMap::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    mapMouseMoved(float(pos.x()), float(pos.y()));
}

void frmMap::mouseReleaseEvent(QMouseEvent *)
{
    mapMouseReleased();
}

void frmMap::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt reports the second press of a double-click as the double-click itself. It carries no
    // position of its own here: the map point is the one of the press before it.
    Q_UNUSED(event);
    centreOnDoubleClick();
}

void frmMap::picMap_MouseDown(Qt::MouseButton button, float X, float Y, QPoint globalPos)
{
    nDragX = X;
    nDragY = Y;
    if (button == Qt::RightButton) {
        if (m_popupMenu)
            m_popupMenu->popup(globalPos);
        return;
    }
    const qint16 station = HitTestStation(m_state, m_view, X, Y);
    if (station != 0) {
        emit stationPressed(station);
        return;
    }
    bDragging = true;
}

void frmMap::mapMouseMoved(float X, float Y)
{
    const qint16 station = HitTestStation(m_state, m_view, X, Y);
    if (station != m_toolTipStation) {
        // A tip already on screen stays until it is hidden: leaving a station for empty map in
        // one move must not leave its name behind.
        if (station == 0)
            QToolTip::hideText();
        m_toolTipStation = station;
        setToolTip(station != 0 ? m_state.StationTable[station].strStationName : QString());
    }
    if (bDragging) {
        m_view.nDragOffsetX = X - nDragX;
        m_view.nDragOffsetY = Y - nDragY;
        DrawMap();
    }
}

void frmMap::mapMouseReleased()
{
    m_view.nDragOffsetX = 0;
    m_view.nDragOffsetY = 0;
    bDragging = false;
    // The centre takes the middle of the picture now on screen.
    m_view.nViewCenterX =
        qint16(roundHalfEven(m_state.nViewLeft + (m_state.nViewRight - m_state.nViewLeft) / 2.0));
    m_view.nViewCenterY =
        qint16(roundHalfEven(m_state.nViewTop + (m_state.nViewBottom - m_state.nViewTop) / 2.0));
}

void frmMap::centreOnDoubleClick()
{
    const MapPoint point = ScreenToMap(m_state, m_view, nDragX, nDragY);
    if (HitTestStation(m_state, m_view, nDragX, nDragY) != 0)
        return;
    SetMapCenter(m_state, m_view, point.x, point.y);
    DrawMap();
}

void frmMap::wheelEvent(QWheelEvent *event)
{
    event->accept();
    constexpr int kNotch = 120; // one notch of a common mouse wheel, in eighths of a degree
    // Three notches go from one end of the magnifications to the other; a larger angle (which
    // only a synthetic event reports) is cut so that adding it to what is left cannot overflow.
    const int delta = std::clamp(event->angleDelta().y(), -8 * kNotch, 8 * kNotch);
    if (delta == 0 || bDragging)
        return;
    // A turn the other way starts afresh rather than paying back what the last one left.
    if ((delta > 0) != (m_wheelAngle > 0))
        m_wheelAngle = 0;
    m_wheelAngle += delta;
    const int notches = m_wheelAngle / kNotch;
    if (notches == 0)
        return;
    m_wheelAngle -= notches * kNotch;
    const QPointF pos = event->position();
    zoomByWheel(notches, pos.x(), pos.y());
}

void frmMap::zoomByWheel(int notches, double X, double Y)
{
    const qint16 oldScale = m_state.nMapScale;
    qint16 newScale = oldScale;
    for (int step = notches > 0 ? 1 : -1; notches != 0; notches -= step) {
        const qint16 next = StepScale(newScale, step);
        if (next == 0)
            break;
        newScale = next;
    }
    if (newScale == oldScale)
        return; // beyond 8 or below 1: as the menu commands at their limits, nothing happens
    const MapPoint centre = CenterKeepingPoint(m_view, oldScale, newScale, X, Y);
    m_state.nMapScale = newScale;
    SetMapCenter(m_state, m_view, centre.x, centre.y);
    emit frameCaptionChanged(ScaleCaption(m_state));
    DrawMap();
}

void frmMap::keyPressEvent(QKeyEvent *event)
{
    const double fraction = event->modifiers().testFlag(Qt::ShiftModifier) ? 1.0 : 0.25;
    switch (event->key()) {
    case Qt::Key_Left:
        moveViewBy(-1, 0, fraction);
        break;
    case Qt::Key_Right:
        moveViewBy(1, 0, fraction);
        break;
    case Qt::Key_Up:
        moveViewBy(0, -1, fraction);
        break;
    case Qt::Key_Down:
        moveViewBy(0, 1, fraction);
        break;
    case Qt::Key_Home:
        centreOnSelection();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void frmMap::moveViewBy(int dx, int dy, double fraction)
{
    if (bDragging)
        return;
    const MapPoint centre = CenterMovedBy(m_state, m_view, dx, dy, fraction);
    SetMapCenter(m_state, m_view, centre.x, centre.y);
    DrawMap();
}

void frmMap::centreOnSelection()
{
    if (bDragging)
        return;
    // The point a list's double-click or the search centres the same pick on.
    std::optional<QPoint> centre;
    if (m_state.nSelectStation != 0)
        centre = EntryMapPoint(m_state, ListWindow::Station, m_state.nSelectStation);
    else if (m_state.nSelectRoute != 0)
        centre = EntryMapPoint(m_state, ListWindow::Route, m_state.nSelectRoute);
    else if (m_state.nSelectTrain != 0)
        centre = EntryMapPoint(m_state, ListWindow::Train, m_state.nSelectTrain);
    if (centre) {
        SetMapCenter(m_state, m_view, qint16(centre->x()), qint16(centre->y()));
        DrawMap();
    }
}
