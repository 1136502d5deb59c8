#pragma once

class ListGrid;

// Selects a grid row from column 1 to the last column and scrolls it to the top.
void SelectGridRow(ListGrid &grid, int row);
