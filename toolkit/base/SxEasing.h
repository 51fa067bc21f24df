#pragma once

// The easing curves behind every motion of the interface. Any thread (pure function).

/** The eighteen curves, by the number callers pass to computeEasedValue and EaseComponentAnimator. */
enum SxEasingType
{
    easeSineIn = 0,       easeSineOut,      easeSineInOut,
    easeQuadraticIn,      easeQuadraticOut, easeQuadraticInOut,
    easeCircularIn,       easeCircularOut,  easeCircularInOut,
    easeBackIn,           easeBackOut,      easeBackInOut,
    easeElasticIn,        easeElasticOut,   easeElasticInOut,
    easeBounceIn,         easeBounceOut,    easeBounceInOut,
    numEasingTypes
};

/** The value of curve `type` at time t (0 <= t <= duration), running from begin at t = 0 to
    begin + change at t = duration, in the caller's units (the animator passes milliseconds and pixels or
    alpha). The back curves overshoot, the elastic ones swing around the end.

    Single precision throughout. A type outside 0 to 17 gives 0 (not begin); a duration of 0 or less gives
    begin + change, so no curve ever divides by zero.
*/
float computeEasedValue (int type, float t, float begin, float change, float duration);
