#pragma once

// exiv2 0.27 as the program uses it. Its API hands out std::auto_ptr, so the deprecation warning stays off
// in the files that include this (they are the ones that call it). Any thread.

#if defined (__GNUC__)
 #pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
#include <exiv2/exiv2.hpp>

#include <mutex>

/** Silences exiv2's log, which would otherwise print warnings about damaged camera data to the console.
    The level is exiv2's one global setting; it is set once per process.
*/
inline void muteExiv2Log()
{
    static std::once_flag once;
    std::call_once (once, [] { Exiv2::LogMsg::setLevel (Exiv2::LogMsg::mute); });
}
