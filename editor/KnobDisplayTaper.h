#pragma once

// The gain knobs' picture taper: where in 0..1 the sprite of a value is shown. Close to the identity
// (within a quarter frame over 129 frames), symmetric about 0.5; it moves the picture, never the value.
float knobDisplayTaper(float value);
