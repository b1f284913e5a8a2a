// The page side of the browser build, run before the game starts: the store folder in the browser's
// persistent storage, the canvas and its page, and plain messages.
(function () {
  const storeDir = "/persistent";
  const messageBox = () => document.getElementById("message");

  Module.arguments = ["--assets", "/assets", "--data-dir", storeDir];
  Module.canvas = document.getElementById("canvas");
  // The engine's log is the game's diagnostics, not a page error.
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.log(text);

  Module.brumbletShowMessage = function (text) {
    const box = messageBox();
    box.textContent = text;
    box.hidden = false;
    Module.canvas.hidden = true;
  };
  Module.onAbort = () => Module.brumbletShowMessage("The game stopped unexpectedly. Reload the page to try again.");
  window.addEventListener("error", () =>
    Module.brumbletShowMessage("The game could not be loaded. Reload the page to try again."));

  // Says once, without stopping play, that nothing will be kept.
  function warnNotKept() {
    const note = document.getElementById("notice");
    note.textContent = "This browser does not allow storage here: progress will not be kept.";
    note.hidden = false;
    setTimeout(() => { note.hidden = true; }, 6000);
  }

  // Writes run one at a time; a change during a write is written by the next one.
  let persistent = false, writing = false, again = false, lastWritten = 0;
  function newestChange() {
    let newest = 0;
    for (const name of FS.readdir(storeDir)) {
      if (name === "." || name === "..") continue;
      newest = Math.max(newest, FS.stat(storeDir + "/" + name).mtime.getTime());
    }
    return newest;
  }
  Module.brumbletPersist = function (force) {
    if (!persistent) return;
    const newest = newestChange();
    if (!force && newest <= lastWritten) return;
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, (err) => {
      writing = false;
      if (err) console.log("cannot write the progress to the browser's storage: " + err);
      else lastWritten = newest;
      if (again) { again = false; Module.brumbletPersist(true); }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(storeDir);
    let mounted = false;
    try {
      if (window.indexedDB) { FS.mount(IDBFS, {}, storeDir); mounted = true; }
    } catch (e) { mounted = false; }
    if (!mounted) { warnNotKept(); return; }
    addRunDependency("stored-progress");
    FS.syncfs(true, (err) => {
      if (err) {
        // Private windows may refuse the database: play on from an empty folder in memory.
        FS.unmount(storeDir);
        warnNotKept();
      } else {
        persistent = true;
        lastWritten = newestChange();
      }
      removeRunDependency("stored-progress");
    });
  });
  window.addEventListener("pagehide", () => Module.brumbletPersist(true));

  // No scrolling, zooming or menus on long presses: the page is only the game.
  Module.canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });
  document.addEventListener("gesturestart", (e) => e.preventDefault());
})();
