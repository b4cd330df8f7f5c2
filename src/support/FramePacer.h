#pragma once

// Optional pacing of presented frames (the --fps option). Unpaced unless a
// rate is set: pace_frame() then returns at once.
void set_frame_rate(int frames_per_second);

// Called right after each present: holds until 1/N s after the previous
// present's deadline. A deadline already past returns at once and restarts
// the schedule from now: a slow frame is not held again, and a pause or a
// slow frame is never followed by a burst.
void pace_frame();
