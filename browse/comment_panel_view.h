// Builds the comment panel (CommentPanel) on the main canvas, hidden: the
// heading with the count, the thread, the input with its post button, the
// reload and close buttons.
#pragma once

namespace leapgrid {

class CommentPanel;
class GameObject;

CommentPanel& BuildCommentPanel(GameObject& canvas);

}  // namespace leapgrid
