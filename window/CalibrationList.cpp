/*
 * Helpers that append and remove lines of a calibration list and set its selection afterwards.
 */
#include "CalibrationList.h"

#include "ListBox.h"

QString ListSeparator()
{
    return QString(43, u'-');
}

void AddListLine(TListBox* list, const QString& text, bool withSeparator)
{
    if (withSeparator)
        list->AddItem(ListSeparator());
    list->AddItem(text);
    list->SetItemIndex(list->Count() - 1);
}

void DeleteLastListLines(TListBox* list, int count, TListAfterDelete after)
{
    // The loop stops once the list is empty, so a count larger than the number of lines only
    // empties it.
    for (int i = 0; i < count && list->Count() > 0; ++i)
        delete list->takeItem(list->Count() - 1);
    // On an emptied list, Count() - 1 is -1, which is the same "no line" index that the
    // NoLineSelected case sets.
    list->SetItemIndex(list->Count() - 1);
    if (after == TListAfterDelete::NoLineSelected)
        list->SetItemIndex(-1);
}
