// The lists of the calibration wizards: one line per stored value, the
// output wizard's steps apart by separator lines.
#pragma once

#include <QString>

class TListBox;

// The line between two steps of a list: 43 "-".
QString ListSeparator();

// Appends text, after a separator line when withSeparator, then selects the
// last line, which brings it into view.
void AddListLine(TListBox* list, const QString& text, bool withSeparator);

// What stays selected once DeleteLastListLines has brought the last
// remaining line into view: no line, or that line.
enum class TListAfterDelete { NoLineSelected, LastLineSelected };

// Deletes the last count lines (deleting from an empty list does nothing),
// then selects the last remaining line, which brings it into view, and with
// NoLineSelected clears the selection again.
void DeleteLastListLines(TListBox* list, int count, TListAfterDelete after);
