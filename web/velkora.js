// The page's side of the browser build (linked into index.js ahead of the game, --pre-js): the
// game's options from the page's address, the data folder in IndexedDB, sound, motion and
// fullscreen started by the player's first touch as browsers require, and the loading and closing
// notices. Everything here is plain browser API; the game itself is the WebAssembly module.
// Emscripten's JS optimiser reads this: no destructuring, no optional chaining.
"use strict";

(function () {
  const DATA_ROOT = "/data"; // XDG_DATA_HOME: the game keeps its folder in /data/velkora

  const notice = () => document.getElementById("notice");
  function showNotice(text) {
    const element = notice();
    if (element) {
      element.textContent = text;
      element.hidden = !text;
    }
  }

  // index.html?scene=race&seed=1&summary gives the game "--scene race --seed 1 --summary".
  function argumentsFromAddress(search) {
    const args = [];
    new URLSearchParams(search).forEach((value, name) => {
      args.push("--" + name);
      if (value !== "") {
        args.push(value);
      }
    });
    return args;
  }

  // ---- the data folder: IndexedDB behind /data ----
  // The game writes each file whole (a temporary file renamed over the old one) and then asks for
  // this copy; one copy runs at a time and another follows when files changed meanwhile. A copy is
  // one IndexedDB transaction, so the stored folder is always a whole earlier or later state.
  const storage = { copying: false, again: false, ready: false, failed: false };

  function persist() {
    if (!storage.ready) {
      return;
    }
    if (storage.copying) {
      storage.again = true;
      return;
    }
    storage.copying = true;
    FS.syncfs(false, (error) => {
      storage.copying = false;
      if (error && !storage.failed) {
        storage.failed = true;
        console.warn("velkora: the browser refused to keep the data folder (" + error + "); progress lasts until the page closes");
      }
      if (storage.again) {
        storage.again = false;
        persist();
      }
    });
  }

  function mountDataFolder() {
    FS.mkdir(DATA_ROOT);
    FS.mount(IDBFS, {}, DATA_ROOT);
    ENV.XDG_DATA_HOME = DATA_ROOT;
    addRunDependency("velkora-data");
    FS.syncfs(true, (error) => {
      if (error) {
        storage.failed = true;
        console.warn("velkora: no saved data could be read from the browser (" + error + ")");
      }
      storage.ready = true;
      removeRunDependency("velkora-data");
    });
  }

  // ---- sound, motion and fullscreen: only a player's gesture may start them ----
  const audioContexts = [];
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Native = window[name];
    if (typeof Native === "function") {
      window[name] = class extends Native {
        constructor(...args) {
          super(...args);
          audioContexts.push(this);
        }
      };
    }
  }
  let audioWanted = true; // false while the page is hidden
  function resumeAudio() {
    for (const context of audioContexts) {
      if (audioWanted && context.state === "suspended") {
        context.resume().catch(() => {});
      }
    }
  }

  let firstTouchDone = false;
  function onFirstTouch() {
    if (firstTouchDone) {
      return;
    }
    firstTouchDone = true;
    // iOS asks the player before it reports the motion sensor.
    if (typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function") {
      DeviceMotionEvent.requestPermission().then(
        (answer) => answer !== "granted" && console.info("velkora: no motion sensor (" + answer + "); steer with the buttons"),
        () => {});
    }
    // A phone plays in landscape, filling the screen, where the browser allows it.
    const root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
        .catch(() => {});
    }
  }

  function installGestureListeners() {
    // touchend, not touchstart: browsers count a finger's lift as the gesture.
    for (const type of ["touchend", "pointerup", "mousedown", "keydown"]) {
      window.addEventListener(type, resumeAudio, { capture: true });
    }
    window.addEventListener("touchend", onFirstTouch, { capture: true });
    document.addEventListener("visibilitychange", () => {
      audioWanted = !document.hidden;
      for (const context of audioContexts) {
        if (document.hidden && context.state === "running") {
          context.suspend().catch(() => {});
        }
      }
      if (audioWanted) {
        resumeAudio();
      }
      if (document.hidden) {
        persist(); // the log and anything else written since the last save
      }
    });
  }

  // ---- the module ----
  Module.arguments = argumentsFromAddress(location.search);
  Module.canvas = document.getElementById("canvas");
  Module.preRun = (Module.preRun || []).concat([mountDataFolder]);
  Module.postRun = (Module.postRun || []).concat([() => {
    if (!Module.velkoraRunning) {
      showNotice("Velkora could not start. " + (lastErrors.slice(-3).join(" ") || "See the browser's console."));
    }
  }]);
  const lastErrors = [];
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    console.warn(text);
    lastErrors.push(text);
    if (lastErrors.length > 10) {
      lastErrors.shift();
    }
  };
  // Emscripten reports "Downloading data... (done/total)" while the content files arrive.
  Module.setStatus = (text) => {
    const progress = /\((\d+)\/(\d+)\)/.exec(text || "");
    showNotice(!text ? "" : progress ? "Loading " + Math.floor((100 * progress[1]) / Math.max(1, progress[2])) + " %" : "Loading...");
  };
  Module.onAbort = (what) => showNotice("Velkora stopped: " + what + ". Reload the page to play again.");
  Module.velkoraPersist = persist;
  Module.velkoraStorageIdle = () => storage.ready && !storage.copying && !storage.again;
  Module.velkoraExited = (status) => {
    Module.velkoraExitedAt = performance.now();
    Module.velkoraExitStatus = status;
    Module.velkoraFrameStats = JSON.parse(Module.ccall("velkora_frame_stats", "string", [], []));
    persist();
    showNotice("Velkora has closed. Reload the page to play again.");
  };
  installGestureListeners();
})();
