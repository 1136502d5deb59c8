/*
 * Selects one whole row: current and end row match, spanning column 1 to the last.
 */
#include "selectgridrow.h"

#include "listgrid.h"

void SelectGridRow(ListGrid &grid, int row)
{
    grid.setCurrentRow(row);
    grid.setEndRow(row);
    grid.setCurrentColumn(1);
    grid.setEndColumn(grid.columnCount() - 1);
    grid.setTopRow(row);
}
