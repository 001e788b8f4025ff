// Builds the editor panel into the main scene's canvas, inactive.
//
// Layout (canvas units of the upright 1080 x 1920 reference): the tool bar
// above the level picture, the paint bar and the rotate button below it, and
// over the picture itself the paint area with the grid overlay and the
// cursor preview. Object names, for tests and the flows:
//
//   CreatMapPanel/TopBar/{BackButton, SaveButton, UndoButton, RedoButton,
//                         CopyButton, PasteButton, GridButton, PlayButton}
//   CreatMapPanel/PaintItemRoot/PaintItem_<kind> (and PaintItem_Eraser),
//       each with the children Icon, Selected and Lock
//   CreatMapPanel/RotateButton
//   CreatMapPanel/PaintArea/{Grid, CursorPreview}
#pragma once

namespace leapgrid {

class Camera;
class CreatMapPanel;
class GameObject;
class RectTransform;

namespace editor_scene {
inline constexpr const char* kPanel = "CreatMapPanel";
inline constexpr const char* kPaintArea = "PaintArea";
}  // namespace editor_scene

// Returns the panel's object. `sceneImage` is the level picture the paint
// area covers; `levelCamera` the camera that draws it. Registers the paint
// button template too.
GameObject& BuildCreatMapPanel(GameObject& canvas, RectTransform& sceneImage, Camera& levelCamera);

}  // namespace leapgrid
