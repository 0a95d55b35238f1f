// The depth order of the battle table: records sorted by x + y, back to front, so that the
// drawing in index order overlaps correctly.
#pragma once

// Sorts the visited records by x + y (whole records move; equal keys keep their order; free
// records take part with whatever position they hold), then finds `playerIndex`: the last
// alive record of type 0 (unchanged when there is none).
void SortObjectsByDepth();
