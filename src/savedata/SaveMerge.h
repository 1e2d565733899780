// The merge of a save with what other programs saved to the same data file meanwhile.
#pragma once

#include "savedata/SavedFields.h"

// The values to write when the file now holds onDisk, this program last read or wrote
// lastSaved, and holds mine: this program's changes since lastSaved applied to onDisk, by
// each field's rule in the saved-field list. Counts and totals add what this program
// counted; its new score-table entries are inserted by the table's rule; options and
// patterns take this program's value where it changed them, the initials where it changed
// them or played. A table this program did
// more to than insert entries (a clear) is taken as this program has it, and so are the
// statistics of a game it cleared. Where onDisk equals lastSaved the answer is mine.
SavedFields MergeSaves(const SavedFields& onDisk, const SavedFields& lastSaved,
                       const SavedFields& mine);
