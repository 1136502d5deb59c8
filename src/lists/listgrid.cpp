#include "listgrid.h"

#include "formsettings.h"
#include "logicaldpi.h"
#include "numbers.h"
#include "programfont.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The colours of the grid's parts.
const QColor kOutsideCells(0x80, 0x80, 0x80);
const QColor kGridLines(0xC0, 0xC0, 0xC0);
const QColor kFixedLines(0x00, 0x00, 0x00);

Qt::Alignment toQt(CellAlignment alignment, const QString &text)
{
    switch (alignment) {
    case CellAlignment::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlignment::Center:
        return Qt::AlignCenter;
    case CellAlignment::Default:
        break;
    }
    // The grid's own alignment: numbers to the right, text to the left.
    double number = 0;
    return (IsNumericCell(text, &number) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Cells without Qt's focus frame: the grid shows its own selection, and a frame around a cell
// of its own choosing would only confuse.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

// The table view with its geometry update reachable, so that a scroll position can be set
// before the grid is first shown.
class GridTableView : public QTableView
{
public:
    using QTableView::QTableView;
    using QTableView::updateGeometries;
};

} // namespace

// Shows the grid's cells: data cells as items, row 0 as the horizontal header, column 0 as the
// vertical header. Selection colours come from the grid, not from Qt's selection model.
class ListGridModel : public QAbstractTableModel
{
public:
    explicit ListGridModel(ListGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(m_grid->m_cells.rowCount() - 1, 0);
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(m_grid->m_cells.columnCount() - 1, 0);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row() + 1;
        const int column = index.column() + 1;
        switch (role) {
        case Qt::DisplayRole:
            return m_grid->m_cells.text(row, column);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                toQt(m_grid->m_cells.alignment(row, column), m_grid->m_cells.text(row, column)));
        case Qt::BackgroundRole:
            return m_grid->palette().color(m_grid->isSelected(row, column) ? QPalette::Highlight
                                                                           : QPalette::Window);
        case Qt::ForegroundRole:
            return m_grid->palette().color(
                m_grid->isSelected(row, column) ? QPalette::HighlightedText : QPalette::WindowText);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const int row = orientation == Qt::Horizontal ? 0 : section + 1;
        const int column = orientation == Qt::Horizontal ? section + 1 : 0;
        if (role == Qt::DisplayRole)
            return m_grid->m_cells.text(row, column);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                toQt(m_grid->m_cells.alignment(row, column), m_grid->m_cells.text(row, column)));
        return {};
    }

    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    ListGrid *m_grid;
};

ListGrid::ListGrid(QWidget *parent)
    : QWidget(parent), m_model(new ListGridModel(this)), m_view(new GridTableView(this))
{
    setObjectName(QStringLiteral("grdInfo"));
    QFont gridFont = ProgramFont();
    gridFont.setPointSize(9);
    setFont(gridFont);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_view->setModel(m_model);
    m_view->setItemDelegate(new CellDelegate(m_view));
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setWordWrap(false);
    m_view->setTabKeyNavigation(false);
    // Outside the cells the viewport shows its base colour; cells paint their own.
    QPalette viewPalette = m_view->palette();
    viewPalette.setColor(QPalette::Base, kOutsideCells);
    m_view->setPalette(viewPalette);
    // Fixed cells in the button face with black lines between them, like the title row of a
    // printed table; the data cells' lines light grey.
    m_view->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }"
                                         "QHeaderView::section { background-color: palette(button);"
                                         " border: 0px; border-right: 1px solid %2;"
                                         " border-bottom: 1px solid %2; padding: 0px 2px; }")
                              .arg(kGridLines.name(), kFixedLines.name()));

    QHeaderView *titles = m_view->horizontalHeader();
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setMinimumSectionSize(0);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    connect(titles, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // A column the user resized keeps its new width in twips.
        const int column = section + 1;
        if (m_titlePressed)
            m_columnResized = true;
        if (column < int(m_columnWidths.size()) && size != pixelsX(m_columnWidths[column]))
            m_columnWidths[column] = int(PixelsToTwips(size, LogicalDpiX(*this)));
    });
    QHeaderView *numbers = m_view->verticalHeader();
    numbers->setSectionsClickable(false);
    numbers->setHighlightSections(false);
    numbers->setSectionResizeMode(QHeaderView::Fixed);
    numbers->setMinimumSectionSize(1);

    m_corner = m_view->findChild<QAbstractButton *>();
    if (m_corner)
        m_corner->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    titles->viewport()->installEventFilter(this);
    numbers->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);

    // A data row a little higher than the text; the lists make the title row 1.5 times as high.
    const int textHeight = QFontMetrics(gridFont).height() + 4;
    m_dataRowHeight = int(PixelsToTwips(textHeight, LogicalDpiY(*this)));
    m_titleRowHeight = m_dataRowHeight;
    applyRowHeights();
}

ListGrid::~ListGrid() = default;

int ListGrid::pixelsX(int twips) const
{
    return TwipsToPixels(twips, LogicalDpiX(*this));
}

int ListGrid::pixelsY(int twips) const
{
    return TwipsToPixels(twips, LogicalDpiY(*this));
}

void ListGrid::clear()
{
    m_cells.clear();
    refreshAll();
}

int ListGrid::rowCount() const
{
    return m_cells.rowCount();
}

int ListGrid::columnCount() const
{
    return m_cells.columnCount();
}

void ListGrid::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_cells.rowCount())
        return;
    m_cells.resize(rows, m_cells.columnCount());
    m_model->reset();
    for (int column = 0; column < columnCount(); ++column)
        applyColumnWidth(column);
    // A selection beyond the last row moves onto it.
    const int last = std::max(rows - 1, 0);
    if (m_row > last || m_endRow > last)
        setSelection(std::min(m_row, last), m_column, std::min(m_endRow, last), m_endColumn);
}

void ListGrid::setColumnCount(int columns)
{
    columns = std::max(columns, 0);
    if (columns == m_cells.columnCount())
        return;
    m_cells.resize(m_cells.rowCount(), columns);
    m_columnWidths.resize(std::size_t(columns), 1000);
    m_model->reset();
    for (int column = 0; column < columns; ++column)
        applyColumnWidth(column);
    const int last = std::max(columns - 1, 0);
    if (m_column > last || m_endColumn > last)
        setSelection(m_row, std::min(m_column, last), m_endRow, std::min(m_endColumn, last));
}

void ListGrid::setCurrentRow(int row)
{
    if (row >= 0 && row < rowCount())
        setSelection(row, m_column, row, m_endColumn);
}

void ListGrid::setCurrentColumn(int column)
{
    if (column >= 0 && column < columnCount())
        setSelection(m_row, column, m_endRow, column);
}

void ListGrid::setEndRow(int row)
{
    if (row >= 0 && row < rowCount())
        setSelection(m_row, m_column, row, m_endColumn);
}

void ListGrid::setEndColumn(int column)
{
    if (column >= 0 && column < columnCount())
        setSelection(m_row, m_column, m_endRow, column);
}

void ListGrid::setSelection(int row, int column, int endRow, int endColumn)
{
    if (row == m_row && column == m_column && endRow == m_endRow && endColumn == m_endColumn)
        return;
    m_row = row;
    m_column = column;
    m_endRow = endRow;
    m_endColumn = endColumn;
    refreshAll();
    emit selectionChanged();
}

bool ListGrid::isSelected(int row, int column) const
{
    if (m_highlight != HighlightMode::Always || row < 1 || column < 1)
        return false;
    return row >= std::min(m_row, m_endRow) && row <= std::max(m_row, m_endRow) &&
           column >= std::min(m_column, m_endColumn) && column <= std::max(m_column, m_endColumn);
}

int ListGrid::topRow() const
{
    return m_view->verticalScrollBar()->value() + 1;
}

void ListGrid::setTopRow(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    // The scroll range may not know the present size yet when the grid is hidden.
    static_cast<GridTableView *>(m_view)->updateGeometries();
    m_view->verticalScrollBar()->setValue(row - 1);
}

QString ListGrid::cellText(int row, int column) const
{
    return m_cells.text(row, column);
}

void ListGrid::setCellText(int row, int column, const QString &text)
{
    m_cells.setText(row, column, text);
    refreshAll();
}

void ListGrid::setCellAlignment(int row, int column, CellAlignment alignment)
{
    m_cells.setAlignment(row, column, alignment);
    refreshAll();
}

void ListGrid::refreshAll()
{
    // Cells are read at paint time, so one coalesced repaint shows any number of changes.
    m_view->viewport()->update();
    m_view->horizontalHeader()->viewport()->update();
    m_view->verticalHeader()->viewport()->update();
    if (m_corner)
        m_corner->update();
}

int ListGrid::columnWidth(int column) const
{
    return column >= 0 && column < int(m_columnWidths.size()) ? m_columnWidths[column] : 0;
}

void ListGrid::setColumnWidth(int column, int twips)
{
    if (column < 0 || column >= int(m_columnWidths.size()))
        return;
    m_columnWidths[column] = std::max(twips, 0);
    applyColumnWidth(column);
}

void ListGrid::applyColumnWidth(int column)
{
    const int pixels = pixelsX(m_columnWidths[column]);
    if (column == 0)
        m_view->verticalHeader()->setFixedWidth(pixels);
    else
        m_view->setColumnWidth(column - 1, pixels);
}

int ListGrid::rowHeight(int row) const
{
    return row == 0 ? m_titleRowHeight : m_dataRowHeight;
}

void ListGrid::setRowHeight(int row, int twips)
{
    if (row < 0)
        return;
    (row == 0 ? m_titleRowHeight : m_dataRowHeight) = std::max(twips, 15);
    applyRowHeights();
}

void ListGrid::applyRowHeights()
{
    m_view->horizontalHeader()->setFixedHeight(pixelsY(m_titleRowHeight));
    m_view->verticalHeader()->setDefaultSectionSize(pixelsY(m_dataRowHeight));
}

bool ListGrid::isColumnVisible(int column) const
{
    if (column == 0)
        return columnCount() > 0;
    if (column < 1 || column >= columnCount())
        return false;
    // Worked out from the grid's own size rather than the viewport's, which a hidden grid has
    // not laid out yet.
    const QHeaderView *titles = m_view->horizontalHeader();
    const int frame = m_view->frameWidth() * 2;
    const int available = width() - frame - pixelsX(m_columnWidths[0]);
    const int left = titles->sectionPosition(column - 1) - m_view->horizontalScrollBar()->value();
    return left < available && left + titles->sectionSize(column - 1) > 0;
}

void ListGrid::setHighlightMode(HighlightMode mode)
{
    if (mode == m_highlight)
        return;
    m_highlight = mode;
    refreshAll();
}

void ListGrid::sortByCurrentColumn(bool descending)
{
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    m_cells.sortRows(m_column, descending, collator);
    refreshAll();
}

std::pair<int, int> ListGrid::cellAt(QObject *widget, QPoint pos) const
{
    const QHeaderView *titles = m_view->horizontalHeader();
    const QHeaderView *numbers = m_view->verticalHeader();
    auto dataRow = [&](int y) {
        const int row = m_view->rowAt(y);
        return row < 0 ? -1 : row + 1;
    };
    auto dataColumn = [&](int x) {
        const int column = m_view->columnAt(x);
        return column < 0 ? -1 : column + 1;
    };
    if (widget == m_corner)
        return {0, 0};
    if (widget == titles->viewport())
        return {0, dataColumn(pos.x())};
    if (widget == numbers->viewport())
        return {dataRow(pos.y()), 0};
    return {dataRow(pos.y()), dataColumn(pos.x())};
}

std::pair<QWidget *, QPoint> ListGrid::cellPoint(int row, int column) const
{
    QHeaderView *titles = m_view->horizontalHeader();
    QHeaderView *numbers = m_view->verticalHeader();
    if (row == 0 && column == 0)
        return {m_corner, m_corner ? m_corner->rect().center() : QPoint()};
    const int x = column == 0 ? numbers->width() / 2
                              : m_view->columnViewportPosition(column - 1) +
                                    m_view->columnWidth(column - 1) / 2;
    const int y = row == 0 ? titles->height() / 2
                           : m_view->rowViewportPosition(row - 1) + m_view->rowHeight(row - 1) / 2;
    if (row == 0)
        return {titles->viewport(), QPoint(x, y)};
    if (column == 0)
        return {numbers->viewport(), QPoint(x, y)};
    return {m_view->viewport(), QPoint(x, y)};
}

void ListGrid::moveCurrentRow(int row)
{
    if (rowCount() < 2)
        return;
    row = std::clamp(row, 1, rowCount() - 1);
    setSelection(row, m_column, row, m_endColumn);
    m_view->scrollTo(m_model->index(row - 1, std::max(m_column - 1, 0)));
}

void ListGrid::paintCorner(QWidget *corner)
{
    // Drawn like the header sections beside it: button face, black lines right and below.
    QPainter painter(corner);
    const QRect area = corner->rect();
    painter.fillRect(area, palette().color(QPalette::Button));
    painter.setPen(kFixedLines);
    painter.drawLine(area.topRight(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.setPen(palette().color(QPalette::ButtonText));
    const QString title = m_cells.text(0, 0);
    painter.drawText(area.adjusted(2, 0, -2, 0), int(toQt(m_cells.alignment(0, 0), title)), title);
}

bool ListGrid::eventFilter(QObject *watched, QEvent *event)
{
    const bool onHeader = watched == m_view->horizontalHeader()->viewport() ||
                          watched == m_view->verticalHeader()->viewport();
    const bool onCells = watched == m_view->viewport() || watched == m_corner || onHeader;

    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner(m_corner);
        return true;
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int page =
            std::max(m_view->viewport()->height() / std::max(pixelsY(m_dataRowHeight), 1) - 1, 1);
        switch (key->key()) {
        case Qt::Key_Up:
            moveCurrentRow(m_row - 1);
            return true;
        case Qt::Key_Down:
            moveCurrentRow(m_row + 1);
            return true;
        case Qt::Key_PageUp:
            moveCurrentRow(m_row - page);
            return true;
        case Qt::Key_PageDown:
            moveCurrentRow(m_row + page);
            return true;
        case Qt::Key_Home:
            moveCurrentRow(1);
            return true;
        case Qt::Key_End:
            moveCurrentRow(rowCount() - 1);
            return true;
        default:
            return false;
        }
    }
    if (!onCells)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        std::tie(m_mouseRow, m_mouseColumn) = cellAt(watched, mouse->position().toPoint());
        m_view->setFocus(Qt::MouseFocusReason);
        emit mouseDown(mouse->button());
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_pressWasDoubleClick = true;
            emit dblClick();
            return !onHeader;
        }
        m_pressWasDoubleClick = false;
        m_titlePressed = onHeader;
        m_columnResized = false;
        if (mouse->button() == Qt::LeftButton && m_mouseRow >= 1) {
            m_dragging = true;
            setSelection(m_mouseRow, 1, m_mouseRow, columnCount() - 1);
        }
        return !onHeader;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        std::tie(m_mouseRow, m_mouseColumn) = cellAt(watched, mouse->position().toPoint());
        if (m_dragging && m_mouseRow >= 1 && m_mouseRow != m_endRow)
            setEndRow(m_mouseRow);
        return !onHeader;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        std::tie(m_mouseRow, m_mouseColumn) = cellAt(watched, mouse->position().toPoint());
        m_dragging = false;
        const bool afterDoubleClick = m_pressWasDoubleClick;
        m_pressWasDoubleClick = false;
        // A release that ends a column resize on the title row is not a click.
        const bool resizing = m_columnResized;
        m_titlePressed = false;
        m_columnResized = false;
        if (!afterDoubleClick && !resizing)
            emit click();
        return !onHeader;
    }
    default:
        return false;
    }
}
