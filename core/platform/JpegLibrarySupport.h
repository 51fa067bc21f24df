#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

/**
    What the JPEG decoder and encoder share around libjpeg: its errors end the job by a jump back to the
    caller's setjmp, and its messages are not shown (warnings such as a premature end of data are
    recovered from, and the recovered picture is what the reader hands out).

    Thread: any (one manager per job).
*/
struct JpegErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] inline void jumpOnJpegError (j_common_ptr cinfo)
{
    std::longjmp (reinterpret_cast<JpegErrorManager*> (cinfo->err)->jump, 1);
}

/** Sets the manager up as above and answers the pointer to give the job's `err`; the caller still
    calls setjmp (errors.jump) itself, in the function that runs the job.
*/
inline jpeg_error_mgr* makeQuietJumpingErrors (JpegErrorManager& errors)
{
    auto* pub = jpeg_std_error (&errors.pub);
    pub->error_exit = jumpOnJpegError;
    pub->output_message = [] (j_common_ptr) {};
    pub->emit_message = [] (j_common_ptr, int) {};
    return pub;
}
