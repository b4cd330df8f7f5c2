/* What the web platform's drivers share inside the library. */

#ifndef AINTWEB_H
#define AINTWEB_H

/* The page's canvas, as a selector for emscripten's html5 calls. */
#define WEB_CANVAS "#canvas"

#endif
