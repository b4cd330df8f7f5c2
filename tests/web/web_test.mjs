// The page's game in Debian's browsers, against the Linux game's screens.
//
// Serves the page's folder on loopback, drives Chromium (and Firefox for
// one screenshot) through playwright-core, and reads the canvas back as raw
// RGB. The references come from tests/web/reference.py: the Linux game's
// screens (0 px is the bar), the menus as they leave the screen and the
// sprites that tell one screen from another. Prints one line a case and
// "N passed, N failed"; status 1 if a case failed.
//   node web_test.mjs --page DIR --lz4-page DIR --reference DIR --shots DIR
//                     --modules PLAYWRIGHT_CORE_DIR [--case NAME]...

import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import process from "node:process";
import { parseArgs } from "node:util";
import { createRequire } from "node:module";

const { values: args } = parseArgs({
  options: {
    page: { type: "string" },
    "lz4-page": { type: "string" },
    reference: { type: "string" },
    shots: { type: "string" },
    modules: { type: "string" },
    case: { type: "string", multiple: true },
  },
});
const require = createRequire(path.join(path.resolve(args.modules), "index.js"));
const { chromium, firefox } = require("playwright-core");

const W = 800, H = 600;
const TIMEOUT = 20000;
// A corner of the screen that no zone of any menu holds.
const NEUTRAL = [760, 50];
const ROOT_PLACES = [[153, 275], [90, 340], [176, 403]];
const DIALOG_PLACES = [[114, 509], [550, 509]];
const START1 = [250, 250], START2 = [450, 250];
// New games after "Sim" that the browser's stack must hold (Chromium held
// about 2,900 when this was written), and the headroom the game keeps for its end.
const MIN_GAMES = 2000;
const KEPT_HEADROOM = 2000;
// Inside the exit dialog's "Sim" zone, which no zone of the root menu
// overlaps, and inside the root menu's "Créditos" zone.
const YES_ZONE = [170, 480];
const CREDITS_ZONE = [400, 360];

class Failure extends Error {}
function check(ok, message) {
  if (!ok) throw new Failure(message);
}

// ------------------------------------------------------------ references

const ref = (name) => fs.readFileSync(path.join(args.reference, name + ".rgb"));
const sprites = JSON.parse(fs.readFileSync(path.join(args.reference, "sprites.json")));
const menus = {};
for (const name of ["Menuraiz", "Menusair", "Menucreditos"]) menus[name] = ref(name);

function differing(a, b, skip = []) {
  let n = 0;
  for (let y = 0; y < H; y++)
    for (let x = 0; x < W; x++) {
      if (skip.some(([rx, ry, rw, rh]) => x >= rx && x < rx + rw && y >= ry && y < ry + rh))
        continue;
      const o = (y * W + x) * 3;
      if (a[o] !== b[o] || a[o + 1] !== b[o + 1] || a[o + 2] !== b[o + 2]) n++;
    }
  return n;
}

// Share of a sprite's opaque pixels that the shot shows at (x, y).
function match(shot, sprite, x, y) {
  let seen = 0, hits = 0;
  for (const [i, j, r, g, b] of sprite.pixels) {
    const X = x + i, Y = y + j;
    if (X < 0 || X >= W || Y < 0 || Y >= H) continue;
    seen++;
    const o = (Y * W + X) * 3;
    if (shot[o] === r && shot[o + 1] === g && shot[o + 2] === b) hits++;
  }
  return seen ? hits / seen : 0;
}

// The lit option of a menu: its cursor there, and nothing else off the picture.
function option(shot, menu, places) {
  const cursor = sprites.cursor;
  for (let n = 0; n < places.length; n++) {
    const [x, y] = places[n];
    if (match(shot, cursor, x, y) >= 0.98 &&
        differing(shot, menus[menu], [[x, y, cursor.w, cursor.h]]) === 0)
      return n + 1;
  }
  return null;
}
const rootOption = (shot) => option(shot, "Menuraiz", ROOT_PLACES);
const dialogOption = (shot) => option(shot, "Menusair", DIALOG_PLACES);

// ----------------------------------------------------------------- pages

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".txt": "text/plain; charset=utf-8",
};

// Another site's page with the game in a frame, and a field of its own
// that holds the focus first.
const EMBED = `<!doctype html><meta charset="utf-8"><input id="outside">
<iframe src="index.html?scale=1" width="800" height="600" style="border:0"></iframe>`;

function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://here").pathname);
    if (name === "/embed.html") {
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      res.end(EMBED);
      return;
    }
    const file = path.join(folder, path.normalize(name === "/" ? "/index.html" : name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function browserArgs() {
  // Without these, Chromium keeps calling out of this closed network.
  const flags = ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-first-run", "--disable-quic"];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  return flags;
}

function onPath(name) {
  for (const dir of (process.env.PATH || "").split(":")) {
    const file = path.join(dir, name);
    if (fs.existsSync(file)) return file;
  }
  return null;
}

const STAND_IN_PADS = `(() => {
  const pad = (index) => ({
    id: "stand-in pad " + index, index, connected: true, mapping: "standard", timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  });
  window.standInPads = [pad(0), pad(1)];
  navigator.getGamepads = () => window.standInPads;
})();`;

// Runs `code` (a function's source, given the module) once the data is in
// place and right before the game starts.
const BEFORE_MAIN = (code) => {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set(value) {
      const ready = value.onRuntimeInitialized;
      value.onRuntimeInitialized = function () {
        ready.call(this);
        new Function("Module", code)(value);
      };
      module = value;
    },
  });
};

class Game {
  constructor(browser, base) {
    this.browser = browser;
    this.base = base;
  }

  // The page at ?scale=1 unless the query sets a scale; the viewport holds it.
  async open(query = "", locale = "pt-BR", { pads = false, before = null, path = "index.html",
    started = true } = {}) {
    const scale = Number(new URLSearchParams(query).get("scale") || 1);
    if (!/(^|&)scale=/.test(query)) query = query ? `scale=1&${query}` : "scale=1";
    const viewport = { width: W * scale + 200, height: H * scale + 100 };
    this.context = await this.browser.newContext({ locale, viewport });
    // Headless browsers have no pads, nor a way to add one: a stand-in for
    // the Gamepad API, two "standard" pads the test moves through
    // window.standInPads.
    if (pads) await this.context.addInitScript(STAND_IN_PADS);
    if (before) await this.context.addInitScript(BEFORE_MAIN, before);
    this.page = await this.context.newPage();
    this.errors = [];
    this.page.on("pageerror", (e) => this.errors.push(String(e)));
    await this.page.goto(`${this.base}/${path}?${query}`);
    if (!started) return this;
    await this.page.waitForFunction(() => window.Module && Module.framesShown > 0, null,
      { timeout: TIMEOUT });
    const box = await this.page.locator("#canvas").boundingBox();
    this.origin = [box.x, box.y];
    this.scale = box.width / W;
    return this;
  }

  async close() {
    if (this.context) await this.context.close();
    this.context = null;
  }

  // The canvas as raw RGB.
  async shot() {
    const text = await this.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const rgb = new Uint8Array((data.length / 4) * 3);
      for (let i = 0, o = 0; i < data.length; i += 4) {
        rgb[o++] = data[i];
        rgb[o++] = data[i + 1];
        rgb[o++] = data[i + 2];
      }
      let s = "";
      for (let i = 0; i < rgb.length; i += 0x8000)
        s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
      return btoa(s);
    });
    return Buffer.from(text, "base64");
  }

  async keep(name) {
    fs.mkdirSync(args.shots, { recursive: true });
    const file = path.join(args.shots, `${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  // Polls the canvas until test(shot) is true; fails naming what never came.
  async waitFor(what, test, timeout = TIMEOUT) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const shot = await this.shot();
      const value = test(shot);
      if (value) return shot;
      if (this.errors.length) throw new Failure(`the page failed: ${this.errors.join("; ")}`);
      if (Date.now() > deadline) {
        const file = await this.keep("failed-" + what.replace(/\W+/g, "-"));
        throw new Failure(`timed out waiting for ${what} (last screen: ${file})`);
      }
      await this.page.waitForTimeout(30);
    }
  }

  // Holds keys (by KeyboardEvent.code) until the screen shows what they lead to.
  async pressUntil(what, keys, test) {
    for (const k of keys) await this.page.keyboard.down(k);
    try {
      return await this.waitFor(what, test);
    } finally {
      for (const k of keys) await this.page.keyboard.up(k);
    }
  }

  // A key the game answers by one step and a pause in rest(): held until the
  // game sits in that pause, so that it is seen exactly once.
  async step(key) {
    const rests = () => this.page.evaluate(() => Module.restsBegun || 0);
    const before = await rests();
    await this.page.keyboard.down(key);
    try {
      const deadline = Date.now() + TIMEOUT;
      while ((await rests()) === before) {
        check(Date.now() < deadline, `the game never paused after ${key}`);
        await this.page.waitForTimeout(5);
      }
    } finally {
      await this.page.keyboard.up(key);
    }
  }

  async move(x, y) {
    await this.page.mouse.move(this.origin[0] + (x + 0.5) * this.scale,
      this.origin[1] + (y + 0.5) * this.scale);
  }

  // Moves the pointer until the screen shows that the game saw it: until
  // then the library holds the pointer at the screen's centre.
  async pointerSeen(what, x, y, test) {
    const deadline = Date.now() + TIMEOUT;
    for (let nudge = 0; ; nudge ^= 1) {
      await this.move(x + nudge, y);
      try {
        return await this.waitFor(what, test, 1000);
      } catch (e) {
        if (!(e instanceof Failure) || Date.now() > deadline) throw e;
      }
    }
  }

  async clickUntil(what, test) {
    await this.page.mouse.down();
    try {
      return await this.waitFor(what, test);
    } finally {
      await this.page.mouse.up();
    }
  }

  async root() {
    return this.pointerSeen("the root menu", ...NEUTRAL, (sh) => rootOption(sh) === 1);
  }

  async exitStatus(what) {
    await this.page.waitForFunction(() => document.body.dataset.exitStatus !== undefined, null,
      { timeout: TIMEOUT }).catch(() => {
      throw new Failure(`the game did not end after ${what}`);
    });
    return this.page.evaluate(() => document.body.dataset.exitStatus);
  }
}

function same(shot, name) {
  const wrong = differing(shot, ref(name));
  check(wrong === 0, `${wrong} pixels of the ${name} differ from the Linux game's`);
}

// ------------------------------------------------------------------ cases

// The root menu's zones: each leaves out its lower edges and holds its
// upper ones, so the corners just inside and just outside tell them apart.
const ZONES = [
  { option: 1, x0: 259, x1: 534, y0: 265, y1: 320 },
  { option: 2, x0: 199, x1: 603, y0: 334, y1: 384 },
  { option: 3, x0: 289, x1: 481, y0: 401, y1: 448 },
];

// Player 2's keys under a French layout: the key at the W place prints Z,
// at A's Q; the game goes by the place (KeyboardEvent.code).
const FRENCH = [
  { code: "KeyW", key: "z", keyCode: 90, sprite: "p2_up" },
  { code: "KeyS", key: "s", keyCode: 83, sprite: "p2_down" },
  { code: "KeyA", key: "q", keyCode: 81, sprite: "p2_left" },
  { code: "KeyD", key: "d", keyCode: 68, sprite: "p2_right" },
];

// Where a sprite stands on the shot, among the places given, or null. A
// few of its pixels turn a wrong place down before the whole comparison.
function locate(shot, sprite, xs, ys) {
  const px = sprite.pixels;
  const samples = [0, px.length >> 2, px.length >> 1, (px.length * 3) >> 2, px.length - 1]
    .map((i) => px[i]);
  const at = (x, y, [i, j, r, g, b]) => {
    const o = ((y + j) * W + x + i) * 3;
    return shot[o] === r && shot[o + 1] === g && shot[o + 2] === b;
  };
  let best = 0.98, where = null;
  for (const y of ys)
    for (const x of xs) {
      if (x < 0 || y < 0 || x + sprite.w > W || y + sprite.h > H) continue;
      if (!samples.every((p) => at(x, y, p))) continue;
      const m = match(shot, sprite, x, y);
      if (m >= best) [best, where] = [m, [x, y]];
    }
  return where;
}
const range = (from, to, step = 1) => {
  const out = [];
  for (let v = from; v <= to; v += step) out.push(v);
  return out;
};
const atStart = (shot) =>
  match(shot, sprites.p1_down, ...START1) >= 0.98 && match(shot, sprites.p2_down, ...START2) >= 0.98;

// The browser's headroom in calls at the root menu, before and after some new
// games after "Sim": how many the browser holds before the journey's end.
async function nestingUse(g, browser) {
  await g.open();
  await g.root();
  const headroom = async () => {
    await g.page.evaluate(() => {
      Module.measuredHeadroom = undefined;
      Module.measureHeadroom = true;
    });
    await g.page.waitForFunction(() => Module.measuredHeadroom !== undefined, null,
      { timeout: TIMEOUT });
    return g.page.evaluate(() => Module.measuredHeadroom);
  };
  const h0 = await headroom();
  const games = 10;
  for (let n = 0; n < games; n++) {
    await g.pressUntil(`screen 1, game ${n + 2}`, ["Enter"], atStart);
    await g.pressUntil("the exit dialog", ["Escape"], (sh) => dialogOption(sh) === 2);
    await g.move(...YES_ZONE);
    await g.clickUntil("the root menu after Sim", (sh) => rootOption(sh) !== null);
    await g.pointerSeen("the root menu", ...NEUTRAL, (sh) => rootOption(sh) === 1);
  }
  const h1 = await headroom();
  const perGame = Math.max(h0 - h1, 1) / games;
  const held = Math.floor((h0 - KEPT_HEADROOM) / perGame);
  console.log(`nesting, ${browser}: ${perGame.toFixed(1)} calls of the browser's stack a new ` +
    `game; ${h0} free at the start: about ${held} new games before the journey's end`);
  check(held >= MIN_GAMES,
    `${browser} holds only about ${held} new games, fewer than ${MIN_GAMES}`);
}

async function screenOne(g) {
  await g.root();
  return g.pressUntil("screen 1", ["Enter"], atStart);
}

const cases = {
  async root_menu_and_escape(g) {
    await g.open();
    same(await g.root(), "root");
    await g.page.keyboard.down("Escape");
    const status = await g.exitStatus("Escape in the root menu");
    await g.page.keyboard.up("Escape");
    check(status === "0", `Escape in the root menu ended with status ${status}, not 0`);
    check(await g.page.locator("#end").isVisible(), "no end page after the game ended");
  },

  async dialog_and_credits(g) {
    await g.open();
    await screenOne(g);
    same(await g.pressUntil("the exit dialog", ["Escape"], (sh) => dialogOption(sh) === 2), "dialog");
    await g.move(...YES_ZONE);
    await g.clickUntil("the root menu after Sim", (sh) => rootOption(sh) !== null);
    await g.move(...CREDITS_ZONE);
    same(await g.clickUntil("the credits", (sh) => differing(sh, menus.Menucreditos) === 0), "credits");
  },

  async languages(g) {
    const table = [
      { locale: "pt-BR", query: "", screen: "root", text: "O jogo terminou." },
      { locale: "en-US", query: "", screen: "root-en", text: "The game has ended." },
      { locale: "en-US", query: "lang=pt", screen: "root", text: "O jogo terminou." },
      { locale: "pt-BR", query: "lang=en", screen: "root-en", text: "The game has ended." },
    ];
    for (const row of table) {
      const what = `${row.locale}${row.query ? " with ?" + row.query : ""}`;
      await g.open(row.query, row.locale);
      const shot = await g.pointerSeen(`the root menu (${what})`, ...NEUTRAL,
        (sh) => option(sh, "Menuraiz", ROOT_PLACES) === 1 || differing(sh, ref(row.screen)) === 0);
      const wrong = differing(shot, ref(row.screen));
      check(wrong === 0, `${what}: ${wrong} pixels differ from the Linux game's ${row.screen}`);
      await g.page.keyboard.down("Escape");
      await g.exitStatus(`Escape (${what})`);
      await g.page.keyboard.up("Escape");
      const text = await g.page.locator("#end-text").textContent();
      check(text === row.text, `${what}: the end page says "${text}", not "${row.text}"`);
      await g.close();
    }
  },

  async arrows_and_enter(g) {
    await g.open();
    await g.root();
    for (const [key, lit] of [["ArrowDown", 2], ["ArrowDown", 3], ["ArrowDown", 1], ["ArrowUp", 3]]) {
      await g.step(key);
      await g.waitFor(`option ${lit} after ${key}`, (sh) => rootOption(sh) === lit);
    }
    await g.page.keyboard.down("Enter");
    const status = await g.exitStatus("Enter on the third option");
    await g.page.keyboard.up("Enter");
    check(status === "0", `Enter on the third option ended with status ${status}, not 0`);
  },

  async dialog_arrows(g) {
    await g.open();
    await screenOne(g);
    await g.pressUntil("the exit dialog", ["Escape"], (sh) => dialogOption(sh) === 2);
    for (const [key, lit] of [["ArrowLeft", 1], ["ArrowRight", 2]]) {
      await g.step(key);
      await g.waitFor(`the dialog's option ${lit} after ${key}`, (sh) => dialogOption(sh) === lit);
    }
    await g.pressUntil("screen 1 again after Não", ["Enter"], (sh) => dialogOption(sh) === null);
  },

  async hover_corners(g) {
    for (const scale of [1, 2]) {
      await g.open(`scale=${scale}`);
      check(Math.abs(g.scale - scale) < 1e-9, `?scale=${scale} drew the canvas at ${g.scale}`);
      await g.root();
      for (const z of ZONES) {
        for (const [x, y, inside] of [[z.x0 + 1, z.y0 + 1, true], [z.x1, z.y1, true],
          [z.x0, z.y0, false], [z.x1 + 1, z.y1 + 1, false]]) {
          // From a zone of another option, so that a miss shows.
          const other = ZONES[z.option % 3];
          await g.pointerSeen(`option ${other.option} under the pointer`, other.x0 + 5, other.y0 + 5,
            (sh) => rootOption(sh) === other.option);
          const lit = inside ? z.option : other.option;
          await g.pointerSeen(`option ${lit} with the pointer at (${x}, ${y}), x ${scale}`, x, y,
            (sh) => rootOption(sh) === lit);
        }
      }
      await g.close();
    }
    await g.open();
    await g.root();
    await g.move(...CREDITS_ZONE);
    await g.clickUntil("the credits after a click", (sh) => differing(sh, menus.Menucreditos) === 0);
  },

  async french_layout(g) {
    await g.open();
    const cdp = await g.context.newCDPSession(g.page);
    for (const k of FRENCH) {
      await screenOne(g);
      const send = (type) => cdp.send("Input.dispatchKeyEvent", {
        type, code: k.code, key: k.key, windowsVirtualKeyCode: k.keyCode,
        ...(type === "keyDown" ? { text: k.key } : {}),
      });
      await send("keyDown");
      try {
        await g.waitFor(`boat 2 moving by ${k.code} ("${k.key}")`, (sh) =>
          locate(sh, sprites[k.sprite], range(0, W), range(0, H)) !== null &&
          match(sh, sprites.p1_down, ...START1) >= 0.98 &&
          match(sh, sprites.p2_down, ...START2) < 0.98);
      } finally {
        await send("keyUp");
      }
      // Back to the root menu and a fresh screen 1 for the next key.
      await g.pressUntil("the exit dialog", ["Escape"], (sh) => dialogOption(sh) === 2);
      await g.move(...YES_ZONE);
      await g.clickUntil("the root menu after Sim", (sh) => rootOption(sh) !== null);
      await g.move(...NEUTRAL);
    }
  },

  // The browser's own stack ends a long journey: before it runs out, the
  // run ends with the page saying why. Asking for more headroom than any
  // stack has meets that end at once.
  async nesting_end(g) {
    await g.open();
    await g.root();
    await g.page.evaluate(() => {
      Module.stackHeadroom = 1 << 30;
      Module.measureHeadroom = true;
    });
    const status = await g.exitStatus("the journey's end");
    check(status === "0", `the journey's end gave status ${status}, not 0`);
    const text = await g.page.locator("#end-text").textContent();
    check(/^A viagem chegou tão longe quanto este navegador/.test(text),
      `the end page says "${text}", not why the journey ended`);
    check(await g.page.locator("#again").isVisible(), "no button to start again");
  },

  // What each new game after "Sim" takes of the browser's stack, and so how
  // many the browser holds before the journey's end: a change in the stack's
  // use shows here before players meet it.
  async nesting_use(g) {
    await nestingUse(g, "Chromium");
  },

  // Debian's other browser draws the same root menu, holds as long a journey,
  // and its end is the same.
  async firefox(g, env) {
    await g.open();
    const chromiumRoot = await g.root();
    await g.close();
    const f = new Game(await env.firefox(), env.base);
    try {
      await f.open();
      const shot = await f.root();
      const wrong = differing(shot, chromiumRoot);
      check(wrong === 0, `${wrong} pixels of Firefox's root menu differ from Chromium's`);
      await f.close();
      await f.open();
      await nestingUse(f, "Firefox");
    } finally {
      await f.close();
      await env.closeFirefox();
    }
  },

  // Without ?scale the canvas fills the window with its shape kept, and
  // follows the window when it changes.
  async fit(g) {
    await g.open("scale=0"); // no scale of its own: the page fits the canvas
    for (const [w, h] of [[1000, 700], [700, 1000], [1600, 1200]]) {
      await g.page.setViewportSize({ width: w, height: h });
      const want = Math.min(w / W, h / H);
      await g.page.waitForFunction(([want]) => {
        const box = document.getElementById("canvas").getBoundingClientRect();
        return Math.abs(box.width - 800 * want) < 0.5 && Math.abs(box.height - 600 * want) < 0.5;
      }, [want], { timeout: TIMEOUT }).catch(async () => {
        const box = await g.page.locator("#canvas").boundingBox();
        throw new Failure(`in ${w} x ${h} the canvas is ${box.width} x ${box.height}, ` +
          `not ${800 * want} x ${600 * want}`);
      });
    }
  },

  // A picture the game refuses: its box's text on the end page, in the
  // player's language, and the game's failure status.
  async refused_picture(g) {
    await g.open("", "pt-BR", { started: false,
      before: 'Module.FS.writeFile("/game/pt/Arquivos/Imagens/mar.bmp", new Uint8Array(10));' });
    const status = await g.exitStatus("a refused picture");
    check(status === "1", `a refused picture ended with status ${status}, not 1`);
    const text = await g.page.locator("#end-text").textContent();
    check(text.startsWith('não é possível usar a imagem "Arquivos//Imagens//mar.bmp":'),
      `the end page says "${text}", not why the picture was refused`);
  },

  // Inside another site's page the keys reach the game once a click has
  // given its frame the focus.
  async embedded(g) {
    await g.open("", "pt-BR", { path: "embed.html", started: false });
    const frame = g.page.frameLocator("iframe");
    const inner = g.page.frames().find((f) => f.url().includes("index.html"));
    await inner.waitForFunction(() => window.Module && Module.framesShown > 0, null,
      { timeout: TIMEOUT });
    await g.page.locator("#outside").focus();
    const box = await g.page.locator("iframe").boundingBox();
    await g.page.mouse.click(box.x + NEUTRAL[0] + 0.5, box.y + NEUTRAL[1] + 0.5);
    await g.page.keyboard.down("Escape");
    try {
      await inner.waitForFunction(() => document.body.dataset.exitStatus !== undefined, null,
        { timeout: TIMEOUT }).catch(() => {
        throw new Failure("Escape after a click on the embedded game did not reach it");
      });
    } finally {
      await g.page.keyboard.up("Escape");
    }
    check(await frame.locator("#end").isVisible(), "no end page inside the frame");
  },

  // The build whose data the page unpacks itself draws the same menus in
  // both languages.
  async lz4_page(g) {
    const server = await serve(path.resolve(args["lz4-page"]));
    try {
      g.base = `http://127.0.0.1:${server.address().port}`;
      for (const [locale, screen] of [["pt-BR", "root"], ["en-US", "root-en"]]) {
        await g.open("", locale);
        const shot = await g.pointerSeen(`the LZ4 page's root menu (${locale})`, ...NEUTRAL,
          (sh) => differing(sh, ref(screen)) === 0);
        check(shot, "no root menu");
        await g.close();
      }
    } finally {
      server.close();
    }
  },

  // Pad 1's first button chooses in the menus, its stick moves there; on
  // screen 1 pad 2's stick steers boat 2 as player 2's keys do.
  async pads(g) {
    await g.open("", "pt-BR", { pads: true });
    await g.root();
    const set = (n, what, index, value) => g.page.evaluate(([n, what, index, value]) => {
      const pad = window.standInPads[n];
      if (what === "axis") pad.axes[index] = value;
      else pad.buttons[index] = { pressed: value > 0, touched: value > 0, value };
      pad.timestamp++;
    }, [n, what, index, value]);
    const holdUntil = async (what, control, test) => {
      await set(...control, 1);
      try {
        return await g.waitFor(what, test);
      } finally {
        await set(...control, 0);
      }
    };
    // As a key would, held until the game pauses for it.
    const step = async (what, control, test) => {
      const rests = () => g.page.evaluate(() => Module.restsBegun || 0);
      const before = await rests();
      await set(...control, 1);
      try {
        const deadline = Date.now() + TIMEOUT;
        while ((await rests()) === before) {
          check(Date.now() < deadline, `the game never paused for ${what}`);
          await g.page.waitForTimeout(5);
        }
      } finally {
        await set(...control, 0);
      }
      await g.waitFor(what, test);
    };
    await step("option 2 after pad 1's stick down", [0, "axis", 1], (sh) => rootOption(sh) === 2);
    await step("option 1 after pad 1's cross up", [0, "button", 12], (sh) => rootOption(sh) === 1);
    await holdUntil("screen 1 after pad 1's first button", [0, "button", 0], atStart);
    await set(1, "axis", 1, -1);
    try {
      await g.waitFor("boat 2 moving up by pad 2's stick", (sh) =>
        locate(sh, sprites.p2_up, [START2[0]], range(0, START2[1] - 1)) !== null &&
        match(sh, sprites.p1_down, ...START1) >= 0.98);
    } finally {
      await set(1, "axis", 1, 0);
    }
    await holdUntil("the exit dialog after pad 1's second button", [0, "button", 1],
      (sh) => dialogOption(sh) === 2);
  },

  // The rate of stretches of 1 s. A busy machine cannot always draw the
  // rate, and a late frame restarts the schedule by design, so only a
  // stretch in which no frame was late shows the pacer's own rate: each
  // such stretch may reach 98% of it. No stretch is surely faster than
  // 102%, and the median stays above 90%. A stretch counts whole frames, so
  // each is known to a frame either way.
  async pace(g) {
    for (const [query, rate] of [["", 200], ["fps=120", 120]]) {
      await g.open(query);
      await g.root();
      const stretches = await g.page.evaluate(async () => {
        const out = [];
        const count = () => [Module.framesPaced, Module.framesLate || 0, performance.now()];
        let [f, l, t] = count();
        for (let n = 0; n < 8; n++) {
          await new Promise((resolve) => setTimeout(resolve, 1000));
          const [f1, l1, t1] = count();
          out.push([f1 - f, (t1 - t) / 1000, l1 - l]);
          [f, l, t] = [f1, l1, t1];
        }
        return out;
      });
      const rates = stretches.map(([frames, seconds]) => frames / seconds).sort((a, b) => a - b);
      const measured = (rates[3] + rates[4]) / 2;
      const surely = Math.max(...stretches.map(([frames, seconds]) => (frames - 1) / seconds));
      const onTime = stretches.filter(([, , late]) => late === 0);
      const slow = onTime.filter(([frames, seconds]) => (frames + 1) / seconds < rate * 0.98);
      console.log(`pace: ${query || "default"}: ${measured.toFixed(1)} frames a second ` +
        `(median of 8 stretches of 1 s; ${rates[0].toFixed(1)} to ${rates[7].toFixed(1)}; ` +
        `${onTime.length} with no late frame)`);
      check(surely <= rate * 1.02 && slow.length === 0 && measured >= rate * 0.9,
        `${query || "the default"} held ${measured.toFixed(1)} frames a second ` +
        `(${rates[0].toFixed(1)} to ${rates[7].toFixed(1)}; ${slow.length} of the ` +
        `${onTime.length} stretches with no late frame below 98%), not ${rate} ± 2%`);
      await g.close();
    }
  },
};

// ------------------------------------------------------------------- main

async function main() {
  const page = path.resolve(args.page);
  const server = await serve(page);
  const base = `http://127.0.0.1:${server.address().port}`;
  const chromiumPath = process.env.RUMO_CHROMIUM || onPath("chromium");
  check(chromiumPath, "no chromium on PATH (or in RUMO_CHROMIUM)");
  const browser = await chromium.launch({ executablePath: chromiumPath, args: browserArgs() });
  // Firefox through WebDriver BiDi, started for the case that needs it.
  let firefoxBrowser = null;
  const env = {
    base,
    async firefox() {
      if (!firefoxBrowser) {
        const firefoxPath = process.env.RUMO_FIREFOX || onPath("firefox-esr") || onPath("firefox");
        check(firefoxPath, "no firefox-esr on PATH (or in RUMO_FIREFOX)");
        firefoxBrowser = await firefox.launch({ channel: "moz-firefox", executablePath: firefoxPath });
      }
      return firefoxBrowser;
    },
    async closeFirefox() {
      if (firefoxBrowser) await firefoxBrowser.close();
      firefoxBrowser = null;
    },
  };
  const wanted = args.case && args.case.length ? args.case : Object.keys(cases);
  let passed = 0, failed = 0;
  for (const name of wanted) {
    check(cases[name], `no case named ${name}`);
    const g = new Game(browser, base);
    const start = Date.now();
    try {
      await cases[name](g, env);
      passed++;
      console.log(`PASS ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e instanceof Failure ? e.message : e.stack}`);
    } finally {
      await g.close();
    }
  }
  await browser.close();
  await env.closeFirefox();
  server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

await main();
