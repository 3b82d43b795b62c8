// Drawing inside the panes of the window last laid out: item rows, the
// highlighted item, the border indicators and the counter. Shared by the
// window layout and the list run; not part of the public interface.
#pragma once

#include "toolkit/list.h"
#include "toolkit/window.h"

namespace toolkit {

// The pane's entry in pane_rects (pane indexes other than 1 and 2 stop the
// program as a broken window definition).
pane_rect& rect_of(const list_pane& pane);

// Makes the pane's item area the output window.
void select_item_area(const list_pane& pane);

// The text of an item, asking the callback for that item alone when it is
// absent; never null.
const char* item_text(list_pane& pane, int item);

// Every visible row: items in their mark colours, rows below the last item
// blank in the empty colour.
void draw_pane_items(list_pane& pane);

// One visible item, highlighted or in its normal (mark) colour.
void draw_pane_item(list_pane& pane, int item, bool highlighted);

// The indicators and, with a highlight, the counter in the pane's borders.
void draw_pane_indicators(const list_pane& pane);

}  // namespace toolkit
