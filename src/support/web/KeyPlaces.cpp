#include "../KeyPlaces.h"

// The library's web keyboard reports each key by its place
// (KeyboardEvent.code) already.
void pin_key_places() {}
