#include "../ScreenSegment.h"

#include <allegro.h>
#include <sys/shm.h>
#include <xalleg.h>

// Only once the X server holds it too: outside Linux a segment marked for
// removal takes no new attachment.
void remove_screen_segment_with_the_game() {
    if (!_xwin.use_shm) return;
    shmid_ds segment{};
    if (shmctl(_xwin.shminfo.shmid, IPC_STAT, &segment) != 0 || segment.shm_nattch < 2) return;
    shmctl(_xwin.shminfo.shmid, IPC_RMID, nullptr);
}
