/* The library on a web page, through emscripten: one driver of each kind.
 *
 * The page has one thread, and the program gives it back only when it
 * sleeps (emscripten_sleep, under -sASYNCIFY). The browser's events come
 * then, and each is handed to the library at once; the library's timer
 * queue is ticked by an interval of the page's, so it runs in those same
 * gaps and never beside the program.
 */

#include "allegro.h"
#include "allegro/internal/aintern.h"
#include "allegro/platform/aintweb.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <string.h>
#include <sys/stat.h>

#ifndef ALLEGRO_WEB
   #error something is wrong with the build
#endif


/* ---- system ---------------------------------------------------------- */

static int web_sys_init(void)
{
   os_type = OSTYPE_UNKNOWN;
   return 0;
}

static void web_sys_exit(void)
{
}

/* The page shows the text as it likes (Module.allegroMessage), and the
 * console has it anyway; the program goes on at once, as after a box. */
static void web_message(AL_CONST char *msg)
{
   EM_ASM({
      var text = UTF8ToString($0);
      console.log(text);
      if (Module.allegroMessage) Module.allegroMessage(text);
   }, msg);
}

static void web_set_window_title(AL_CONST char *name)
{
   EM_ASM({ document.title = UTF8ToString($0); }, name);
}

static int web_desktop_color_depth(void)
{
   return 32;
}

static int web_get_desktop_resolution(int *width, int *height)
{
   *width = EM_ASM_INT({ return window.innerWidth; });
   *height = EM_ASM_INT({ return window.innerHeight; });
   return 0;
}

static void web_get_gfx_safe_mode(int *driver, struct GFX_MODE *mode)
{
   *driver = GFX_WEB;
   mode->width = 800;
   mode->height = 600;
   mode->bpp = 32;
}

/* A yield is a sleep: nothing else lets the page's events in. */
static void web_yield_timeslice(void)
{
   emscripten_sleep(0);
}

SYSTEM_DRIVER system_web =
{
   SYSTEM_WEB,
   empty_string,
   empty_string,
   "Web page",
   web_sys_init,
   web_sys_exit,
   NULL,                        /* get_executable_name */
   NULL,                        /* find_resource */
   web_set_window_title,
   NULL,                        /* set_close_button_callback: a tab has none */
   web_message,
   NULL,                        /* assert */
   NULL, NULL,                  /* save_console_state, restore_console_state */
   NULL, NULL, NULL, NULL, NULL,  /* bitmaps: the core's own */
   NULL, NULL,                  /* read_hardware_palette, set_palette_range */
   NULL,                        /* get_vtable */
   NULL, NULL,                  /* set_display_switch_mode, display_switch_lock */
   web_desktop_color_depth,
   web_get_desktop_resolution,
   web_get_gfx_safe_mode,
   web_yield_timeslice,
   NULL, NULL, NULL, NULL,      /* mutexes: one thread */
   NULL, NULL, NULL, NULL, NULL, NULL, NULL  /* driver lists: those below */
};


/* ---- timer ----------------------------------------------------------- */

static double timer_last_ms;
static double timer_owed_ms;
static long timer_interval_id = -1;

static void web_timer_tick(void *unused)
{
   double now = emscripten_get_now();
   int ticks;

   (void)unused;
   timer_owed_ms += now - timer_last_ms;
   timer_last_ms = now;
   ticks = (int)(timer_owed_ms * TIMERS_PER_SECOND / 1000);
   if (ticks <= 0)
      return;
   timer_owed_ms -= (double)ticks * 1000 / TIMERS_PER_SECOND;
   _handle_timer_tick(ticks);
}

static int web_timer_init(void)
{
   timer_last_ms = emscripten_get_now();
   timer_owed_ms = 0;
   timer_interval_id = emscripten_set_interval(web_timer_tick, 1, NULL);
   return 0;
}

static void web_timer_exit(void)
{
   if (timer_interval_id >= 0)
      emscripten_clear_interval(timer_interval_id);
   timer_interval_id = -1;
}

/* The page counts the rests begun (Module.restsBegun): a test that holds a
 * key until the game pauses for it sees the key taken exactly once. */
static void web_rest(unsigned int time, AL_METHOD(void, callback, (void)))
{
   double end = emscripten_get_now() + time;

   EM_ASM({ Module.restsBegun = (Module.restsBegun || 0) + 1; });
   if (!callback) {
      emscripten_sleep(time);
      return;
   }
   do {
      callback();
      emscripten_sleep(0);
   } while (emscripten_get_now() < end);
}

TIMER_DRIVER timer_web =
{
   TIMER_WEB,
   empty_string,
   empty_string,
   "Web timer",
   web_timer_init,
   web_timer_exit,
   NULL, NULL,                  /* install_int, remove_int: the core's queue */
   NULL, NULL,                  /* install_param_int, remove_param_int */
   NULL, NULL,                  /* can_simulate_retrace, simulate_retrace */
   web_rest
};


/* ---- graphics -------------------------------------------------------- */

/* The screen is a bitmap in the module's memory. With red, green and blue
 * at bits 0, 8 and 16 its bytes are the canvas's RGBA, so a frame goes to
 * the canvas as it is, at the browser's next repaint and only if something
 * was drawn since the last one. */
static unsigned char *frame_pixels;
static int frame_drawn;

static uintptr_t web_write_line(BITMAP *bmp, int line)
{
   frame_drawn = TRUE;
   return (uintptr_t)bmp->line[line];
}

/* The alpha byte is the core's, never set: the copy makes it opaque. */
EM_JS(void, start_repaints, (int w, int h, unsigned char *pixels, int *drawn), {
   var canvas = Module.canvas;
   canvas.width = w;
   canvas.height = h;
   var context = canvas.getContext('2d', { alpha: false });
   var image = context.createImageData(w, h);
   var out = new Uint32Array(image.data.buffer);
   Module.framesShown = 0;
   function repaint() {
      if (!Module.screenOn) return;
      if (HEAP32[drawn >> 2]) {
         HEAP32[drawn >> 2] = 0;
         var from = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + w * h);
         for (var i = 0; i < from.length; i++) out[i] = from[i] | 0xff000000;
         context.putImageData(image, 0, 0);
         Module.framesShown++;
      }
      requestAnimationFrame(repaint);
   }
   Module.screenOn = true;
   requestAnimationFrame(repaint);
});

static BITMAP *web_gfx_init(int w, int h, int v_w, int v_h, int color_depth)
{
   BITMAP *bmp;

   if (color_depth != 32) {
      ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, get_config_text("Unsupported color depth"));
      return NULL;
   }
   if ((v_w > w) || (v_h > h) || (w <= 0) || (h <= 0)) {
      ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, get_config_text("Unsupported virtual resolution"));
      return NULL;
   }
   frame_pixels = _AL_MALLOC_ATOMIC(w * h * 4);
   if (!frame_pixels) {
      ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, get_config_text("Not enough memory"));
      return NULL;
   }
   memset(frame_pixels, 0, w * h * 4);

   _rgb_r_shift_32 = 0;
   _rgb_g_shift_32 = 8;
   _rgb_b_shift_32 = 16;
   _rgb_a_shift_32 = 24;

   bmp = _make_bitmap(w, h, (uintptr_t)frame_pixels, &gfx_web, 32, w * 4);
   if (!bmp) {
      _AL_FREE(frame_pixels);
      frame_pixels = NULL;
      return NULL;
   }
   bmp->write_bank = web_write_line;
   gfx_web.w = w;
   gfx_web.h = h;
   frame_drawn = TRUE;

   start_repaints(w, h, frame_pixels, &frame_drawn);

   return bmp;
}

static void web_gfx_exit(BITMAP *bmp)
{
   (void)bmp;
   EM_ASM({ Module.screenOn = false; });
   _AL_FREE(frame_pixels);
   frame_pixels = NULL;
}

/* The browser's own pointer is the cursor. */
static int web_show_mouse(BITMAP *bmp, int x, int y)
{
   (void)bmp; (void)x; (void)y;
   return 0;
}

static void web_hide_mouse(void)
{
}

static void web_move_mouse(int x, int y)
{
   (void)x; (void)y;
}

GFX_DRIVER gfx_web =
{
   GFX_WEB,
   empty_string,
   empty_string,
   "Web canvas",
   web_gfx_init,
   web_gfx_exit,
   NULL,                        /* scroll */
   NULL,                        /* vsync */
   NULL,                        /* set_palette */
   NULL, NULL, NULL,            /* request_scroll, poll_scroll, enable_triple_buffer */
   NULL, NULL, NULL, NULL,      /* video bitmaps */
   NULL, NULL,                  /* system bitmaps */
   NULL,                        /* set_mouse_sprite */
   web_show_mouse,
   web_hide_mouse,
   web_move_mouse,
   NULL,                        /* drawing_mode */
   NULL, NULL,                  /* save_video_state, restore_video_state */
   NULL,                        /* set_blender_mode */
   NULL,                        /* fetch_mode_list */
   0, 0,                        /* physical size, set at init */
   TRUE,                        /* linear */
   0, 0, 0, 0,                  /* bank size and granularity, memory, base */
   TRUE                         /* windowed */
};


/* ---- keyboard -------------------------------------------------------- */

/* KeyboardEvent.code names the place of a key (KeyW is the key where a US
 * keyboard has W), whatever the layout prints on it. */
static const struct {
   const char *code;
   int key;
} key_places[] = {
   { "KeyA", KEY_A }, { "KeyB", KEY_B }, { "KeyC", KEY_C }, { "KeyD", KEY_D },
   { "KeyE", KEY_E }, { "KeyF", KEY_F }, { "KeyG", KEY_G }, { "KeyH", KEY_H },
   { "KeyI", KEY_I }, { "KeyJ", KEY_J }, { "KeyK", KEY_K }, { "KeyL", KEY_L },
   { "KeyM", KEY_M }, { "KeyN", KEY_N }, { "KeyO", KEY_O }, { "KeyP", KEY_P },
   { "KeyQ", KEY_Q }, { "KeyR", KEY_R }, { "KeyS", KEY_S }, { "KeyT", KEY_T },
   { "KeyU", KEY_U }, { "KeyV", KEY_V }, { "KeyW", KEY_W }, { "KeyX", KEY_X },
   { "KeyY", KEY_Y }, { "KeyZ", KEY_Z },
   { "Digit0", KEY_0 }, { "Digit1", KEY_1 }, { "Digit2", KEY_2 }, { "Digit3", KEY_3 },
   { "Digit4", KEY_4 }, { "Digit5", KEY_5 }, { "Digit6", KEY_6 }, { "Digit7", KEY_7 },
   { "Digit8", KEY_8 }, { "Digit9", KEY_9 },
   { "Escape", KEY_ESC }, { "Enter", KEY_ENTER }, { "NumpadEnter", KEY_ENTER_PAD },
   { "Space", KEY_SPACE }, { "Tab", KEY_TAB }, { "Backspace", KEY_BACKSPACE },
   { "ArrowUp", KEY_UP }, { "ArrowDown", KEY_DOWN },
   { "ArrowLeft", KEY_LEFT }, { "ArrowRight", KEY_RIGHT },
   { "ShiftLeft", KEY_LSHIFT }, { "ShiftRight", KEY_RSHIFT },
   { "ControlLeft", KEY_LCONTROL }, { "ControlRight", KEY_RCONTROL },
   { "AltLeft", KEY_ALT }, { "AltRight", KEY_ALTGR },
   { "Minus", KEY_MINUS }, { "Equal", KEY_EQUALS },
   { "BracketLeft", KEY_OPENBRACE }, { "BracketRight", KEY_CLOSEBRACE },
   { "Backslash", KEY_BACKSLASH }, { "IntlBackslash", KEY_BACKSLASH2 },
   { "Semicolon", KEY_SEMICOLON }, { "Quote", KEY_QUOTE }, { "Backquote", KEY_TILDE },
   { "Comma", KEY_COMMA }, { "Period", KEY_STOP }, { "Slash", KEY_SLASH },
   { "Insert", KEY_INSERT }, { "Delete", KEY_DEL }, { "Home", KEY_HOME }, { "End", KEY_END },
   { "PageUp", KEY_PGUP }, { "PageDown", KEY_PGDN },
   { "F1", KEY_F1 }, { "F2", KEY_F2 }, { "F3", KEY_F3 }, { "F4", KEY_F4 },
   { "F6", KEY_F6 }, { "F7", KEY_F7 }, { "F8", KEY_F8 }, { "F9", KEY_F9 },
   { "F10", KEY_F10 },
   /* F5, F11 and F12 stay the browser's: reload, fullscreen, its tools. */
};

static int key_at_place(const char *code)
{
   unsigned int i;

   for (i = 0; i < sizeof(key_places) / sizeof(key_places[0]); i++)
      if (strcmp(key_places[i].code, code) == 0)
         return key_places[i].key;
   return 0;
}

static EM_BOOL web_key_event(int type, const EmscriptenKeyboardEvent *event, void *unused)
{
   int scancode = key_at_place(event->code);
   int first, ascii;

   (void)unused;
   if (!scancode)
      return FALSE;
   /* Ctrl and Alt with a key are the browser's (Alt+Enter is the page's). */
   if ((event->ctrlKey || event->altKey) && (scancode != KEY_LCONTROL) &&
       (scancode != KEY_RCONTROL) && (scancode != KEY_ALT) && (scancode != KEY_ALTGR))
      return FALSE;
   if (type == EMSCRIPTEN_EVENT_KEYUP) {
      _handle_key_release(scancode);
      return TRUE;
   }
   first = (unsigned char)event->key[0];
   ascii = (first > 0) && (first < 128) && !event->key[1] ? first : 0;
   _handle_key_press(ascii, scancode);
   return TRUE;
}

/* A key held while the page loses the keyboard never says it was let go. */
static EM_BOOL web_focus_lost(int type, const EmscriptenFocusEvent *event, void *unused)
{
   int k;

   (void)type; (void)event; (void)unused;
   for (k = 1; k < KEY_MAX; k++)
      if (key[k])
         _handle_key_release(k);
   return FALSE;
}

static int web_keyboard_init(void)
{
   const char *target = EMSCRIPTEN_EVENT_TARGET_WINDOW;

   emscripten_set_keydown_callback(target, NULL, TRUE, web_key_event);
   emscripten_set_keyup_callback(target, NULL, TRUE, web_key_event);
   emscripten_set_blur_callback(target, NULL, TRUE, web_focus_lost);
   return 0;
}

static void web_keyboard_exit(void)
{
   const char *target = EMSCRIPTEN_EVENT_TARGET_WINDOW;

   emscripten_set_keydown_callback(target, NULL, TRUE, NULL);
   emscripten_set_keyup_callback(target, NULL, TRUE, NULL);
   emscripten_set_blur_callback(target, NULL, TRUE, NULL);
}

KEYBOARD_DRIVER keyboard_web =
{
   KEYBOARD_WEB,
   empty_string,
   empty_string,
   "Web keyboard",
   TRUE,                        /* the browser repeats keys itself */
   web_keyboard_init,
   web_keyboard_exit,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL
};


/* ---- mouse ----------------------------------------------------------- */

static int mouse_min_x, mouse_min_y, mouse_max_x = 799, mouse_max_y = 599;

/* The canvas's own pixels, whatever size the page gives it. */
static EM_BOOL web_mouse_event(int type, const EmscriptenMouseEvent *event, void *unused)
{
   double css_w, css_h;

   (void)unused;
   if ((type != EMSCRIPTEN_EVENT_MOUSEUP) || (event->button >= 0)) {
      if ((emscripten_get_element_css_size(WEB_CANVAS, &css_w, &css_h) == EMSCRIPTEN_RESULT_SUCCESS) &&
          (css_w > 0) && (css_h > 0) && gfx_web.w > 0) {
         _mouse_x = (int)(event->targetX * gfx_web.w / css_w);
         _mouse_y = (int)(event->targetY * gfx_web.h / css_h);
      }
      else {
         _mouse_x = event->targetX;
         _mouse_y = event->targetY;
      }
      _mouse_x = MID(mouse_min_x, _mouse_x, mouse_max_x);
      _mouse_y = MID(mouse_min_y, _mouse_y, mouse_max_y);
   }
   /* The page's button bits are the library's: 1 left, 2 right, 4 middle. */
   _mouse_b = event->buttons & 7;
   _handle_mouse_input();
   return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

/* A button let go outside the canvas is let go all the same. */
static EM_BOOL web_mouse_up_anywhere(int type, const EmscriptenMouseEvent *event, void *unused)
{
   (void)type; (void)unused;
   _mouse_b = event->buttons & 7;
   _handle_mouse_input();
   return FALSE;
}

static int web_mouse_init(void)
{
   emscripten_set_mousemove_callback(WEB_CANVAS, NULL, TRUE, web_mouse_event);
   emscripten_set_mousedown_callback(WEB_CANVAS, NULL, TRUE, web_mouse_event);
   emscripten_set_mouseup_callback(WEB_CANVAS, NULL, TRUE, web_mouse_event);
   emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, NULL, FALSE, web_mouse_up_anywhere);
   return 3;
}

static void web_mouse_exit(void)
{
   emscripten_set_mousemove_callback(WEB_CANVAS, NULL, TRUE, NULL);
   emscripten_set_mousedown_callback(WEB_CANVAS, NULL, TRUE, NULL);
   emscripten_set_mouseup_callback(WEB_CANVAS, NULL, TRUE, NULL);
   emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, NULL, FALSE, NULL);
}

static void web_mouse_position(int x, int y)
{
   _mouse_x = x;
   _mouse_y = y;
   _handle_mouse_input();
}

static void web_mouse_set_range(int x1, int y1, int x2, int y2)
{
   mouse_min_x = x1;
   mouse_min_y = y1;
   mouse_max_x = x2;
   mouse_max_y = y2;
}

MOUSE_DRIVER mouse_web =
{
   MOUSE_WEB,
   empty_string,
   empty_string,
   "Web mouse",
   web_mouse_init,
   web_mouse_exit,
   NULL,                        /* poll */
   NULL,                        /* timer_poll */
   web_mouse_position,
   web_mouse_set_range,
   NULL, NULL, NULL, NULL, NULL
};


/* ---- pads ------------------------------------------------------------ */

/* The Gamepad API's "standard" mapping: the left stick is stick 0, the
 * cross (buttons 12 to 15) stick 1, and the buttons keep their numbers, so
 * 0 is the bottom face button and 1 the right one, as on the other
 * systems' pads. */
#define WEB_PAD_BUTTONS 16

/* A page sees a pad only once a button of it is pressed, so two are always
 * there; one that is not plugged in rests. */
#define WEB_PADS 2

static void describe_pad(JOYSTICK_INFO *pad)
{
   static const char *axis_names[] = { "X", "Y" };
   int s, a, b;

   pad->flags = JOYFLAG_DIGITAL | JOYFLAG_ANALOGUE;
   pad->num_sticks = 2;
   pad->num_buttons = WEB_PAD_BUTTONS;
   for (s = 0; s < 2; s++) {
      pad->stick[s].flags = (s == 0 ? JOYFLAG_ANALOGUE : JOYFLAG_DIGITAL) | JOYFLAG_SIGNED;
      pad->stick[s].num_axis = 2;
      pad->stick[s].name = s == 0 ? "Stick" : "Pad";
      for (a = 0; a < 2; a++)
         pad->stick[s].axis[a].name = axis_names[a];
   }
   for (b = 0; b < WEB_PAD_BUTTONS; b++)
      pad->button[b].name = "Button";
}

static void set_axis(JOYSTICK_AXIS_INFO *axis, int pos)
{
   axis->pos = pos;
   axis->d1 = pos < -64;
   axis->d2 = pos > 64;
}

static int web_joystick_poll(void)
{
   EmscriptenGamepadEvent state;
   int n, b, count;

   count = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS ?
      emscripten_get_num_gamepads() : 0;
   for (n = 0; n < num_joysticks; n++) {
      JOYSTICK_INFO *pad = &joy[n];

      if ((n >= count) || (emscripten_get_gamepad_status(n, &state) != EMSCRIPTEN_RESULT_SUCCESS) ||
          !state.connected)
         memset(&state, 0, sizeof(state));
      set_axis(&pad->stick[0].axis[0], state.numAxes > 0 ? (int)(state.axis[0] * 127) : 0);
      set_axis(&pad->stick[0].axis[1], state.numAxes > 1 ? (int)(state.axis[1] * 127) : 0);
      set_axis(&pad->stick[1].axis[0], (state.digitalButton[15] - state.digitalButton[14]) * 127);
      set_axis(&pad->stick[1].axis[1], (state.digitalButton[13] - state.digitalButton[12]) * 127);
      for (b = 0; b < WEB_PAD_BUTTONS; b++)
         pad->button[b].b = b < state.numButtons && state.digitalButton[b];
   }
   return 0;
}

static int web_joystick_init(void)
{
   int n;

   num_joysticks = WEB_PADS;
   for (n = 0; n < num_joysticks; n++)
      describe_pad(&joy[n]);
   return 0;
}

static void web_joystick_exit(void)
{
}

JOYSTICK_DRIVER joystick_web =
{
   JOYSTICK_WEB,
   empty_string,
   empty_string,
   "Web gamepads",
   web_joystick_init,
   web_joystick_exit,
   web_joystick_poll,
   NULL, NULL, NULL, NULL
};


/* ---- drivers and files ----------------------------------------------- */

_DRIVER_INFO _system_driver_list[] =
{
   { SYSTEM_WEB,              &system_web,              TRUE  },
   { SYSTEM_NONE,             &system_none,             FALSE },
   { 0,                       NULL,                     0     }
};

_DRIVER_INFO _keyboard_driver_list[] =
{
   { KEYBOARD_WEB,            &keyboard_web,            TRUE  },
   { 0,                       NULL,                     0     }
};

_DRIVER_INFO _timer_driver_list[] =
{
   { TIMER_WEB,               &timer_web,               TRUE  },
   { 0,                       NULL,                     0     }
};

_DRIVER_INFO _mouse_driver_list[] =
{
   { MOUSE_WEB,               &mouse_web,               TRUE  },
   { 0,                       NULL,                     0     }
};

_DRIVER_INFO _gfx_driver_list[] =
{
   { GFX_WEB,                 &gfx_web,                 TRUE  },
   { 0,                       NULL,                     0     }
};

BEGIN_DIGI_DRIVER_LIST
END_DIGI_DRIVER_LIST

BEGIN_MIDI_DRIVER_LIST
END_MIDI_DRIVER_LIST

BEGIN_JOYSTICK_DRIVER_LIST
{   JOYSTICK_WEB,              &joystick_web,           TRUE  },
END_JOYSTICK_DRIVER_LIST

/* Emscripten's file system is POSIX enough for the core's file calls. */
int _al_file_isok(AL_CONST char *filename)
{
   (void)filename;
   return TRUE;
}

uint64_t _al_file_size_ex(AL_CONST char *filename)
{
   struct stat s;
   char tmp[1024];

   if (stat(uconvert(filename, U_CURRENT, tmp, U_UTF8, sizeof(tmp)), &s) != 0) {
      *allegro_errno = errno;
      return 0;
   }
   return s.st_size;
}

time_t _al_file_time(AL_CONST char *filename)
{
   struct stat s;
   char tmp[1024];

   if (stat(uconvert(filename, U_CURRENT, tmp, U_UTF8, sizeof(tmp)), &s) != 0) {
      *allegro_errno = errno;
      return 0;
   }
   return s.st_mtime;
}

void _al_getdcwd(int drive, char *buf, int size)
{
   char tmp[1024];

   (void)drive;
   if (getcwd(tmp, sizeof(tmp)))
      do_uconvert(tmp, U_UTF8, buf, U_CURRENT, size);
   else
      usetc(buf, 0);
}

/* Nothing of the game lists folders. */
int al_findfirst(AL_CONST char *pattern, struct al_ffblk *info, int attrib)
{
   (void)pattern; (void)info; (void)attrib;
   *allegro_errno = ENOENT;
   return -1;
}

int al_findnext(struct al_ffblk *info)
{
   (void)info;
   *allegro_errno = ENOENT;
   return -1;
}

void al_findclose(struct al_ffblk *info)
{
   (void)info;
}

void _al_detect_filename_encoding(void)
{
}
