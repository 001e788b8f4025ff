/*
 * Builds four panels on the canvas and stores the address of each in the UI manager, through which
 * other code then reaches them; the comment panel is among them, beside the favourites and
 * collection panels.
 */
#include "browse/online_panels_view.h"

#include "browse/comment_panel.h"
#include "browse/comment_panel_view.h"
#include "browse/add_level_to_favorite_panel.h"
#include "browse/choose_favorite_panel.h"
#include "browse/collection_panel.h"
#include "browse/collection_panels_view.h"
#include "browse/favorite_panels_view.h"
#include "platform/core/game_object.h"
#include "ui/ui_manager.h"

namespace leapgrid {

void BuildOnlinePanels(GameObject& canvas, UiManager& ui) {
  ui.chooseFavoritePanel = &BuildChooseFavoritePanel(canvas);
  ui.addLevelToFavoritePanel = &BuildAddLevelToFavoritePanel(canvas);
  ui.collectionPanel = &BuildCollectionPanel(canvas);
  ui.commentPanel = &BuildCommentPanel(canvas);
}

}  // namespace leapgrid
