#include "../KeyPlaces.h"

// DirectInput reports each key by its place already.
void pin_key_places() {}
