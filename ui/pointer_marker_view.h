// A hand that follows the pointer over everything on the canvas (FingerImage),
// for pictures and recordings of scripted play, where no real pointer shows
// where a tap landed. In normal play the marker is removed at once.
#pragma once

namespace leapgrid {

class Canvas;

void BuildPointerMarker(Canvas& canvas, bool showPointer);

}  // namespace leapgrid
