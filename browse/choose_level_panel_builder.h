// Builds the level browser into the main scene's canvas, inactive, with the
// three item templates it fills its grids from.
//
// Object names, for tests and the flows (all under ChooseLevelPanel/):
//   Title, BackButton, LeftArrow, RightArrow, ConfirmButton
//   LevelItemRoot/Item_<i>         children Picture, LevelIndex, Lock, Ok
//   CreatorLevelItemRoot/Item_<i>  children Picture, Title, IdText, Ok, Uploaded, Completed
//   RankItemRoot/Item_<i>          children Picture, RankText, CreatorText, Ok
//   DefaultMapRoot
//   NetMapRoot/{RefreshRandomLevelButton, RankButton, FindButton}
//   RankMapRoot/{RefreshRankButton, RankCommentButton}
//   NetLevelDetail/{CreatorText, LikeButton, DislikeButton, CommentButton}
//   CreatorMapRoot/{PassedText, LikeText, CreatorNewButton, EditButton, DeleteButton,
//                   UploadButton, ChangeLevelTitlePanelButton, CreatorCommentButton}
//   ChangeLevelTitlePanel/Box/{LevelTitleInput, ChangeLevelTitleButton, CloseButton}
#pragma once

namespace leapgrid {

class ChooseLevelPanel;
class GameObject;

ChooseLevelPanel& BuildChooseLevelPanel(GameObject& canvas);

}  // namespace leapgrid
